// Italian agreement: articles and articled prepositions before a value, participles after it
// that agree with the value's gender and number.

#include <string_view>

#include "base/windows_1252_literal.h"
#include "framework/language/agreement.h"

namespace {

// Italian agreement codes: 0 no article; 1 masculine singular "il", 2 masculine singular "lo",
// 3 feminine singular, 4 feminine singular elided, 5 masculine plural "i", 6 masculine plural
// "gli", 7 feminine plural, 8 masculine singular elided.
constexpr int code_count = 9;

// The text holds a single %s, the place for the key that italian_rules hands over together with
// it.
constexpr const char* unknown_pre_message =
    "get_argument_string()....Unrecognised pre gender string ( Italian ) : %s";
constexpr const char* unknown_post_message =
    "get_argument_string()....Unrecognised post gender string ( Italian ): %s";

// One row type serves both tables, and the caller decides which of the two codes picks the text.
// The blanks belong to the texts: a full article ends in one, an elided article such as "l'" has
// none because the word follows directly, and a participle after the value starts with one.
struct KeyTexts {
  std::string_view key;
  // Each row needs all nine texts in code order. A shorter row would still compile, but C++ would
  // fill the remaining places with null pointers. Forms that do not exist, such as the plurals of
  // "una", are therefore written out as empty strings.
  const char* texts[code_count];  // by agreement code
};

// Before the value, by the first code. "dellla" is a misspelt key that translations use.
constexpr KeyTexts articles[] = {
    {"la", {"", "il ", "lo ", "la ", "l'", "i ", "gli ", "le ", "l'"}},
    {"La", {"", "Il ", "Lo ", "La ", "L'", "I ", "Gli ", "Le ", "L'"}},
    {"della", {"di ", "del ", "dello ", "della ", "dell'", "dei ", "degli ", "delle ", "dell'"}},
    {"dellla", {"di ", "del ", "dello ", "della ", "dell'", "dei ", "degli ", "delle ", "dell'"}},
    {"dalla", {"da ", "dal ", "dallo ", "dalla ", "dall'", "dai ", "dagli ", "dalle ", "dall'"}},
    {"nella", {"in ", "nel ", "nello ", "nella ", "nell'", "nei ", "negli ", "nelle ", "nell'"}},
    {"sulla", {"su ", "sul ", "sullo ", "sulla ", "sull'", "sui ", "sugli ", "sulle ", "sull'"}},
    {"alla", {"a ", "al ", "allo ", "alla ", "all'", "ai ", "agli ", "alle ", "all'"}},
    {"a", {"a ", "al ", "allo ", "alla ", "all'", "ai ", "agli ", "alle ", "all'"}},
    {"Alla", {"A ", "Al ", "Allo ", "Alla ", "All'", "Ai ", "Agli ", "Alle ", "All'"}},
    // A participle before the value, written without a trailing blank.
    {"Qualificata",
     {"Qualificato", "Qualificato", "Qualificato", "Qualificata", "Qualificata", "Qualificati",
      "Qualificati", "Qualificate", "Qualificato"}},
    {"una", {"un ", "un ", "uno ", "una ", "un'", "", "", "", ""}},
    {"Una", {"Un ", "Un ", "Uno ", "Una ", "Un'", "", "", "", ""}},
};

// After the value, by the second code.
constexpr KeyTexts participles[] = {
    {"eliminata",
     {" eliminato", " eliminato", " eliminato", " eliminata", " eliminata", " eliminati",
      " eliminati", " eliminate", " eliminato"}},
    {"Eliminata",
     {" Eliminato", " Eliminato", " Eliminato", " Eliminata", " Eliminata", " Eliminati",
      " Eliminati", " Eliminate", " Eliminato"}},
    {"qualificata",
     {" qualificato", " qualificato", " qualificato", " qualificata", " qualificata",
      " qualificati", " qualificati", " qualificate", " qualificato"}},
    {"Qualificata",
     {" Qualificato", " Qualificato", " Qualificato", " Qualificata", " Qualificata",
      " Qualificati", " Qualificati", " Qualificate", " Qualificato"}},
    {"retrocessa",
     {" retrocesso", " retrocesso", " retrocesso", " retrocessa", " retrocessa", " retrocessi",
      " retrocessi", " retrocesse", " retrocesso"}},
    {"si è qualificata"_cp1252,
     {" si è qualificato"_cp1252, " si è qualificato"_cp1252, " si è qualificato"_cp1252,
      " si è qualificata"_cp1252, " si è qualificata"_cp1252, " si sono qualificati",
      " si sono qualificati", " si sono qualificate", " si è qualificata"_cp1252}},
    {"costretta",
     {" costretto", " costretto", " costretto", " costretta", " costretta", " costretti",
      " costretti", " costrette", " costretto"}},
    {"è retrocessa"_cp1252,
     {" è retrocesso"_cp1252, " è retrocesso"_cp1252, " è retrocesso"_cp1252,
      " è retrocessa"_cp1252, " è retrocessa"_cp1252, " sono retrocessi", " sono retrocessi",
      " sono retrocesse", " è retrocesso"_cp1252}},
    {"viene eliminata",
     {" viene eliminato", " viene eliminato", " viene eliminato", " viene eliminata",
      " viene eliminata", " vengono eliminati", " vengono eliminati", " vengono eliminate",
      " viene eliminato"}},
    {"partita",
     {" partita", " partita", " partita", " partita", " partite", " partite", " partite",
      " partite", " partita"}},
    {"Invitata",
     {" Invitato", " Invitato", " Invitato", " Invitata", " Invitata", " Invitati", " Invitati",
      " Invitate", " Invitato"}},
    {"promossa",
     {" promosso", " promosso", " promosso", " promossa", " promossa", " promossi", " promossi",
      " promosse", " promosso"}},
    {"è stata invitata"_cp1252,
     {" è stato invitato"_cp1252, " è stato invitato"_cp1252, " è stato invitato"_cp1252,
      " è stata invitata"_cp1252, " è stata invitata"_cp1252, " sono stati invitati",
      " sono stati invitati", " sono state invitate", " è stato invitato"_cp1252}},
    {"è stata scelta"_cp1252,
     {" è stato scelto"_cp1252, " è stato scelto"_cp1252, " è stato scelto"_cp1252,
      " è stata scelta"_cp1252, " è stata scelta"_cp1252, " sono stati scelti",
      " sono stati scelti", " sono state scelte", " è stato scelto"_cp1252}},
    {"contratta",
     {" contratto", " contratto", " contratto", " contratta", " contratta", " contratti",
      " contratti", " contratte", " contratto"}},
    {"giorno",
     {" giorno", " giorno", " giorno", " giorno", " giorno", " giorni", " giorni", " giorni",
      " giorno"}},
};

// The array size is deduced from the table, so a row can be added without changing a count
// anywhere. The result points into the constant table itself and stays valid for the whole run.
template <size_t N>
const KeyTexts* find_key(const KeyTexts (&table)[N], std::string_view key) {
  // The comparison is exact and case-sensitive, which is why "la" and "La" need rows of their own.
  // If a key stood twice, the earlier row would win.
  for (const KeyTexts& entry : table)
    if (entry.key == key) return &entry;
  // Null sends the caller's if chain on to its last branch, where the key counts as unknown.
  return nullptr;
}

// Answers whether the pre key is known. The two case keys rewrite the word in place and leave the
// text before it alone, while a table key sets that text and leaves the word alone.
bool pre_key_rule(Agreement& call) {
  if (call.pre_key == "upper") {
    upper_first(call.word);
  } else if (call.pre_key == "lower") {
    lower_all(call.word);
  } else if (const KeyTexts* entry = find_key(articles, call.pre_key)) {
    // For "della", code 2 gives "dello " with its blank and code 4 gives "dell'" without one. For
    // "la", code 0 gives an empty text, so a name without an article stays bare.
    call.pre_text = from_table(entry->texts, call.first_code);
  } else {
    // An empty key ends here too, since no row has an empty key. The caller has to tell that case
    // from an unknown key.
    return false;
  }
  return true;
}

// Works like pre_key_rule, but on the post key and the second code. One key, "partita (ban)", uses
// that code as a quantity and not as a table index: 0 and 1 give " partita", 2 and above give "
// partite", with no upper limit.
bool post_key_rule(Agreement& call) {
  // The branch is empty on purpose: it adds no text, yet it leads to the true at the end, so the
  // key is not reported as unknown.
  if (call.post_key == "s") {
    // The English possessive has no Italian form.
  } else if (call.post_key == "partita (ban)") {
    // The second code is the length of a ban in matches.
    call.post_text = call.second_code < 2 ? " partita" : " partite";
  } else if (const KeyTexts* entry = find_key(participles, call.post_key)) {
    // With "promossa", code 3 gives " promossa" and code 5 gives " promossi". Some rows change the
    // verb as well: "viene eliminata" with code 7 becomes " vengono eliminate".
    call.post_text = from_table(entry->texts, call.second_code);
  } else {
    // As with the pre key, this covers an empty key as well as one that no branch knows.
    return false;
  }
  return true;
}

}  // namespace

// Handles the two keys independently: an unknown pre key is reported and the post key is still
// applied. The post rules do not read the word, so a change of case made by the pre key cannot
// affect them.
void italian_rules(Agreement& call) {
  // The rule does its work on the call inside this condition, so the call must stay even if the
  // report is dropped. The second test only keeps an absent key from being reported.
  if (!pre_key_rule(call) && !call.pre_key.empty())
    report_unknown_key(unknown_pre_message, call.pre_key);
  if (!post_key_rule(call) && !call.post_key.empty())
    report_unknown_key(unknown_post_message, call.post_key);
}
