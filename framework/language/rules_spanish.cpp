// Spanish agreement: articles and contracted prepositions before a value, verbs and participles
// after it that agree with the value's gender and number.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/windows_1252_literal.h"
#include "framework/language/agreement.h"

namespace {

// Spanish agreement codes: 0 no article (masculine), 1 masculine singular, 2 feminine singular,
// 3 masculine plural, 4 feminine plural, 5 no article (feminine).
constexpr int code_count = 6;

// One row of the article and participle tables. The agreement code is the index into texts, so
// code 2 on the "del" row picks "de la ". Rows must stay in code order and give six texts, because
// aggregate initialisation would fill a missing one with a null pointer. Article texts end in a
// blank and participle texts begin with one, so they can stand directly against the value.
struct KeyTexts {
  const char* key;
  const char* texts[code_count];  // by agreement code
};

// Before the value, by the first code.
constexpr KeyTexts articles[] = {
    {"El", {"", "El ", "La ", "Los ", "Las ", ""}},
    {"{El", {"", "El ", "La ", "Los ", "Las ", ""}},
    {"el", {"", "el ", "la ", "los ", "las ", ""}},
    {"la", {"", "el ", "la ", "los ", "las ", ""}},
    {"del", {"de ", "del ", "de la ", "de los ", "de las ", "de "}},
    {"de la", {"de ", "del ", "de la ", "de los ", "de las ", "de "}},
    {"DEL", {"DE ", "DEL ", "DE LA ", "DE LOS ", "DE LAS ", "DE "}},
    {"al", {"a ", "al ", "a la ", "a los ", "a las ", "a "}},
    {"un", {"un ", "un ", "una ", "unos ", "unas ", "un "}},
    {"Un", {"Un ", "Un ", "Una ", "Unos ", "Unas ", "Un "}},
};

// A verb needs no gender, so two texts are enough where KeyTexts holds six. Neither text carries
// the blank that separates it from the value; verb_text adds it.
struct Verb {
  const char* key;
  const char* plural;
  // Only the "esta" row sets this. For it the added singular is the accented word, not the key.
  const char* singular = nullptr;  // the key itself unless given
};

// After the value, in number with the second code. "esta" is the key written without its
// accent; the verb it adds keeps the accent.
constexpr Verb verbs[] = {
    {"se ha clasificado", "se han clasificado"},
    {"se clasifica", "se clasifican"},
    {"deja", "dejan"},
    {"dejaba", "dejaban"},
    {"entra", "entran"},
    {"acaba", "acaban"},
    {"es", "son"},
    {"no se ha", "no se han"},
    {"no se le", "no se les"},
    {"no logra", "no logran"},
    {"desmiente", "desmienten"},
    {"recibirá"_cp1252, "recibirán"_cp1252},
    {"perdió"_cp1252, "perdieron"},
    {"podría"_cp1252, "podrían"_cp1252},
    {"evita", "evitan"},
    {"no ha", "no han"},
    {"queda", "quedan"},
    {"no asciende", "no ascienden"},
    {"no estaba", "no estaban"},
    {"no está"_cp1252, "no están"_cp1252},
    {"ofrece", "ofrecen"},
    {"te ofrece", "te ofrecen"},
    {"consiguió"_cp1252, "consiguieron"},
    {"intenta", "intentan"},
    {"empieza", "empiezan"},
    {"pasa", "pasan"},
    {"consigue", "consiguen"},
    {"logra", "logran"},
    {"avanza", "avanzan"},
    {"ha vencido", "han vencido"},
    {"ha ganado", "han ganado"},
    {"vence", "vencen"},
    {"ha perdido", "han perdido"},
    {"ha caído"_cp1252, "han caído"_cp1252},
    {"ha", "han"},
    {"no quiere", "no quieren"},
    {"rechaza", "rechazan"},
    {"tratará"_cp1252, "tratarán"_cp1252},
    {"quiere", "quieren"},
    {"está"_cp1252, "están"_cp1252},
    {"cobra", "cobran"},
    {"contrata", "contratan"},
    {"ficha", "fichan"},
    {"no puede", "no pueden"},
    {"tiene", "tienen"},
    {"acepta", "aceptan"},
    {"se ha", "se han"},
    {"desciende", "descienden"},
    {"asciende", "ascienden"},
    {"gana", "ganan"},
    {"logrará"_cp1252, "lograrán"_cp1252},
    {"intentará"_cp1252, "intentarán"_cp1252},
    {"debe", "deben"},
    {"puede", "pueden"},
    {"no tiene", "no tienen"},
    {"pierde", "pierden"},
    {"recibe", "reciben"},
    {"jugará"_cp1252, "jugarán"_cp1252},
    {"no permite", "no permiten"},
    {"empezará"_cp1252, "empezarán"_cp1252},
    {"vuelve", "vuelven"},
    {"sacó"_cp1252, "sacaron"},
    {"saca", "sacan"},
    {"comienza", "comienzan"},
    {"puso", "pusieron"},
    {"pone", "ponen"},
    {"empezó"_cp1252, "empezaron"},
    {"parece", "parecen"},
    {"juega", "juegan"},
    {"dejó"_cp1252, "dejaron"},
    {"intentaba", "intentaban"},
    {"parecía"_cp1252, "parecían"_cp1252},  // the plural, not a negation
    {"hace", "hacen"},
    {"hizo", "hicieron"},
    {"va", "van"},
    {"iba", "iban"},
    {"introdujo", "introdujeron"},
    {"realizó"_cp1252, "realizaron"},
    {"intentó"_cp1252, "intentaron"},
    {"estaba", "estaban"},
    {"quería"_cp1252, "querían"_cp1252},
    {"marcó"_cp1252, "marcaron"},
    {"ganó"_cp1252, "ganaron"},
    {"logró"_cp1252, "lograron"},
    {"lo ha", "lo han"},
    {"pudo", "pudieron"},
    {"empató"_cp1252, "empataron"},
    {"marca", "marcan"},
    {"tenía"_cp1252, "tenían"_cp1252},
    {"ganaba", "ganaban"},
    {"adopta", "adoptan"},
    {"adoptó"_cp1252, "adoptaron"},
    {"cambia", "cambian"},
    {"cambió"_cp1252, "cambiaron"},
    {"se mete", "se meten"},
    {"se metía"_cp1252, "se metían"_cp1252},
    {"volvió"_cp1252, "volvieron"},
    {"tenga", "tengan"},
    {"no perdiera", "no perdieran"},
    {"comenzó"_cp1252, "comenzaron"},
    {"ganará"_cp1252, "ganarán"_cp1252},
    {"reclama", "reclaman"},
    {"pide", "piden"},
    {"empata", "empatan"},
    {"realiza", "realizan"},
    {"empiece", "empiecen"},
    {"derrotase", "derrotasen"},
    {"pueda", "puedan"},
    {"seguirá"_cp1252, "seguirán"_cp1252},
    {"sea", "sean"},
    {"sigue", "siguen"},
    {"frena", "frenan"},
    {"lidera", "lideran"},
    {"seguía"_cp1252, "seguían"_cp1252},
    {"aguantaba", "aguantaban"},
    {"suele", "suelen"},
    {"no le permitiese", "no le permitiesen"},
    {"no le aumentase", "no le aumentasen"},
    {"esta", "están"_cp1252, "está"_cp1252},
};

// After the value, in gender and number with the second code.
constexpr KeyTexts participles[] = {
    {"ha sido derrotado",
     {" ha sido derrotado", " ha sido derrotado", " ha sido derrotada", " han sido derrotados",
      " han sido derrotadas", " ha sido derrotada"}},
    {"clasificado",
     {" clasificado", " clasificado", " clasificada", " clasificados", " clasificadas",
      " clasificada"}},
    {"ha sido eliminado",
     {" ha sido eliminado", " ha sido eliminado", " ha sido eliminada", " han sido eliminados",
      " han sido eliminadas", " ha sido eliminada"}},
    {"eliminado",
     {" eliminado", " eliminado", " eliminada", " eliminados", " eliminadas", " eliminada"}},
    {"descendido",
     {" descendido", " descendido", " descendida", " descendidos", " descendidas", " descendida"}},
    {"premiado", {" premiado", " premiado", " premiada", " premiados", " premiadas", " premiada"}},
    {"se ve obligado",
     {" se ve obligado", " se ve obligado", " se ve obligada", " se ve obligados",
      " se ve obligadas", " se ve obligado"}},
    {"no sel le",
     {" no sel le", " no sel le", " no sel la", " no sel les", " no se las", " no sel la"}},
    {"derrotado",
     {" derrotado", " derrotado", " derrotada", " derrotados", " derrotadas", " derrotado"}},
};

// Indexed by agreement code: 3 and 4 are the plurals, and both no-article codes, 0 and 5, count as
// singular. It must keep code_count entries in the same order as the columns of KeyTexts.
constexpr bool plural_code[code_count] = {false, false, false, true, true, false};

// Kept apart from the text for the other side, so that a report shows whether the key stood before
// or after the value.
constexpr const char* unknown_pre_key =
    "get_argument_string()....Unrecognised pre gender string ( Spain ): %s";
constexpr const char* unknown_post_key =
    "get_argument_string()....Unrecognised post gender string ( Spain ): %s";

// The first row whose key is `key`, or none.
template <typename Row, size_t N>
const Row* find_key(const Row (&rows)[N], std::string_view key) {
  // The whole key must match, with case and accents: "El" and "el" are separate rows, and "ha"
  // does not catch "ha ganado". The order of rows therefore matters only for equal keys, where the
  // later row would never be reached.
  const Row* row = std::find_if(std::begin(rows), std::end(rows),
                                [key](const Row& candidate) { return key == candidate.key; });
  // The result points into the constant table, so callers may keep it but never free it. A null
  // result is how they learn that the key is unknown.
  return row == std::end(rows) ? nullptr : row;
}

// Gives the verb with its leading blank. For the key "gana", code 3 gives " ganan" and codes 0, 1,
// 2 and 5 give " gana". For "esta", code 4 takes the accented plural and code 1 the accented
// singular.
std::string verb_text(const Verb& verb, int code) {
  // The range check has to come before plural_code is indexed. A code outside 0 to 5 drops the
  // verb and leaves just the blank.
  if (code < 0 || code >= code_count) return " ";
  const char* singular = verb.singular ? verb.singular : verb.key;
  // Starting from a std::string makes the plus a string concatenation; two plain character
  // pointers could not be added.
  return std::string(" ") + (plural_code[code] ? verb.plural : singular);
}

// Handles the key in front of the value and works with first_code alone. It either changes the
// word itself or sets pre_text. An empty key changes nothing, and an unknown one is reported while
// pre_text stays as it was.
void apply_pre_key(Agreement& call) {
  const std::string_view key = call.pre_key;
  if (key.empty()) return;
  // "upper" and "lower" are commands, not table keys: they act on call.word and add no text. They
  // must be tested before the table search, which has no row for them and would end in a report.
  if (key == "upper") return upper_first(call.word);
  if (key == "lower") return lower_all(call.word);
  // A key can begin with a brace: group_key in translate.cpp cuts from just after the first opener
  // to the next closing brace, so "{{El}" arrives here as "{El", which has its own row.
  if (const KeyTexts* row = find_key(articles, key))
    call.pre_text = from_table(row->texts, call.first_code);
  else
    report_unknown_key(unknown_pre_key, key);
}

// Handles the key behind the value and works with second_code, which may differ from the code used
// for the article. The word itself is never changed here.
void apply_post_key(Agreement& call) {
  const std::string_view key = call.post_key;
  if (key.empty() || key == "s") return;  // Spanish adds no possessive ending
  // Verbs are searched before participles, so a key added to both tables would follow the verb row
  // and lose its gender. "ha" and "ha sido derrotado" do not clash, since whole keys are compared.
  if (const Verb* verb = find_key(verbs, key))
    call.post_text = verb_text(*verb, call.second_code);
  else if (const KeyTexts* row = find_key(participles, key))
    call.post_text = from_table(row->texts, call.second_code);
  else
    report_unknown_key(unknown_post_key, key);
}

}  // namespace

// The two sides are independent: each has its own key and code, and either key may be empty. With
// pre key "el", post key "ha ganado" and code 3 for both, the article row supplies "los " and the
// verb row " han ganado".
void spanish_rules(Agreement& call) {
  apply_pre_key(call);
  apply_post_key(call);
}
