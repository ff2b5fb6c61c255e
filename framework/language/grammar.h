#pragma once
// Grammatical agreement of a value that a translation puts into a sentence: the article, the
// preposition, the verb form or the genitive ending that the words around it need, in the
// current language.

#include <cstdint>

// Agreement codes: small numbers whose meaning each language defines; these two are shared.
constexpr int8_t agreement_unset = -1;
constexpr int8_t agreement_english = 100;  // the value is rendered in English

// The value `word` with the words that `pre_key` (the group before it) and `post_key` (the group
// after it) ask for, agreeing with the two codes. The result lives in one buffer that the next
// call overwrites. Keys that a language does not know are reported where the language says so.
const char* get_argument_string(const char* word, const char* pre_key, const char* post_key,
                                int8_t first_code, int8_t second_code);
