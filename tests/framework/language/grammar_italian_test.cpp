/*
 * Checks Italian agreement with table rows that each make one agree() call and compare the
 * complete string. Pre keys read the first code and post keys the second, from a range of 0 to 8.
 * The ban-length key is the exception, since it treats its code as a count. Unknown keys must
 * leave the word usable and put a report into boxes(), which SetUp empties before each test.
 */
#include <string>
#include <vector>

#include "base/windows_1252_literal.h"
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

// One call and its result. The anonymous namespace keeps this type apart from the struct of the
// same name in the French tests, which would otherwise be a second definition in the same program.
struct Case {
  const char* word;
  const char* pre;
  const char* post;
  int first;
  int second;
  const char* expected;
};

class ItalianAgreement : public GrammarTest {
 protected:
  // Taking the array by reference keeps its length in the type, so rows can be added without
  // passing a count.
  template <size_t N>
  static void expect_cases(const Case (&cases)[N]) {
    // A failing row does not stop the others, and the streamed values identify it.
    for (const Case& c : cases)
      EXPECT_EQ(agree(language_italian, c.word, c.pre, c.post, c.first, c.second), c.expected)
          << c.word << " {" << c.pre << "} {" << c.post << "} " << c.first << " " << c.second;
  }
};

// Neither key needs a code. "upper" leaves "èlite" alone because an accented first letter is not
// changed, and an empty word stays empty. "lower" goes through the whole word, not just its first
// letter.
TEST_F(ItalianAgreement, CaseKeys) {
  const Case cases[] = {
      {"milan", "upper", "", -1, -1, "Milan"},
      {"èlite"_cp1252, "upper", "", -1, -1, "èlite"_cp1252},
      {"COPPA Italia", "lower", "", -1, -1, "coppa italia"},
      {"", "upper", "", -1, -1, ""},
  };
  expect_cases(cases);
}

// The codes go beyond gender and number, because the Italian article also depends on the sound
// that follows: under "la", 1 gives "il ", 2 "lo ", 5 "i " and 6 "gli ". Codes 4 and 8 share "l'"
// but part under the indefinite article, where 4 gives "Un'Inter" and 8 adds nothing. Code 0 drops
// the article and keeps a bare preposition, as in "di Napoli" or "in Italia". The "Milan" row
// carries a second code of 5 to show that it is not read.
TEST_F(ItalianAgreement, ArticlesReadTheFirstCode) {
  const Case cases[] = {
      {"Juventus", "la", "", 0, -1, "Juventus"},
      {"Milan", "la", "", 1, 5, "il Milan"},
      {"Sporting", "la", "", 2, -1, "lo Sporting"},
      {"Roma", "la", "", 3, -1, "la Roma"},
      {"Inter", "la", "", 4, -1, "l'Inter"},
      {"Rangers", "la", "", 5, -1, "i Rangers"},
      {"Spurs", "la", "", 6, -1, "gli Spurs"},
      {"Marche", "la", "", 7, -1, "le Marche"},
      {"Ajax", "la", "", 8, -1, "l'Ajax"},
      {"Spurs", "La", "", 6, -1, "Gli Spurs"},
      {"Ajax", "La", "", 8, -1, "L'Ajax"},
      {"Napoli", "della", "", 0, -1, "di Napoli"},
      {"Spurs", "della", "", 6, -1, "degli Spurs"},
      {"Roma", "dellla", "", 3, -1, "della Roma"},
      {"Marche", "dalla", "", 7, -1, "dalle Marche"},
      {"Inter", "dalla", "", 4, -1, "dall'Inter"},
      {"Ajax", "nella", "", 8, -1, "nell'Ajax"},
      {"Italia", "nella", "", 0, -1, "in Italia"},
      {"Rangers", "sulla", "", 5, -1, "sui Rangers"},
      {"Sporting", "alla", "", 2, -1, "allo Sporting"},
      {"Torino", "a", "", 0, -1, "a Torino"},
      {"Milan", "a", "", 1, -1, "al Milan"},
      {"Inter", "Alla", "", 4, -1, "All'Inter"},
      {"Spurs", "Alla", "", 6, -1, "Agli Spurs"},
      {"Milan", "una", "", 1, -1, "un Milan"},
      {"Sporting", "una", "", 2, -1, "uno Sporting"},
      {"Inter", "Una", "", 4, -1, "Un'Inter"},
      {"Rangers", "una", "", 5, -1, "Rangers"},
      {"Marche", "Una", "", 7, -1, "Marche"},
      {"Ajax", "una", "", 8, -1, "Ajax"},
      // The participle before a value carries no blank of its own.
      {"", "Qualificata", "", 7, -1, "Qualificate"},
      {"", "Qualificata", "", 5, -1, "Qualificati"},
      {"", "Qualificata", "", 8, -1, "Qualificato"},
  };
  expect_cases(cases);
  EXPECT_TRUE(boxes().empty());
}

// In the first row the 7 would ask for a plural, but the participle follows the 1 and gives
// "eliminato". The auxiliary changes along with the participle: 5 turns "si è qualificata" into
// "si sono qualificati". A capital in the key selects a capital text, so "Eliminata" stays
// "Eliminata" for code 3.
TEST_F(ItalianAgreement, ParticiplesReadTheSecondCode) {
  const Case cases[] = {
      {"Milan", "", "eliminata", 7, 1, "Milan eliminato"},
      {"Roma", "", "Eliminata", -1, 3, "Roma Eliminata"},
      {"Rangers", "", "qualificata", -1, 6, "Rangers qualificati"},
      {"Marche", "", "Qualificata", -1, 7, "Marche Qualificate"},
      {"Inter", "", "retrocessa", -1, 4, "Inter retrocessa"},
      {"Milan", "", "si è qualificata"_cp1252, -1, 1, "Milan si è qualificato"_cp1252},
      {"Rangers", "", "si è qualificata"_cp1252, -1, 5, "Rangers si sono qualificati"},
      {"Marche", "", "si è qualificata"_cp1252, -1, 7, "Marche si sono qualificate"},
      {"Ajax", "", "si è qualificata"_cp1252, -1, 8, "Ajax si è qualificata"_cp1252},
      {"Roma", "", "costretta", -1, 3, "Roma costretta"},
      {"Spurs", "", "è retrocessa"_cp1252, -1, 6, "Spurs sono retrocessi"},
      {"Ajax", "", "è retrocessa"_cp1252, -1, 8, "Ajax è retrocesso"_cp1252},
      {"Marche", "", "viene eliminata", -1, 7, "Marche vengono eliminate"},
      {"Roma", "", "partita", -1, 3, "Roma partita"},
      {"Inter", "", "partita", -1, 4, "Inter partite"},
      {"Ajax", "", "partita", -1, 8, "Ajax partita"},
      {"Milan", "", "Invitata", -1, 0, "Milan Invitato"},
      {"Marche", "", "promossa", -1, 7, "Marche promosse"},
      {"Roma", "", "è stata invitata"_cp1252, -1, 4, "Roma è stata invitata"_cp1252},
      {"Rangers", "", "è stata scelta"_cp1252, -1, 5, "Rangers sono stati scelti"},
      {"Marche", "", "è stata scelta"_cp1252, -1, 7, "Marche sono state scelte"},
      {"Spurs", "", "contratta", -1, 6, "Spurs contratti"},
      {"3", "", "giorno", -1, 4, "3 giorno"},
      {"3", "", "giorno", -1, 5, "3 giorni"},
      {"Milan", "", "s", -1, 1, "Milan"},
  };
  expect_cases(cases);
  EXPECT_TRUE(boxes().empty());
}

// The second code is a number of matches here, so there is no table to fall out of. Everything
// below 2, negative values included, takes "partita", and 100 takes "partite" where another key
// would leave a blank. The visible number comes from the word, not from the code, as the "x" rows
// show. -128 is the lowest value an int8_t can hold.
TEST_F(ItalianAgreement, BanLengthChoosesSingularBelowTwo) {
  const Case cases[] = {
      {"1", "", "partita (ban)", 9, 1, "1 partita"},
      {"0", "", "partita (ban)", -1, 0, "0 partita"},
      {"x", "", "partita (ban)", -1, -1, "x partita"},
      {"x", "", "partita (ban)", -1, -128, "x partita"},
      {"2", "", "partita (ban)", -1, 2, "2 partite"},
      {"12", "", "partita (ban)", -1, 12, "12 partite"},
      {"x", "", "partita (ban)", -1, 100, "x partite"},
  };
  expect_cases(cases);
}

// -1 and 9 are the nearest values outside 0 to 8. "una" is tested on its own because some of its
// entries are empty: code 5 inside the table gives "Rangers" without a blank, while a code outside
// gives " Milan" with one.
TEST_F(ItalianAgreement, CodeOutsideATableGivesABlank) {
  for (int code : {-1, 9, 100, -100}) {
    EXPECT_EQ(agree(language_italian, "Milan", "della", "", code), " Milan") << code;
    EXPECT_EQ(agree(language_italian, "Milan", "una", "", code), " Milan") << code;
    EXPECT_EQ(agree(language_italian, "Milan", "", "giorno", 1, code), "Milan ") << code;
  }
  EXPECT_TRUE(boxes().empty());
}

// With code 6 on both sides, "La" gives "Gli " and "è retrocessa" gives "sono retrocessi". The
// second call leaves the first code at -1, which "upper" does not read.
TEST_F(ItalianAgreement, PreAndPostKeyBothApply) {
  EXPECT_EQ(agree(language_italian, "Spurs", "La", "è retrocessa"_cp1252, 6, 6),
            "Gli Spurs sono retrocessi");
  EXPECT_EQ(agree(language_italian, "roma", "upper", "promossa", -1, 3), "Roma promossa");
}

TEST_F(ItalianAgreement, UnknownKeysAreReportedAndIgnored) {
  // "il" is what the key "la" yields for code 1; it is not a key itself.
  EXPECT_EQ(agree(language_italian, "Milan", "il", "", 1, 1), "Milan");
  EXPECT_EQ(agree(language_italian, "Milan", "", "Promossa", 1, 1), "Milan");
  // The key still works when the other one is unknown; keys compare case and all.
  EXPECT_EQ(agree(language_italian, "Roma", "Della", "promossa", 3, 3), "Roma promossa");
  EXPECT_EQ(agree(language_italian, "Roma", "la", "S", 3, 3), "la Roma");
  // Four calls give four reports, as just one key is unknown in each. The blank before the colon
  // belongs to the pre message here, while in the French texts it is in the post message.
  EXPECT_EQ(
      boxes(),
      (std::vector<std::string>{
          "Error: get_argument_string()....Unrecognised pre gender string ( Italian ) : il",
          "Error: get_argument_string()....Unrecognised post gender string ( Italian ): Promossa",
          "Error: get_argument_string()....Unrecognised pre gender string ( Italian ) : Della",
          "Error: get_argument_string()....Unrecognised post gender string ( Italian ): S",
      }));
}

// Valid codes alone add nothing, and a null key behaves like an empty one.
TEST_F(ItalianAgreement, EmptyKeysChangeNothing) {
  EXPECT_EQ(agree(language_italian, "Milan", "", "", 1, 1), "Milan");
  EXPECT_EQ(agree(language_italian, "Milan", nullptr, nullptr, 1, 1), "Milan");
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
