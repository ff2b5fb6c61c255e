/*
 * Builds the agreeing form of a value in three steps: get_argument_string packs the word, keys and
 * codes into an Agreement, the current language's rule function works on it, and the parts are
 * joined and copied into one static buffer. The functions after it are text helpers for changing
 * letter case, testing how a text starts or ends and reporting a key. The case helpers change
 * ASCII letters only, so accented letters stay as they are.
 */
#include "framework/language/grammar.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/language/agreement.h"
#include "framework/language/language.h"
#include "framework/language/languages.h"
#include "framework/support/failure_reports.h"

namespace {

// Words and results are texts of at most 550 and 551 characters.
constexpr size_t result_capacity = 552;
char result_buffer[result_capacity];

RuleSet rules_of(int language) {
  switch (language) {
    case language_english: return english_rules;
    case language_french: return french_rules;
    case language_german: return german_rules;
    case language_italian: return italian_rules;
    case language_spanish: return spanish_rules;
    case language_danish: return danish_rules;
    case language_dutch: return dutch_rules;
    case language_norwegian: return norwegian_rules;
    case language_portuguese: return portuguese_rules;
    case language_swedish: return swedish_rules;
    default: return nullptr;  // US English, and no language at all
  }
}

const char* keep(const std::string& text) {
  const size_t length = std::min(text.size(), result_capacity - 1);
  std::memcpy(result_buffer, text.data(), length);
  result_buffer[length] = '\0';
  return result_buffer;
}

}  // namespace

const char* get_argument_string(const char* word, const char* pre_key, const char* post_key,
                                int8_t first_code, int8_t second_code) {
  if (!word) return keep("");
  Agreement call;
  call.word = std::string(word, strnlen(word, result_capacity - 2));
  call.pre_key = pre_key ? pre_key : "";
  call.post_key = post_key ? post_key : "";
  call.first_code = first_code;
  call.second_code = second_code;

  const int language = get_language();
  if (RuleSet rules = rules_of(language)) rules(call);
  // A rule that sets finished has left the whole text in result. Otherwise the rule's result, or
  // the word itself when that is empty, goes between the two texts.
  if (!call.finished)
    call.result = call.pre_text + (call.result.empty() ? call.word : call.result) + call.post_text;
  // Runs on the joined text, finished or not, so it sees the added words and the value side by
  // side.
  if (language == language_french) french_contractions(call.result);
  return keep(call.result);
}

void upper_first(std::string& word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
}

void lower_all(std::string& word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

bool ends_with(std::string_view text, std::string_view end) {
  // The size test must come first: for a text shorter than the ending the unsigned subtraction
  // would wrap around.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The message is a printf format that takes the key as its one string. The key is copied because a
// string_view need not end in a zero.
void report_unknown_key(const char* message, std::string_view key) {
  char text[700];
  std::snprintf(text, sizeof(text), message, std::string(key).c_str());
  report_user_error("Langlib", __LINE__, text);
}
