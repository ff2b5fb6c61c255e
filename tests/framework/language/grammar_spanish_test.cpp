/*
 * Checks how Spanish articles, verbs and participles agree with a word by number and gender. The
 * pre key reads the first code and writes before the word; the post key reads the second code and
 * writes after it. Unlike the Scandinavian rules, both keys apply in one call, and an unknown key
 * is reported in a message box before it is ignored.
 */
#include <string>
#include <vector>

#include "base/windows_1252_literal.h"
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

using SpanishAgreement = GrammarTest;

// One key with its code. The pre key test passes the code as the first, the post key test as the
// second.
struct KeyCase {
  const char* key;
  int code;
  const char* expected;
};

// Codes 1 to 4 choose el, la, los and las. Codes 0 and 5 have no article but keep a preposition,
// so "del" with 5 gives "de Betis". A code outside the table is not the same as no article: "El"
// gives "Betis" for 5 but " Betis" for 6.
TEST_F(SpanishAgreement, PreKeyPutsTheArticleOfTheFirstCodeBeforeTheWord) {
  const KeyCase cases[] = {
      {"El", 1, "El Betis"},
      {"El", 4, "Las Betis"},
      {"El", 0, "Betis"},  // no article
      {"El", 5, "Betis"},
      {"{El", 2, "La Betis"},
      {"el", 3, "los Betis"},
      {"la", 1, "el Betis"},
      {"del", 2, "de la Betis"},
      {"del", 5, "de Betis"},
      {"de la", 3, "de los Betis"},
      {"DEL", 4, "DE LAS Betis"},
      {"DEL", 0, "DE Betis"},
      {"al", 1, "al Betis"},
      {"al", 2, "a la Betis"},
      {"un", 4, "unas Betis"},
      {"un", 5, "un Betis"},
      {"Un", 2, "Una Betis"},
      {"Un", 3, "Unos Betis"},
      // A code that the table does not list gives a single blank.
      {"del", -1, " Betis"},
      {"del", 100, " Betis"},
      {"El", 6, " Betis"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(agree(language_spanish, "Betis", c.key, "", c.code), c.expected)
        << c.key << " " << c.code;
  EXPECT_TRUE(boxes().empty());
}

// Verbs change just for the plural codes 3 and 4. Participles follow gender too: "eliminado" gives
// "eliminada" for 2 and "eliminadas" for 4. Code 5 depends on the key: "clasificado" turns
// feminine while "derrotado" does not.
TEST_F(SpanishAgreement, PostKeyAgreesWithTheSecondCode) {
  const KeyCase cases[] = {
      {"ha ganado", 0, "Betis ha ganado"},
      {"ha ganado", 3, "Betis han ganado"},
      {"ha ganado", 4, "Betis han ganado"},
      {"ha ganado", 5, "Betis ha ganado"},
      {"se ha clasificado", 4, "Betis se han clasificado"},
      {"parecía"_cp1252, 3, "Betis parecían"_cp1252},
      {"es", 1, "Betis es"},
      {"es", 3, "Betis son"},
      {"ha", 4, "Betis han"},
      {"perdió"_cp1252, 3, "Betis perdieron"},
      {"no le aumentase", 3, "Betis no le aumentasen"},
      {"está"_cp1252, 2, "Betis está"_cp1252},
      {"está"_cp1252, 3, "Betis están"_cp1252},
      {"esta", 1, "Betis está"_cp1252},  // the unaccented key still writes the accent
      {"esta", 4, "Betis están"_cp1252},
      {"clasificado", 5, "Betis clasificada"},
      {"derrotado", 5, "Betis derrotado"},
      {"se ve obligado", 5, "Betis se ve obligado"},
      {"ha sido derrotado", 3, "Betis han sido derrotados"},
      {"ha sido eliminado", 2, "Betis ha sido eliminada"},
      {"eliminado", 4, "Betis eliminadas"},
      {"descendido", 3, "Betis descendidos"},
      {"premiado", 2, "Betis premiada"},
      {"no sel le", 2, "Betis no sel la"},
      {"no sel le", 4, "Betis no se las"},
      {"s", 1, "Betis"},  // no possessive ending
      // A code outside 0-5 gives a single blank.
      {"ha ganado", -1, "Betis "},
      {"esta", 100, "Betis "},
      {"clasificado", 6, "Betis "},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(agree(language_spanish, "Betis", "", c.key, -1, c.code), c.expected)
        << c.key << " " << c.code;
  EXPECT_TRUE(boxes().empty());
}

// A valid second code does not help the pre key: "del" with codes -1 and 2 still gives " Betis".
// The case keys need no code, so "upper" works with -1.
TEST_F(SpanishAgreement, EachKeyReadsItsOwnCodeAndBothKeysApply) {
  EXPECT_EQ(agree(language_spanish, "Betis", "del", "ha ganado", 2, 3), "de la Betis han ganado");
  EXPECT_EQ(agree(language_spanish, "Betis", "del", "", -1, 2), " Betis");
  EXPECT_EQ(agree(language_spanish, "Betis", "", "es", 3, -1), "Betis ");
  EXPECT_EQ(agree(language_spanish, "rovers", "upper", "es", -1, 3), "Rovers son");
  EXPECT_EQ(agree(language_spanish, "REAL MADRID", "lower", "clasificado", -1, 1),
            "real madrid clasificado");
  EXPECT_EQ(agree(language_spanish, "ÉLITE"_cp1252, "lower", ""),
            "Élite"_cp1252);  // only A-Z change case
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SpanishAgreement, UnknownKeysAreReportedAndThenIgnored) {
  const std::string pre =
      "Error: get_argument_string()....Unrecognised pre gender string ( Spain ): ";
  const std::string post =
      "Error: get_argument_string()....Unrecognised post gender string ( Spain ): ";
  const struct {
    const char* pre_key;
    const char* post_key;
    const char* expected;
    // Compared as a whole list, so the pre key's report must come before the post key's.
    std::vector<std::string> boxes;
  } cases[] = {
      {"EL", "gana", "Betis ganan", {pre + "EL"}},  // keys compare with their case
      {"del", "Gana", "de la Betis", {post + "Gana"}},
      {"es", "upper", "Betis", {pre + "es", post + "upper"}},  // each side knows its own keys
      {"de", "%s %d", "Betis", {pre + "de", post + "%s %d"}},
      {"", "", "Betis", {}},
  };
  for (const auto& c : cases) {
    // Drops the reports of the row before, which would otherwise count against this one.
    boxes().clear();
    EXPECT_EQ(agree(language_spanish, "Betis", c.pre_key, c.post_key, 2, 3), c.expected)
        << c.pre_key;
    EXPECT_EQ(boxes(), c.boxes) << c.pre_key;
  }
}

}  // namespace
