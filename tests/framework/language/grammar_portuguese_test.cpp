/*
 * Checks Portuguese agreement by holding the word fixed and varying key and code, with the first
 * code for pre keys and the second for post keys. Codes run from 0 to 4, and one outside leaves a
 * blank. The tests use the shared fixture under an alias, so SetUp empties boxes() before each of
 * them. The last test compares the reports row by row and therefore empties the list itself.
 */
#include <string>
#include <vector>

#include "base/windows_1252_literal.h"
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

using PortugueseAgreement = GrammarTest;

// The row does not say which side the key stands on; the loop that reads it passes the code in the
// first or the second place.
struct KeyCase {
  const char* key;
  int code;
  const char* expected;
};

// Codes 0 and 1 are the masculine and feminine singular, 2 and 3 the plurals. Code 4 means no
// article: "no" then gives the bare "em ", "do" gives "de " and "pelo" gives "por ". For "o" and
// "um" nothing remains, not even a blank, which differs from a code outside the table.
TEST_F(PortugueseAgreement, PreKeyPutsTheArticleOfTheFirstCodeBeforeTheWord) {
  const KeyCase cases[] = {
      {"no", 1, "na Académica"_cp1252},
      {"no", 4, "em Académica"_cp1252},
      {"No", 2, "Nos Académica"_cp1252},
      {"o", 3, "as Académica"_cp1252},
      {"o", 4, "Académica"_cp1252},  // no article
      {"a", 0, "o Académica"_cp1252},
      {"a", 4, "Académica"_cp1252},
      {"O", 1, "A Académica"_cp1252},
      {"do", 4, "de Académica"_cp1252},
      {"di", 0, "do Académica"_cp1252},
      {"Do", 3, "Das Académica"_cp1252},
      {"DO", 1, "DA Académica"_cp1252},
      {"ao", 1, "à Académica"_cp1252},
      {"ao", 3, "às Académica"_cp1252},
      {"ao", 4, "a Académica"_cp1252},
      {"pelo", 4, "por Académica"_cp1252},
      {"pelo", 1, "pela Académica"_cp1252},
      {"um", 2, "umos Académica"_cp1252},
      {"um", 4, "Académica"_cp1252},
      {"Um", 3, "Umas Académica"_cp1252},
      {"Uma", 0, "Um Académica"_cp1252},
      {"deste", 0, "desta Académica"_cp1252},  // the row is read as it stands, shifted by one code
      {"deste", 1, "destes Académica"_cp1252},
      {"deste", 3, "deste Académica"_cp1252},
      // A code that the table does not list gives a single blank.
      {"o", -1, " Académica"_cp1252},
      {"no", 100, " Académica"_cp1252},
      {"do", 5, " Académica"_cp1252},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(agree(language_portuguese, "Académica"_cp1252, c.key, "", c.code), c.expected)
        << c.key << " " << c.code;
  EXPECT_TRUE(boxes().empty());
}

// In the plural the verb changes together with the participle: 2 turns "foi promovido" into "foram
// promovidos", and 3 turns "está" into "estão". The first code is -1, so a key reading it would
// leave a blank instead.
TEST_F(PortugueseAgreement, PostKeyAgreesWithTheSecondCode) {
  const KeyCase cases[] = {
      {"promovido", 1, "Benfica promovida"},
      {"relegado", 2, "Benfica relegados"},
      {"foi promovido", 2, "Benfica foram promovidos"},
      {"foi promovido", 4, "Benfica foi promovido"},
      {"despromovido", 3, "Benfica despromovidas"},
      {"eliminado", 0, "Benfica eliminado"},
      {"foi despromovido", 1, "Benfica foi despromovida"},
      {"foi premiado", 3, "Benfica foram premiadas"},
      {"está qualificado"_cp1252, 1, "Benfica está qualificada"_cp1252},
      {"está qualificado"_cp1252, 3, "Benfica estão qualificadas"_cp1252},
      {"s", 1, "Benfica"},  // no possessive ending
      // A code outside 0-4 gives a single blank.
      {"relegado", -1, "Benfica "},
      {"foi promovido", 5, "Benfica "},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(agree(language_portuguese, "Benfica", "", c.key, -1, c.code), c.expected)
        << c.key << " " << c.code;
  EXPECT_TRUE(boxes().empty());
}

// The codes 0 and 2 differ so that a key reading the other's code would not go unnoticed. The
// calls with -1 show that a blank appears on the side whose own code is outside the table,
// whatever the other code is.
TEST_F(PortugueseAgreement, EachKeyReadsItsOwnCodeAndBothKeysApply) {
  EXPECT_EQ(agree(language_portuguese, "Benfica", "O", "foi promovido", 0, 2),
            "O Benfica foram promovidos");
  EXPECT_EQ(agree(language_portuguese, "Benfica", "O", "", -1, 1), " Benfica");
  EXPECT_EQ(agree(language_portuguese, "Benfica", "", "relegado", 1, -1), "Benfica ");
  EXPECT_EQ(agree(language_portuguese, "benfica", "upper", "relegado", -1, 1), "Benfica relegada");
  EXPECT_EQ(agree(language_portuguese, "FC PORTO", "lower", ""), "fc porto");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(PortugueseAgreement, UnknownKeysAreReportedAndThenIgnored) {
  const std::string pre =
      "Error: get_argument_string()....Unrecognised pre gender string (Portugal ) : ";
  const std::string post =
      "Error: get_argument_string()....Unrecognised post gender string ( Portugal ): ";
  const struct {
    const char* pre_key;
    const char* post_key;
    const char* expected;
    // The reports this row alone should cause, pre key before post key. It stays empty when
    // neither key is unknown.
    std::vector<std::string> boxes;
  } cases[] = {
      {"Ao", "relegado", "Benfica relegada", {pre + "Ao"}},  // keys compare with their case
      {"do", "promovida", "da Benfica", {post + "promovida"}},
      {"El", "es", "Benfica", {pre + "El", post + "es"}},  // Spanish keys are not Portuguese
      {"relegado", "o", "Benfica", {pre + "relegado", post + "o"}},
      {"", "", "Benfica", {}},
  };
  for (const auto& c : cases) {
    // The list is static and would grow from row to row; without this the second row would find
    // two reports where it expects one.
    boxes().clear();
    EXPECT_EQ(agree(language_portuguese, "Benfica", c.pre_key, c.post_key, 1, 1), c.expected)
        << c.pre_key;
    EXPECT_EQ(boxes(), c.boxes) << c.pre_key;
  }
}

}  // namespace
