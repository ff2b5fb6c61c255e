#include <string_view>

#include "framework/language/agreement.h"

namespace {

bool starts_with_vowel(const std::string& word) {
  return !word.empty() && std::string_view("AEIOUaeiou").find(word[0]) != std::string_view::npos;
}

// Only the first letter decides, so an initialism such as "UEFA" takes "an".
void indefinite_article(Agreement& call, const char* before_vowel, const char* otherwise) {
  call.pre_text = starts_with_vowel(call.word) ? before_vowel : otherwise;
}

void possessive(Agreement& call) {
  if (call.word.empty()) return call.finish("");
  call.post_text = ends_with(call.word, "s") || ends_with(call.word, "S") ? "'" : "'s";
}

struct Rule {
  std::string_view key;
  void (*apply)(Agreement& call);
};

constexpr Rule pre_rules[] = {
    {"upper", [](Agreement& call) { upper_first(call.word); }},
    {"an", [](Agreement& call) { indefinite_article(call, "an ", "a "); }},
    {"An", [](Agreement& call) { indefinite_article(call, "An ", "A "); }},
};

constexpr Rule post_rules[] = {
    {"s", possessive},
    {"S", possessive},
};

template <size_t N>
void apply_first(const Rule (&rules)[N], std::string_view key, Agreement& call) {
  for (const Rule& rule : rules)
    if (rule.key == key) return rule.apply(call);
}

}  // namespace

// Both keys are looked at; keys that the tables do not list are ignored.
void english_rules(Agreement& call) {
  apply_first(pre_rules, call.pre_key, call);
  if (!call.finished) apply_first(post_rules, call.post_key, call);
}
