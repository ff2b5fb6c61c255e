/*
 * Checks how agree() changes a Dutch word for the key given before it and the key given after it.
 */
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

using DutchGrammar = GrammarTest;

TEST_F(DutchGrammar, GenitiveSUnlessTheWordEndsInOne) {
  // A capital S at the word's end counts as well, and an empty word stays empty.
  const struct {
    const char* word;
    const char* post;
    const char* expected;
  } cases[] = {
      {"Feyenoord", "s", "Feyenoords"},
      {"PSV", "s", "PSVs"},
      {"Heracles", "s", "Heracles"},
      {"GO AHEAD EAGLES", "S", "GO AHEAD EAGLES"},
      {"Twente", "S", "Twentes"},  // the key only asks for the ending; it is always a small "s"
      {"", "s", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(agree(language_dutch, c.word, "", c.post), c.expected) << c.word << c.post;
}

// "s" works only as the second key, and an ignored first key does not stop it.
TEST_F(DutchGrammar, OtherKeysAreIgnoredWithoutAReport) {
  EXPECT_EQ(agree(language_dutch, "feyenoord", "upper", ""), "feyenoord");
  EXPECT_EQ(agree(language_dutch, "Ajax", "an", "en"), "Ajax");
  EXPECT_EQ(agree(language_dutch, "Ajax", "s", ""), "Ajax");
  EXPECT_EQ(agree(language_dutch, "feyenoord", "upper", "s"), "feyenoords");
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
