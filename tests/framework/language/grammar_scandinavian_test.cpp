/*
 * Checks how Swedish, Norwegian and Danish words are bent to fit a sentence: articles, definite
 * forms, letter case and genitives. Each table goes through expect_all, which sends the word and
 * its keys to the fixture's agree and compares the finished text. The pre key is tried first, and
 * one that matches shuts out the post key. Message boxes gather over a whole test, so one look at
 * the end covers its table.
 */
#include <string>

#include "base/windows_1252_literal.h"
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

struct Case {
  int language;
  const char* word;
  const char* pre;
  const char* post;
  const char* expected;
  // Handed to agree as the first code. Just the Norwegian article rows set it; with -1 the article
  // comes out as "et".
  int first = -1;
};

constexpr int sv = language_swedish;
constexpr int no = language_norwegian;
constexpr int da = language_danish;

class ScandinavianGrammar : public GrammarTest {
 protected:
  // Uses EXPECT, so one bad row does not hide those after it. The message names language, word and
  // keys because all rows fail at the same source line.
  void expect_all(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
      EXPECT_EQ(agree(c.language, c.word, c.pre, c.post, c.first), c.expected)
          << "language " << c.language << ", " << c.word << " / " << c.pre << " / " << c.post;
  }
};

// The number in the key picks a form: Swedish "snabb ytterback" gives "snabbe ytterback" for 1 and
// "den snabbe ytterbacken" for 2, and Norwegian has a third. That "angriper" gives "spiss" shows a
// lookup at work, not an added ending.
TEST_F(ScandinavianGrammar, PositionWordsTakeTheAskedForm) {
  expect_all({
      {sv, "målvakt"_cp1252, "the 2", "", "målvakten"_cp1252},
      {sv, "målvakt"_cp1252, "the 1", "", "målvakt"_cp1252},
      {sv, "snabb ytterback", "the 1", "", "snabbe ytterback"},
      {sv, "snabb ytterback", "the 2", "", "den snabbe ytterbacken"},
      {sv, "offensiv ytterback", "the 2", "", "den offensive ytterbacken"},
      {sv, "ytter", "the 2", "", "yttern"},
      {sv, "målvakt"_cp1252, "upper_the 2", "", "Målvakten"_cp1252},
      {sv, "snabb ytterback", "upper_the 2", "", "Den snabbe ytterbacken"},
      {no, "angriper", "the 1", "", "spiss"},
      {no, "angriper", "the 3", "", "spissen"},
      {no, "offensive back", "the 1", "", "offensiv back"},
      {no, "offensive back", "the 2", "", "offensive backen"},
      {no, "offensive back", "the 3", "", "den offensive backen"},
      {no, "veteran", "the 2", "", "veteranen"},
      {no, "veteran", "the 3", "", "vetaranen"},
      {no, "ving", "upper_the 2", "", "Vingen"},
      {no, "spilleren", "upper_the 1", "", "Spiller"},
      {no, "allsidige spilleren", "upper_the 3", "", "Den allsidige spilleren"},
  });
}

// A word that is not found comes back as it was, yet upper_the still capitalises it: "tränare"
// becomes "Tränare".
TEST_F(ScandinavianGrammar, WordsOutsideTheTablesKeepTheirForm) {
  expect_all({
      {sv, "tränare"_cp1252, "the 2", "", "tränare"_cp1252},
      {sv, "tränare"_cp1252, "upper_the 2", "", "Tränare"_cp1252},
      {sv, "Målvakt"_cp1252, "the 2", "", "Målvakt"_cp1252},      // the base forms match exactly
      {sv, "målvakten"_cp1252, "the 2", "", "målvakten"_cp1252},  // only base forms are looked up
      {no, "målvakt"_cp1252, "the 2", "",
       "målvakt"_cp1252},  // a Swedish word in the Norwegian table
      {no, "trener", "upper_the 3", "", "Trener"},
      {da, "målmand"_cp1252, "the 2", "", "målmand"_cp1252},  // Danish has no word forms
  });
}

// "malmö" with "upper" and "s" gives "Malmö", not "Malmös". Swedish has no "the 3", so there
// "målvakt" falls through to the post key and gives "målvakts".
TEST_F(ScandinavianGrammar, AMatchedPreKeyEndsTheRuleSet) {
  expect_all({
      {sv, "malmö"_cp1252, "upper", "s", "Malmö"_cp1252},
      {sv, "målvakt"_cp1252, "the 2", "s", "målvakten"_cp1252},
      {no, "Brann", "lower", "s", "brann"},
      {no, "lag", "en", "ens", "et lag"},
      {da, "brøndby"_cp1252, "upper", "e", "Brøndby"_cp1252},
      // Keys that match nothing leave the post key its turn.
      {sv, "målvakt"_cp1252, "the 3", "s", "målvakts"_cp1252},
      {da, "Brøndby"_cp1252, "the 1", "s", "Brøndbys"_cp1252},
      {sv, "Malmö"_cp1252, "Upper", "en", "Malmöen"_cp1252},
  });
}

// A name is spared just when it is the whole word and in capitals: "UEFA Cup" becomes "uefa cup".
TEST_F(ScandinavianGrammar, LowerSparesTheFootballBodies) {
  expect_all({
      {sv, "Cupen", "lower", "", "cupen"},
      {sv, "UEFA", "lower", "", "UEFA"},
      {no, "FIFA", "lower", "", "FIFA"},
      {da, "CONCACAF", "lower", "", "CONCACAF"},
      {da, "UEFA Cup", "lower", "", "uefa cup"},
      {sv, "Fifa", "lower", "", "fifa"},
      {sv, "ÖREBRO"_cp1252, "lower", "", "Örebro"_cp1252},  // only A-Z change case
      // A spared name counts as no match, so the post key still applies.
      {sv, "UEFA", "lower", "s", "UEFAs"},
  });
}

// Code 0 gives "en"; the other codes tried here, 1, 2, 3, 100 and -1, give "et".
TEST_F(ScandinavianGrammar, NorwegianArticleFollowsTheFirstCode) {
  expect_all({
      {no, "lag", "en", "", "en lag", 0},
      {no, "lag", "en", "", "et lag", 1},
      {no, "lag", "En", "", "En lag", 0},
      {no, "lag", "En", "", "Et lag", 2},
      {no, "lag", "en", "", "et lag", 100},
      {no, "lag", "en", "", "et lag", -1},
      // The lower-case variants know no exceptions.
      {no, "UEFA Cup", "en_lower", "", "en uefa cup", 0},
      {no, "FIFA", "En_lower", "", "Et fifa", 3},
      {sv, "lag", "en", "", "lag", 0},  // a Norwegian key only
  });
}

// Norwegian "ens" needs some word before a final "Cup" or "cup", which is why " Cup" and "NM CUP"
// stay unchanged.
TEST_F(ScandinavianGrammar, EndingsOfEachLanguage) {
  expect_all({
      {sv, "Malmö"_cp1252, "", "en", "Malmöen"_cp1252},
      {sv, "Malmö"_cp1252, "", "a", "Malmöa"_cp1252},
      {da, "Brøndby"_cp1252, "", "e", "Brøndbye"_cp1252},
      {no, "NM Cup", "", "ens", "NM Cupens"},
      {no, "NM cup", "", "ens", "NM cupens"},
      {no, "Cup", "", "ens", "Cup"},
      {no, " Cup", "", "ens", " Cup"},
      {no, "NM CUP", "", "ens", "NM CUP"},
      {no, "Cupfinale", "", "ens", "Cupfinale"},
      // Each ending belongs to one language.
      {no, "Malmö"_cp1252, "", "en", "Malmö"_cp1252},
      {da, "Malmö"_cp1252, "", "a", "Malmö"_cp1252},
      {sv, "Brøndby"_cp1252, "", "e", "Brøndby"_cp1252},
      {sv, "NM Cup", "", "ens", "NM Cup"},
  });
}

// The ending goes before a team suffix that the language knows: "Hammarby Under 21" becomes
// "Hammarbys Under 21". Swedish names ending in s or x, and Danish ones ending in s or c, take
// none. For s the club is judged without its suffix, so "Degerfors B" stays. The ending keeps the
// case of its key, as in "AIKS".
TEST_F(ScandinavianGrammar, GenitiveGoesOntoTheClubBeforeItsTeam) {
  expect_all({
      {sv, "Malmö B"_cp1252, "", "s", "Malmös B"_cp1252},
      {sv, "Malmö FF"_cp1252, "", "s", "Malmö FFs"_cp1252},
      {sv, "Degerfors", "", "s", "Degerfors"},
      {sv, "Hammarby Under 21", "", "s", "Hammarbys Under 21"},
      {sv, "Örebro Under 21 trupp"_cp1252, "", "s", "Örebros Under 21 trupp"_cp1252},
      {sv, "Djurgården U-21 trupp"_cp1252, "", "S", "DjurgårdenS U-21 trupp"_cp1252},
      {sv, "Degerfors B", "", "s", "Degerfors B"},
      {sv, "AIK", "", "S", "AIKS"},
      {sv, "Luleå FX"_cp1252, "", "s", "Luleå FX"_cp1252},
      {sv, "Ajax", "", "s", "Ajax"},
      {sv, "Rosenborg 'B'", "", "s", "Rosenborg 'B's"},  // a Norwegian and Danish suffix
      {no, "Rosenborg 'B'", "", "s", "Rosenborgs 'B'"},
      {no, "Lyn U21 Tropp", "", "s", "Lyns U21 Tropp"},
      {no, "Viking Under 21 trupp", "", "s", "Vikings Under 21 trupp"},
      {no, "Rosenborg B", "", "s", "Rosenborg Bs"},
      {no, "Odd Grenland", "", "s", "Odd Grenlands"},
      {no, "Start", "", "S", "StartS"},
      {da, "Brøndby IF"_cp1252, "", "s", "Brøndby IFs"_cp1252},
      {da, "Olympic", "", "s", "Olympic"},
      {da, "OLYMPIC", "", "s", "OLYMPIC"},
      {da, "Horsens 'B'", "", "s", "Horsens 'B'"},
      {da, "Olympic Under 21", "", "s", "Olympics Under 21"},  // a c before the team counts not
      {sv, "Olympic", "", "s", "Olympics"},                    // nor outside Danish
      {sv, "", "", "s", ""},
      {no, "", "", "S", ""},
      {da, "", "", "s", ""},
  });
}

TEST_F(ScandinavianGrammar, UnknownKeysAreIgnoredWithoutAReport) {
  expect_all({
      {sv, "Malmö"_cp1252, "an", "ett", "Malmö"_cp1252},
      {no, "Brann", "the 4", "e", "Brann"},
      {da, "Brøndby"_cp1252, "En", "ens", "Brøndby"_cp1252},
      {da, "målmand"_cp1252, "upper_the 1", "", "målmand"_cp1252},
      {sv, "Malmö"_cp1252, "", "", "Malmö"_cp1252},
  });
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ScandinavianGrammar, OverlongWordsAreCutAtTheBuffer) {
  // 546 letters and " Cup" make 550 characters, and "ens" would make 553. The result stops at 551,
  // so just the "e" of the ending is left.
  const std::string cup = std::string(546, 'x') + " Cup";
  EXPECT_EQ(agree(no, cup.c_str(), "", "ens"), (cup + "ens").substr(0, 551));
  // The 600 letters are cut to 550 before the ending is added, so the "s" still fits as character
  // 551.
  const std::string club = std::string(600, 'y');
  EXPECT_EQ(agree(sv, club.c_str(), "", "s"), std::string(550, 'y') + "s");
}

}  // namespace
