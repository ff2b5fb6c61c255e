/*
 * Checks the English forms that agree() makes of a word from a key before it and a key after it:
 * articles, a capital first letter and possessives. The tables pass through one loop per test,
 * with the keys in the failure message. American English goes through the same call but expects
 * the word back unchanged.
 */
#include <string>

#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

struct Case {
  const char* word;
  const char* pre;
  const char* post;
  const char* expected;
};

using EnglishGrammar = GrammarTest;

TEST_F(EnglishGrammar, ArticleFollowsTheFirstLetterOnly) {
  // The letter decides, not the sound, so "UEFA" takes "an". The key's own capital carries over to
  // the article.
  const Case cases[] = {
      {"Ajax", "an", "", "an Ajax"},       {"Olympia", "an", "", "an Olympia"},
      {"Rovers", "an", "", "a Rovers"},    {"UEFA", "an", "", "an UEFA"},
      {"everton", "an", "", "an everton"}, {"Everton", "An", "", "An Everton"},
      {"Leeds", "An", "", "A Leeds"},      {"Hull", "an", "", "a Hull"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(agree(language_english, c.word, c.pre, c.post), c.expected) << c.word << c.pre;
}

TEST_F(EnglishGrammar, PossessiveIsAnApostropheAfterAnS) {
  // A final S in either case takes the apostrophe alone. An empty word stays empty, even when an
  // article is asked for.
  const Case cases[] = {
      {"Wales", "", "s", "Wales'"}, {"Town", "", "s", "Town's"},    {"BOYS", "", "s", "BOYS'"},
      {"Town", "", "S", "Town's"},  {"Rovers", "", "S", "Rovers'"}, {"", "", "s", ""},
      {"", "an", "s", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(agree(language_english, c.word, c.pre, c.post), c.expected) << c.word << c.post;
}

TEST_F(EnglishGrammar, PreAndPostKeysBothApply) {
  EXPECT_EQ(agree(language_english, "rovers", "upper", "s"), "Rovers'");
  EXPECT_EQ(agree(language_english, "arsenal", "upper", "S"), "Arsenal's");
  EXPECT_EQ(agree(language_english, "Ajax", "an", "s"), "an Ajax's");
}

TEST_F(EnglishGrammar, UnknownKeysAreIgnoredWithoutAReport) {
  // Keys are matched exactly, including case, and only in their own position: "s" before and "an"
  // after do nothing.
  const Case cases[] = {
      {"ajax", "Upper", "", "ajax"}, {"Ajax", "AN", "", "Ajax"},     {"Ajax", "lower", "", "Ajax"},
      {"Ajax", "", "es", "Ajax"},    {"Ajax", "the 1", "x", "Ajax"}, {"Ajax", "s", "an", "Ajax"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(agree(language_english, c.word, c.pre, c.post), c.expected) << c.pre << c.post;
  EXPECT_TRUE(boxes().empty());
}

TEST_F(EnglishGrammar, AmericanEnglishLeavesEveryWordAlone) {
  const Case cases[] = {
      {"Ajax", "an", "s", "Ajax"},
      {"rovers", "upper", "", "rovers"},
      {"Town", "An", "S", "Town"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(agree(language_english_us, c.word, c.pre, c.post), c.expected) << c.pre << c.post;
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
