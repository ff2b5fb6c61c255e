#include <string_view>

#include "framework/language/agreement.h"
#include "framework/language/scandinavian_positions.h"

// Swedish, Norwegian and Danish look at the post key only when the pre key matched no rule, and
// ignore keys that they do not know.

namespace {

// A pre rule answers whether it counts as a match, which ends the rule set.
struct PreRule {
  std::string_view key;
  bool (*apply)(Agreement& call);
};

struct PostRule {
  std::string_view key;
  void (*apply)(Agreement& call);
};

bool upper(Agreement& call) {
  upper_first(call.word);
  return true;
}

// The names of the football bodies keep their capitals; such a word counts as no match.
bool lower(Agreement& call) {
  for (std::string_view name : {"FIFA", "UEFA", "CONCACAF"})
    if (call.word == name) return false;
  lower_all(call.word);
  return true;
}

template <int form>
bool swedish_form(Agreement& call) {
  to_swedish_position(call.word, form);
  return true;
}

template <int form>
bool swedish_form_upper(Agreement& call) {
  to_swedish_position(call.word, form);
  return upper(call);
}

template <int form>
bool norwegian_form(Agreement& call) {
  to_norwegian_position(call.word, form);
  return true;
}

template <int form>
bool norwegian_form_upper(Agreement& call) {
  to_norwegian_position(call.word, form);
  return upper(call);
}

// Only code 0 (a common-gender noun) takes "en"; every other code, unset ones too, takes "et".
bool norwegian_article(Agreement& call, bool capital) {
  if (call.first_code == 0)
    call.pre_text = capital ? "En " : "en ";
  else
    call.pre_text = capital ? "Et " : "et ";
  return true;
}

bool norwegian_article_lower(Agreement& call, bool capital) {
  lower_all(call.word);
  return norwegian_article(call, capital);
}

// The definite ending of a cup competition: "NM Cup" becomes "NM Cupens".
void norwegian_cup(Agreement& call) {
  if (call.word.size() > 4 && (ends_with(call.word, " Cup") || ends_with(call.word, " cup")))
    call.word += "ens";
}

bool ends_in_any(std::string_view word, std::string_view letters) {
  return !word.empty() && letters.find(word.back()) != std::string_view::npos;
}

// The genitive letters go onto the club, not onto the team that follows its name ("Malmö B"
// becomes "Malmös B"). A word that already ends in one of `silent` takes no ending.
template <size_t N>
void genitive(Agreement& call, const char* const (&team_suffixes)[N], std::string_view silent) {
  const std::string& word = call.word;
  for (std::string_view suffix : team_suffixes) {
    if (word.size() <= suffix.size() || !ends_with(word, suffix)) continue;
    const std::string_view base = std::string_view(word).substr(0, word.size() - suffix.size());
    if (ends_in_any(base, "sSxXzZ")) return call.finish(word);
    return call.finish(std::string(base) + std::string(call.post_key) + std::string(suffix));
  }
  if (word.empty()) return call.finish("");
  if (ends_in_any(word, silent)) return call.finish(word);
  call.finish(word + std::string(call.post_key));
}

// Each text is one suffix, the long second one too: a word must end in the whole of it.
constexpr const char* swedish_teams[] = {
    " B", " B Trupp Reservlag Reservtrupp Trupp U21", " U-21 trupp", " Under 21", " Under 21 trupp",
};
constexpr const char* norwegian_danish_teams[] = {
    " 'B'",
    " B Tropp Reservlag Reservtropp Tropp U21",
    " U21 Tropp",
    " Under 21",
    " Under 21 trupp",
};

void swedish_genitive(Agreement& call) {
  genitive(call, swedish_teams, "sSxXzZ");
}
void norwegian_genitive(Agreement& call) {
  genitive(call, norwegian_danish_teams, "sSxXzZ");
}
void danish_genitive(Agreement& call) {
  genitive(call, norwegian_danish_teams, "sSxXzZcC");
}

constexpr PreRule swedish_pre[] = {
    {"upper", upper},
    {"lower", lower},
    {"upper_the 1", swedish_form_upper<1>},
    {"upper_the 2", swedish_form_upper<2>},
    {"the 1", swedish_form<1>},
    {"the 2", swedish_form<2>},
};
constexpr PostRule swedish_post[] = {
    {"en", [](Agreement& call) { call.post_text = "en"; }},
    {"a", [](Agreement& call) { call.post_text = "a"; }},
    {"s", swedish_genitive},
    {"S", swedish_genitive},
};

constexpr PreRule norwegian_pre[] = {
    {"upper", upper},
    {"lower", lower},
    {"upper_the 1", norwegian_form_upper<1>},
    {"upper_the 2", norwegian_form_upper<2>},
    {"upper_the 3", norwegian_form_upper<3>},
    {"the 1", norwegian_form<1>},
    {"the 2", norwegian_form<2>},
    {"the 3", norwegian_form<3>},
    {"En", [](Agreement& call) { return norwegian_article(call, true); }},
    {"en", [](Agreement& call) { return norwegian_article(call, false); }},
    {"En_lower", [](Agreement& call) { return norwegian_article_lower(call, true); }},
    {"en_lower", [](Agreement& call) { return norwegian_article_lower(call, false); }},
};
constexpr PostRule norwegian_post[] = {
    {"ens", norwegian_cup},
    {"s", norwegian_genitive},
    {"S", norwegian_genitive},
};

constexpr PreRule danish_pre[] = {
    {"upper", upper},
    {"lower", lower},
};
constexpr PostRule danish_post[] = {
    {"e", [](Agreement& call) { call.post_text = "e"; }},
    {"s", danish_genitive},
    {"S", danish_genitive},
};

template <size_t P, size_t Q>
void run(const PreRule (&pre)[P], const PostRule (&post)[Q], Agreement& call) {
  for (const PreRule& rule : pre)
    if (rule.key == call.pre_key) {
      if (rule.apply(call)) return;
      break;
    }
  for (const PostRule& rule : post)
    if (rule.key == call.post_key) return rule.apply(call);
}

}  // namespace

void swedish_rules(Agreement& call) {
  run(swedish_pre, swedish_post, call);
}
void norwegian_rules(Agreement& call) {
  run(norwegian_pre, norwegian_post, call);
}
void danish_rules(Agreement& call) {
  run(danish_pre, danish_post, call);
}
