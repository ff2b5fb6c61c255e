#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/language/agreement.h"
#include "framework/language/german_tables.h"
#include "framework/language/grammar.h"

// German looks at the pre key and then at the post key; a key that it does not know is reported
// and then treated as empty. The post keys are read in two runs: the second always follows the
// first and overrides it where both know a key.

namespace {

constexpr const char* unknown_pre_key =
    "get_argument_string()....Unrecognised pre gender string (Germany ) : %s";
constexpr const char* unknown_post_key =
    "get_argument_string()....Unrecognised post gender string ( Germany ): %s";

// A rule answers whether it knows the key it looks at.
using Rule = bool (*)(Agreement& call);

template <typename Row>
const Row* find_key(std::span<const Row> rows, std::string_view key) {
  for (const Row& row : rows)
    if (key == row.key) return &row;
  return nullptr;
}

// The verb that agrees with `code`, or nothing for a code outside the German codes.
std::optional<std::string> agreeing_verb(const GermanVerb& verb, int code,
                                         bool feminine_takes_plural) {
  if (code < 0 || code >= german_code_count) return std::nullopt;
  const bool plural = code == german_plural || (feminine_takes_plural && code == german_feminine);
  return plural ? verb.plural : verb.key;
}

// Pre keys.

bool change_case(Agreement& call) {
  if (call.pre_key == "upper" || call.pre_key == "Upper")
    upper_first(call.word);
  else if (call.pre_key == "lower")
    lower_all(call.word);
  else
    return false;
  return true;
}

struct PositionKey {
  std::string_view key;
  int form;
  bool capital;
};

constexpr PositionKey position_keys[] = {
    {"upper_pos1", 1, true}, {"upper_pos2", 2, true}, {"upper_pos3", 3, true},
    {"pos1", 1, false},      {"pos2", 2, false},      {"pos3", 3, false},
};

bool position_form(Agreement& call) {
  for (const PositionKey& key : position_keys) {
    if (call.pre_key != key.key) continue;
    to_german_position(call.word, key.form);
    if (key.capital) upper_first(call.word);
    return true;
  }
  return false;
}

bool article_before(Agreement& call) {
  const GermanKeyTexts* row = find_key(german_articles, call.pre_key);
  if (row) call.pre_text = from_table(row->texts, call.first_code);
  return row != nullptr;
}

bool verb_before(Agreement& call) {
  const GermanVerb* verb = find_key(german_verbs_before, call.pre_key);
  if (!verb) return false;
  const auto text = agreeing_verb(*verb, call.first_code, false);
  call.pre_text = text ? *text + ' ' : " ";
  return true;
}

constexpr Rule pre_rules[] = {change_case, position_form, article_before, verb_before};

// Post keys.

// The phrase replaces the value itself; a code that is no scope leaves the value alone.
bool scope_phrase(Agreement& call) {
  const GermanScopePhrases* row = find_key(german_scopes, call.post_key);
  if (!row) return false;
  const int code = call.second_code;
  if (code >= 0 && static_cast<size_t>(code) < std::size(row->phrases))
    call.result = row->phrases[code];
  return true;
}

constexpr const char* genitive_endings[] = {"s", "s", "", "s", ""};

// Without a code (an English rendering) the word's own last letter decides.
bool genitive(Agreement& call) {
  if (call.post_key != "s") return false;
  if (call.second_code != agreement_english)
    call.post_text = from_table(genitive_endings, call.second_code);
  else if (call.word.empty())
    call.finish("");
  else
    call.post_text = ends_with(call.word, "s") || ends_with(call.word, "S") ? "" : "s";
  return true;
}

bool text_after(Agreement& call) {
  const GermanKeyTexts* row = find_key(german_texts_after, call.post_key);
  if (row) call.post_text = from_table(row->texts, call.second_code);
  return row != nullptr;
}

bool verb_after_in(Agreement& call, std::span<const GermanVerb> verbs, bool feminine_takes_plural) {
  const GermanVerb* verb = find_key(verbs, call.post_key);
  if (!verb) return false;
  const auto text = agreeing_verb(*verb, call.second_code, feminine_takes_plural);
  call.post_text = text ? ' ' + *text : " ";
  return true;
}

bool verb_after(Agreement& call) {
  return verb_after_in(call, german_verbs_after, false);
}

bool verb_after_feminine_plural(Agreement& call) {
  return verb_after_in(call, german_verbs_after_feminine_plural, true);
}

bool verb_after_second_run(Agreement& call) {
  return verb_after_in(call, german_verbs_after_second_run, false);
}

constexpr Rule post_first_run[] = {scope_phrase, genitive, text_after, verb_after,
                                   verb_after_feminine_plural};
constexpr Rule post_second_run[] = {verb_after_second_run};

// Applies the first rule of `rules` that knows the key.
bool run(Agreement& call, std::span<const Rule> rules) {
  for (Rule rule : rules)
    if (rule(call)) return true;
  return false;
}

void apply_pre_key(Agreement& call) {
  if (call.pre_key.empty() || run(call, pre_rules)) return;
  report_unknown_key(unknown_pre_key, call.pre_key);
}

void apply_post_key(Agreement& call) {
  if (call.post_key.empty()) return;
  const bool first = run(call, post_first_run);
  const bool second = run(call, post_second_run);
  if (!first && !second) report_unknown_key(unknown_post_key, call.post_key);
}

}  // namespace

void german_rules(Agreement& call) {
  apply_pre_key(call);
  apply_post_key(call);
}
