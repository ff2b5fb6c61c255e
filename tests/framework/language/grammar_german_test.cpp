/*
 * Checks German agreement, mostly by sending one key at a time around a word and comparing the
 * full result. before() supplies a pre key with the first code and after() a post key with the
 * second, leaving the other side empty. Tables fix the word and vary key and code, or carry the
 * word too where the key rewrites it. Later tests combine both sides, pin the reports collected in
 * boxes(), and push an overlong word through.
 */
#include <string>

#include "base/windows_1252_literal.h"
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

// One key with one code around a fixed word.
struct KeyCase {
  const char* key;
  int code;
  const char* expected;
};

class GermanGrammar : public GrammarTest {
 protected:
  // The default of -1 suits keys that ignore the code, such as "upper" or "pos1"; a table key
  // needs a real code or it yields a blank.
  static std::string before(const char* word, const char* key, int code = -1) {
    return agree(language_german, word, key, "", code, -1);
  }
  // The first code is fixed at -1, so a post key that read the wrong one would give a blank and
  // fail its row.
  static std::string after(const char* word, const char* key, int code = -1) {
    return agree(language_german, word, "", key, -1, code);
  }
};

// Codes 0 to 4 each select a text, and 5, -1 and 100 give a lone blank as in " Werder". An empty
// entry is different: "Der" with 0 and "ein" with 4 return the bare word with no blank. Combined
// keys change both parts, so "versuchte der" with 4 becomes "versuchten die ".
TEST_F(GermanGrammar, ArticlesAndPrepositionsAgreeWithTheFirstCode) {
  const KeyCase cases[] = {
      {"in der", 1, "im Werder"},
      {"in der", 2, "in der Werder"},
      {"in der", 4, "in den Werder"},
      {"in der", 5, " Werder"},
      {"in der", -1, " Werder"},
      {"in der", 100, " Werder"},
      {"zum", 2, "zur Werder"},
      {"Der", 0, "Werder"},
      {"Der", 3, "Das Werder"},
      {"des", 0, "von Werder"},
      {"das", 0, "daß Werder"_cp1252},
      {"in2", 3, "ins Werder"},
      {"am kommenden", 4, "an den kommenden Werder"},
      {"In3", 4, "Bei den Werder"},
      {"ein", 4, "Werder"},
      {"einem", 3, "Werder"},
      {"hat der", 2, "hat die Werder"},
      {"hat der", 3, "hat das Werder"},
      {"versucht der", 2, "versucht die Werder"},
      {"versuchte der", 0, "versuchte Werder"},
      {"versuchte der", 4, "versuchten die Werder"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(before("Werder", c.key, c.code), c.expected) << c.key << " " << c.code;
}

// These keys rewrite the word instead of putting text before it. The pos keys swap a known base
// form for a declined one: "schneller Torjäger" becomes "schnellen Torjäger" under pos1. The
// upper_ variants also raise the first letter. A word that is no known base form passes through,
// so "Schneller Verteidiger" with its capital stays undeclined.
TEST_F(GermanGrammar, CaseAndPositionKeysChangeTheWord) {
  const struct {
    const char* key;
    const char* word;
    const char* expected;
  } cases[] = {
      {"upper", "bayern", "Bayern"},
      {"Upper", "über"_cp1252, "über"_cp1252},  // only A-Z and a-z change case
      {"lower", "FC ÖLTAL"_cp1252, "fc Öltal"_cp1252},
      {"pos1", "schneller Torjäger"_cp1252, "schnellen Torjäger"_cp1252},
      {"upper_pos2", "kreativer Stürmer"_cp1252, "Kreative Stürmer"_cp1252},
      {"pos3", "offensiver Außenverteidiger"_cp1252, "offensivem Außenverteidiger"_cp1252},
      {"pos1", "Zweikampfspezialist", "Zweikampfspezialisten"},
      {"pos2", "alter Veteran", "alte Veteran"},
      {"pos3", "alter Veteran", "altem Veteranen"},
      {"upper_pos1", "hart arbeitender Mittelfeldspieler", "Hart arbeitenden Mittelfeldspieler"},
      {"pos2", "kräftiger Stürmer"_cp1252, "kräftige Stürmer"_cp1252},
      {"pos2", "Schneller Verteidiger", "Schneller Verteidiger"},  // base forms match exactly
      {"upper_pos3", "torwart", "Torwart"},
  };
  for (const auto& c : cases) EXPECT_EQ(before(c.word, c.key), c.expected) << c.key;
}

// The plural is no fixed ending on the key: "Hält" turns into "Halten" and "unternimmt" into
// "unternehmen". A code outside 0 to 4 leaves a blank before the name.
TEST_F(GermanGrammar, VerbsBeforeTheNameTakeThePluralForCodeFour) {
  const KeyCase cases[] = {
      {"Hält"_cp1252, 1, "Hält Bayern"_cp1252},
      {"Hält"_cp1252, 4, "Halten Bayern"},
      {"erreicht", 2, "erreicht Bayern"},
      {"unternimmt", 4, "unternehmen Bayern"},
      {"blieb", 4, "blieben Bayern"},
      {"sollte", 1, "sollte Bayern"},
      {"sollte", 4, "sollten Bayern"},
      {"wechselte", 3, "wechselte Bayern"},
      {"wechselte", 4, "wechselten Bayern"},
      {"widerstand", -1, " Bayern"},
      {"kann", 5, " Bayern"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(before("Bayern", c.key, c.code), c.expected) << c.key << " " << c.code;
}

// Each text brings its own leading blank or none, which lets ", welche" and "er" attach directly
// to the name. The key need not be the singular: "verlieren" gives "verliert" for 1. A key known
// to both runs must still add its text once, as "Bayern sollte" shows.
TEST_F(GermanGrammar, VerbsAndTextsAfterTheNameAgreeWithTheSecondCode) {
  const KeyCase cases[] = {
      {"hat", 2, "Bayern hat"},
      {"hat", 4, "Bayern haben"},
      {"will seinem", 4, "Bayern wollen ihrem"},
      {"bricht", 4, "Bayern brechen"},
      {"kann", 4, "Bayern können"_cp1252},
      {"qualifiziert", 2, "Bayern qualifizieren"},
      {"qualifiziert", 3, "Bayern qualifiziert"},
      {"muß"_cp1252, 4, "Bayern müssen"_cp1252},
      {"verlieren", 1, "Bayern verliert"},
      {"verlieren", 4, "Bayern verlieren"},
      {"wird der", 2, "Bayern wird die"},
      {"wird der", 3, "Bayern wird das"},
      {"wird der", 4, "Bayern werden die"},
      {", welche", 0, "Bayern, welches"},
      {", welche", 1, "Bayern, welchen"},
      {"versuchte der", 4, "Bayern versuchten die"},
      {"er", 3, "Bayerner"},
      {"er", 7, "Bayern "},
      {"hat", -1, "Bayern "},
      {"qualifiziert", 100, "Bayern "},
      // Keys of the second run, alone there or in both runs.
      {"trifft", 4, "Bayern treffen"},
      {"trifft", 1, "Bayern trifft"},
      {"erzielte", 4, "Bayern erzielten"},
      {"blieb", 4, "Bayern blieben"},
      {"führte"_cp1252, 1, "Bayern führte"_cp1252},
      {"führte"_cp1252, 4, "Bayern führten"_cp1252},
      {"sollte", 0, "Bayern sollte"},
      {"sollte", 4, "Bayern sollten"},
      {"wechselte", 4, "Bayern wechselten"},
      {"erkämpft"_cp1252, 2, "Bayern erkämpft"_cp1252},
      {"ändert"_cp1252, 4, "Bayern ändern"_cp1252},
      {"änderte"_cp1252, 1, "Bayern änderte"_cp1252},
      {"unternahm", 4, "Bayern unternahmen"},
      {"widerstand", 9, "Bayern "},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(after("Bayern", c.key, c.code), c.expected) << c.key << " " << c.code;
  // Codes such as 7, 9 and 100 produced blanks above, but no report.
  EXPECT_TRUE(boxes().empty());
}

// A matching phrase takes the place of the word, so "e" with 8 returns "Ligaspiele" alone. A code
// without a phrase, here 10 or -1, keeps the word and adds no blank, unlike the verb and article
// tables.
TEST_F(GermanGrammar, ScopeKeysReplaceTheWordWithAPhrase) {
  const KeyCase cases[] = {
      {"e", 8, "Ligaspiele"},
      {"e", 10, "Bundesliga"},
      {"e", -1, "Bundesliga"},
      {"default scope", 0, "nationale"},
      {"es", 9, "Pokalspiel"},
      {"en", 2, "europäischen Wettbewerb"_cp1252},
      {"en2", 6, "südamerikanischen Spielen"_cp1252},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(after("Bundesliga", c.key, c.code), c.expected) << c.key << " " << c.code;
  // The pre text still stands in front of the phrase.
  EXPECT_EQ(agree(language_german, "Bundesliga", "in der", "en2", 4, 1),
            "in den internationalen Spielen");
}

// Codes 0, 1 and 3 add "s", 2 and 4 add nothing, and -1 and 5 leave a blank. The value 100 has a
// meaning for this key: the word itself decides. "Paris" and "PARIS" already end in the letter and
// stay, while "Bayern" becomes "Bayerns".
TEST_F(GermanGrammar, GenitiveEndingFollowsTheCodeOrWithoutOneTheWord) {
  const struct {
    const char* word;
    int code;
    const char* expected;
  } cases[] = {
      {"Werder", 0, "Werders"},
      {"Werder", 1, "Werders"},
      {"Werder", 2, "Werder"},
      {"Werder", 3, "Werders"},
      {"Werder", 4, "Werder"},
      {"Werder", -1, "Werder "},
      {"Werder", 5, "Werder "},
      {"Paris", 100, "Paris"},
      {"PARIS", 100, "PARIS"},
      {"Bayern", 100, "Bayerns"},
      {"", 100, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(after(c.word, "s", c.code), c.expected) << c.word;
  // An empty word without a code finishes the call: the article in front is dropped too.
  EXPECT_EQ(agree(language_german, "", "der", "s", 1, 100), "");
}

// The first two calls swap the codes 4 and 1, so a key that read its neighbour's code would be
// noticed. The third shows the genitive added to the word that "upper" has already changed.
TEST_F(GermanGrammar, PreAndPostKeysBothApplyEachWithItsOwnCode) {
  EXPECT_EQ(agree(language_german, "Bayern", "Der", "hat", 4, 1), "Die Bayern hat");
  EXPECT_EQ(agree(language_german, "Bayern", "Der", "hat", 1, 4), "Der Bayern haben");
  EXPECT_EQ(agree(language_german, "bayern", "upper", "s", -1, 100), "Bayerns");
  EXPECT_EQ(agree(language_german, "Eintracht", "Hält"_cp1252, "ist", 2, 2),
            "Hält Eintracht ist"_cp1252);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(GermanGrammar, UnknownKeysAreReportedAndTreatedAsEmpty) {
  // The pre and post messages space their brackets differently, so each needs its own prefix for
  // an exact comparison.
  const std::string pre =
      "Error: get_argument_string()....Unrecognised pre gender string (Germany ) : ";
  const std::string post =
      "Error: get_argument_string()....Unrecognised post gender string ( Germany ): ";

  EXPECT_EQ(agree(language_german, "Bayern", "Dies", "hat", 1, 4), "Bayern haben");
  EXPECT_EQ(agree(language_german, "Bayern", "der", "hatt", 1, 4), "der Bayern");
  // Keys are exact, and each side knows only its own keys.
  EXPECT_EQ(agree(language_german, "bayern", "UPPER", "Der", 1, 1), "bayern");
  EXPECT_EQ(agree(language_german, "Bayern", "hat", "", 4, -1), "Bayern");
  // Four calls make five reports: the third has an unknown key on both sides, with the pre key
  // reported first.
  EXPECT_EQ(boxes(), (std::vector<std::string>{pre + "Dies", post + "hatt", pre + "UPPER",
                                               post + "Der", pre + "hat"}));

  // A key that only one of the two post runs knows is no unknown key; nor is an empty one.
  boxes().clear();
  // The returned strings are dropped on purpose, as only the absence of reports counts. The list
  // had to be cleared first because the five reports above would still be in it.
  for (const char* key : {"hatte", "erzielte", "gleicht", "e", "s", ""})
    agree(language_german, "Bayern", "", key, -1, 1);
  EXPECT_TRUE(boxes().empty());
}

// The pre text "an den kommenden " takes 17 of the 551 characters. That leaves 534, fewer than the
// 600 of the word, so the result is cut while its beginning survives whole.
TEST_F(GermanGrammar, LongWordWithLongTextsStaysInsideTheResult) {
  const std::string word(600, 'x');
  const std::string result = agree(language_german, word.c_str(), "am kommenden",
                                   "nahm sich ein wenig zurück und spielte"_cp1252, 4, 4);
  EXPECT_EQ(result.size(), 551u);
  EXPECT_EQ(result.substr(0, 17), "an den kommenden ");
}

}  // namespace
