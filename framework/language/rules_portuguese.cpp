// Portuguese agreement: articles and contracted prepositions before a value, participles after
// it that agree with the value's gender and number.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/windows_1252_literal.h"
#include "framework/language/agreement.h"

namespace {

// Portuguese agreement codes: 0 masculine singular, 1 feminine singular, 2 masculine plural,
// 3 feminine plural, 4 no article.
constexpr int code_count = 5;

// The texts carry their own blanks, after an article and before a participle, so nothing has to be
// added when a row is used.
struct KeyTexts {
  // A plain C string, so it has to be compared through a string_view; comparing two such pointers
  // would compare addresses, not letters.
  const char* key;
  // The form without an article comes last here, at code 4, so the column order must follow the
  // Portuguese codes and not those of another language.
  const char* texts[code_count];  // by agreement code
};

// Before the value, by the first code.
constexpr KeyTexts articles[] = {
    {"no", {"no ", "na ", "nos ", "nas ", "em "}},
    {"No", {"No ", "Na ", "Nos ", "Nas ", "Em "}},
    {"o", {"o ", "a ", "os ", "as ", ""}},
    {"a", {"o ", "a ", "os ", "as ", ""}},
    {"O", {"O ", "A ", "Os ", "As ", ""}},
    {"do", {"do ", "da ", "dos ", "das ", "de "}},
    {"di", {"do ", "da ", "dos ", "das ", "de "}},
    {"Do", {"Do ", "Da ", "Dos ", "Das ", "De "}},
    {"DO", {"DO ", "DA ", "DOS ", "DAS ", "DE "}},
    {"ao", {"ao ", "à "_cp1252, "aos ", "às "_cp1252, "a "}},
    {"pelo", {"pelo ", "pela ", "pelos ", "pelas ", "por "}},
    {"um", {"um ", "uma ", "umos ", "umas ", ""}},
    {"Um", {"Um ", "Uma ", "Umos ", "Umas ", ""}},
    {"Uma", {"Um ", "Uma ", "Umos ", "Umas ", ""}},
    {"deste", {"desta ", "destes ", "destas ", "deste ", "deste "}},
};

// After the value, in gender and number with the second code.
constexpr KeyTexts participles[] = {
    {"promovido", {" promovido", " promovida", " promovidos", " promovidas", " promovido"}},
    {"relegado", {" relegado", " relegada", " relegados", " relegadas", " relegado"}},
    {"foi promovido",
     {" foi promovido", " foi promovida", " foram promovidos", " foram promovidas",
      " foi promovido"}},
    {"despromovido",
     {" despromovido", " despromovida", " despromovidos", " despromovidas", " despromovido"}},
    {"eliminado", {" eliminado", " eliminada", " eliminados", " eliminadas", " eliminado"}},
    {"foi despromovido",
     {" foi despromovido", " foi despromovida", " foram despromovidos", " foram despromovidas",
      " foi despromovido"}},
    {"foi premiado",
     {" foi premiado", " foi premiada", " foram premiados", " foram premiadas", " foi premiado"}},
    {"está qualificado"_cp1252,
     {" está qualificado"_cp1252, " está qualificada"_cp1252, " estão qualificados"_cp1252,
      " estão qualificadas"_cp1252, " está qualificado"_cp1252}},
};

constexpr const char* unknown_pre_key =
    "get_argument_string()....Unrecognised pre gender string (Portugal ) : %s";
constexpr const char* unknown_post_key =
    "get_argument_string()....Unrecognised post gender string ( Portugal ): %s";

// The first row whose key is `key`, or none.
template <size_t N>
const KeyTexts* find_key(const KeyTexts (&rows)[N], std::string_view key) {
  // The lambda captures the key as a string_view, which makes the comparison one of characters,
  // exact and case-sensitive: "do", "Do" and "DO" are three different rows.
  const KeyTexts* row =
      std::find_if(std::begin(rows), std::end(rows),
                   [key](const KeyTexts& candidate) { return key == candidate.key; });
  // A failed search yields the position past the last row, which must not be read, so it is turned
  // into null for the callers to test.
  return row == std::end(rows) ? nullptr : row;
}

// Reports an unknown key itself and returns nothing. With "do", code 1 gives "da " and code 4
// gives "de ".
void apply_pre_key(Agreement& call) {
  const std::string_view key = call.pre_key;
  // No row has an empty key, so without this exit an absent key would be reported as unknown.
  if (key.empty()) return;
  // The two case keys change only the word and leave before the table is searched.
  if (key == "upper") return upper_first(call.word);
  if (key == "lower") return lower_all(call.word);
  if (const KeyTexts* row = find_key(articles, key))
    call.pre_text = from_table(row->texts, call.first_code);
  else
    report_unknown_key(unknown_pre_key, key);
}

// Uses the second code, independently of the first. With "foi promovido", code 3 gives " foram
// promovidas", and code 4 takes the same form as the masculine singular.
void apply_post_key(Agreement& call) {
  const std::string_view key = call.post_key;
  if (key.empty() || key == "s") return;  // Portuguese adds no possessive ending
  if (const KeyTexts* row = find_key(participles, key))
    call.post_text = from_table(row->texts, call.second_code);
  else
    report_unknown_key(unknown_post_key, key);
}

}  // namespace

// Both steps run whatever the first one finds, so a single call can report two unknown keys.
void portuguese_rules(Agreement& call) {
  apply_pre_key(call);
  apply_post_key(call);
}
