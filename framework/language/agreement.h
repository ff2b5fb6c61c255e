#pragma once
// The frame that every language's agreement rules work in: one call's keys, codes and working
// texts. A rule set looks at the pre key, then at the post key, and sets the pre text, the post
// text, the word, the result, or finishes the call with a result of its own.

#include <cstdint>
#include <string>
#include <string_view>

struct Agreement {
  std::string_view pre_key;
  std::string_view post_key;
  int first_code = -1;   // the code that belongs with the pre key
  int second_code = -1;  // the code that belongs with the post key

  std::string pre_text;
  std::string word;  // the working copy of the value
  std::string post_text;
  std::string result;
  bool finished = false;  // the result is final: pre and post text are not added

  // Ends the call with `text` as the whole result.
  void finish(std::string text) {
    result = std::move(text);
    finished = true;
  }
};

// The rule set of one language.
using RuleSet = void (*)(Agreement& call);

void english_rules(Agreement& call);
void dutch_rules(Agreement& call);
void swedish_rules(Agreement& call);
void norwegian_rules(Agreement& call);
void danish_rules(Agreement& call);
void french_rules(Agreement& call);
void italian_rules(Agreement& call);
void spanish_rules(Agreement& call);
void portuguese_rules(Agreement& call);
void german_rules(Agreement& call);

// The French contraction pass, run over the finished result.
void french_contractions(std::string& result);

// Shared helpers of the rule sets. Case changes touch the letters A-Z and a-z only.
void upper_first(std::string& word);
void lower_all(std::string& word);
bool ends_with(std::string_view text, std::string_view end);
bool starts_with(std::string_view text, std::string_view start);

// Reports a key that a language does not know: `message` holds one %s for the key. The text is
// logged at severity 1 and shown to the user.
void report_unknown_key(const char* message, std::string_view key);

// The text a key's table gives for `code`; a code outside the table gives a single blank.
template <size_t N>
std::string from_table(const char* const (&texts)[N], int code) {
  return code >= 0 && static_cast<size_t>(code) < N ? texts[code] : " ";
}
