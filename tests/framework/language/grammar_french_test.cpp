/*
 * Checks French agreement by calling agree() with a word, a pre key, a post key and two codes, and
 * comparing the whole string that comes back. Article keys read the first code and verb keys the
 * second, while some keys ignore both and look at the word instead. Reports raised by unknown keys
 * land in the shared boxes() list, which SetUp empties, so a test can also assert that nothing was
 * reported. One test leaves the fixture aside and hands strings straight to french_contractions.
 */
#include <string>

#include "base/windows_1252_literal.h"
#include "framework/language/agreement.h"
#include "framework/language/languages.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

// One call and its result. A code that should play no part is usually -1, which would show up as a
// stray blank if a table key read it. agree() narrows both codes to int8_t, so rows must stay
// within -128 to 127.
struct Case {
  const char* word;
  const char* pre;
  const char* post;
  int first;
  int second;
  const char* expected;
};

class FrenchAgreement : public GrammarTest {
 protected:
  // N is deduced from the array, so a table can grow without a count to keep in step.
  template <size_t N>
  static void expect_cases(const Case (&cases)[N]) {
    // EXPECT_EQ lets the remaining rows run after a mismatch. The streamed word, keys and codes
    // are needed to tell which row failed, because they all share one source line.
    for (const Case& c : cases)
      EXPECT_EQ(agree(language_french, c.word, c.pre, c.post, c.first, c.second), c.expected)
          << c.word << " {" << c.pre << "} {" << c.post << "} " << c.first << " " << c.second;
  }
};

// Both codes are -1 throughout, since these keys decide from the word alone. "upper" raises just
// the first letter, while "lower" changes the whole word. The position keys pick the article by
// the first letter: "ailier" gives "l'ailier", "gardien" gives "le gardien", and an empty word
// falls on the consonant side with "le ". For "de month", "Avril" first becomes "avril" and then
// elides to "d'avril".
TEST_F(FrenchAgreement, CaseAndFirstLetterKeys) {
  const Case cases[] = {
      {"attaquant", "upper", "", -1, -1, "Attaquant"},
      {"UEFA Cup", "lower", "", -1, -1, "uefa cup"},
      {"ailier", "La position", "", -1, -1, "L'ailier"},
      {"milieu", "La position", "", -1, -1, "Le milieu"},
      {"ailier", "la position", "", -1, -1, "l'ailier"},
      {"gardien", "la position", "", -1, -1, "le gardien"},
      // Only lower-case a e i o u count as vowels here.
      {"Ailier", "la position", "", -1, -1, "le Ailier"},
      {"yearling", "la position", "", -1, -1, "le yearling"},
      {"", "la position", "", -1, -1, "le "},
      // A month name is written in lower case first.
      {"Avril", "de month", "", -1, -1, "d'avril"},
      {"Octobre", "de month", "", -1, -1, "d'octobre"},
      {"Mai", "de month", "", -1, -1, "de mai"},
      {"juin", "de month", "", -1, -1, "de juin"},
  };
  expect_cases(cases);
  // The code -1 must not raise a report for keys that never needed a code.
  EXPECT_TRUE(boxes().empty());
}

// The key selects a row of texts and the code one text in it: for "de la", 1 gives "de la ", 2 "du
// ", 3 "des " and 4 "de l'". The blank or apostrophe belongs to the text, so the word is appended
// as it is. The last row has no usable second code, so "Equipe de" shrinks to a lone blank
// although the first code is a valid 0.
TEST_F(FrenchAgreement, ArticleTablesReadTheirCode) {
  const Case cases[] = {
      {"Monaco", "la", "", 0, -1, "Monaco"},
      {"Juventus", "la", "", 1, -1, "la Juventus"},
      {"Verts", "le", "", 3, -1, "les Verts"},
      {"Olympique", "La", "", 5, -1, "L'Olympique"},
      {"Roma", "de la", "", 1, -1, "de la Roma"},
      {"Portugal", "de la", "", 2, -1, "du Portugal"},
      {"Bleus", "de la", "", 3, -1, "des Bleus"},
      {"Inter", "de la", "", 4, -1, "de l'Inter"},
      {"Real", "à la"_cp1252, "", 1, -1, "à la Real"_cp1252},
      {"Portugal", "à la"_cp1252, "", 2, -1, "au Portugal"},
      {"Pays-Bas", "au", "", 3, -1, "aux Pays-Bas"},
      {"Ajax", "au", "", 5, -1, "à l'Ajax"_cp1252},
      {"Italie", "de nation", "", 4, -1, "d'Italie"},
      {"France", "denation", "", 1, -1, "de France"},
      {"France", "en", "", 1, -1, "en France"},
      {"Portugal", "en", "", 2, -1, "au Portugal"},
      {"Pays-Bas", "en", "", 3, -1, "aux Pays-Bas"},
      {"Monaco", "en Nation", "", 0, -1, "à Monaco"_cp1252},
      {"Iran", "en nation", "", 5, -1, "en Iran"},
      {"Europe", "FIXla", "", 0, -1, "en Europe"},
      {"Emirats", "FIXen", "", 3, -1, "dans les Emirats"},
      {"Irlande", "FIXen", "", 4, -1, "à l'Irlande"_cp1252},
      // "équipe de" and "Equipe de" read the second code and leave the first alone.
      {"Espagne", "équipe de"_cp1252, "", 2, 4, "équipe d'Espagne"_cp1252},
      {"Portugal", "Equipe de", "", 3, 2, "Equipe du Portugal"},
      {"Pays-Bas", "équipe de"_cp1252, "", 0, 3, "équipe des Pays-Bas"_cp1252},
      {"France", "Equipe de", "", 0, -1, " France"},
  };
  expect_cases(cases);
}

// Code 0 stands for a name without an article. Only then do "de la" and the two team keys choose
// between "de " and "d'" by the first letter. Unlike the position keys, this choice accepts
// capitals and y, so "Ypres" gives "d'Ypres"; an empty name keeps the full "de ". The team keys
// find their 0 in the second code, hence the -1 in the first.
TEST_F(FrenchAgreement, BareNameElidesBeforeAVowelOrY) {
  const Case cases[] = {
      {"Auxerre", "de la", "", 0, -1, "d'Auxerre"},
      {"Monaco", "de la", "", 0, -1, "de Monaco"},
      {"Ypres", "de la", "", 0, -1, "d'Ypres"},
      {"", "de la", "", 0, -1, "de "},
      {"Italie", "équipe de"_cp1252, "", -1, 0, "équipe d'Italie"_cp1252},
      {"yougoslavie", "Equipe de", "", -1, 0, "Equipe d'yougoslavie"},
      {"Monaco", "équipe de"_cp1252, "", -1, 0, "équipe de Monaco"_cp1252},
      // Only the bare name is tested; an articled code keeps its own text.
      {"Auxerre", "de la", "", 2, -1, "du Auxerre"},
      // The other code-0 texts never elide.
      {"Italie", "de nation", "", 0, -1, "de Italie"},
  };
  expect_cases(cases);
}

// The French tables run from 0 to 5, so -1 and 6 lie just outside either end. Such a code puts one
// blank where the text would stand: in front for a pre key, behind for a post key. "Auxerre" with
// "de la" shows that the elision for code 0 does not step in here.
TEST_F(FrenchAgreement, CodeOutsideATableGivesABlank) {
  for (int code : {-1, 6, 100, -100}) {
    EXPECT_EQ(agree(language_french, "Lens", "la", "", code), " Lens") << code;
    EXPECT_EQ(agree(language_french, "Auxerre", "de la", "", code), " Auxerre") << code;
    EXPECT_EQ(agree(language_french, "Lens", "", "est qualifié"_cp1252, -1, code), "Lens ") << code;
    // The first code is a valid 3 here and the blank still appears, so it is the second one that
    // is checked.
    EXPECT_EQ(agree(language_french, "Lens", "", "jouera", 3, code), "Lens ") << code;
  }
  // A code outside the table is no error for the player to see; only an unknown key opens a box.
  EXPECT_TRUE(boxes().empty());
}

// These keys go by the beginning of the word. A leading article is taken off and merged with the
// preposition: "Le Havre" gives "match du Havre" for one key and "Au Havre" for another. It has to
// be followed by a blank, so "Lescure" and a bare "les" stay whole behind "à ". Names beginning
// with a capital "Stade", "Stadium" or "Parc" take "au ", whereas lower-case "stade" gets "à ".
TEST_F(FrenchAgreement, MatchAndStadiumLookAtTheWord) {
  const Case cases[] = {
      {"Amical", "match de", "", -1, -1, "match Amical"},
      {"amical international", "match de", "", -1, -1, "match amical international"},
      {"Coupe", "match de", "", -1, -1, "match de Coupe"},
      {"Le Havre", "match de", "", -1, -1, "match du Havre"},
      {"les Herbiers", "STAD", "", -1, -1, "aux Herbiers"},
      {"Les Herbiers", "à Stadium"_cp1252, "", -1, -1, "Aux Herbiers"},
      {"le Mans", "STAD", "", -1, -1, "au Mans"},
      {"Le Havre", "à Stadium"_cp1252, "", -1, -1, "Au Havre"},
      {"Stade Vélodrome"_cp1252, "STAD", "", -1, -1, "au Stade Vélodrome"_cp1252},
      {"Stadium Municipal", "STAD", "", -1, -1, "au Stadium Municipal"},
      {"Parc des Princes", "à Stadium"_cp1252, "", -1, -1, "au Parc des Princes"},
      {"Lescure", "STAD", "", -1, -1, "à Lescure"_cp1252},
      {"les", "STAD", "", -1, -1, "à les"_cp1252},
      {"stade Geoffroy-Guichard", "STAD", "", -1, -1, "à stade Geoffroy-Guichard"_cp1252},
      // The fused article is part of the result, so the post key still adds its text.
      {"les Herbiers", "STAD", "est", -1, 3, "aux Herbiers sont"},
  };
  expect_cases(cases);
}

// Code 3 selects the plural, which can change several words at once: "est qualifié" becomes "se
// sont qualifiés". A key is the form with which the caller names the whole row, not a text to be
// added unchanged. The key "s" adds nothing at all, not even the blank that a table key leaves for
// code -1.
TEST_F(FrenchAgreement, VerbsAgreeWithTheSecondCode) {
  const Case cases[] = {
      {"Lens", "", "est qualifié"_cp1252, -1, 0, "Lens s'est qualifié"_cp1252},
      {"Roma", "", "est qualifié"_cp1252, -1, 1, "Roma s'est qualifiée"_cp1252},
      {"Verts", "", "est qualifié"_cp1252, -1, 3, "Verts se sont qualifiés"_cp1252},
      {"Inter", "", "est qualifié"_cp1252, -1, 4, "Inter s'est qualifiée"_cp1252},
      {"Ajax", "", "est qualifié"_cp1252, -1, 5, "Ajax s'est qualifié"_cp1252},
      {"Roma", "", "y est parvenu", -1, 1, "Roma y est parvenue"},
      {"Verts", "", "y est parvenu", -1, 3, "Verts y sont parvenus"},
      {"Inter", "", "y est parvenu", -1, 4, "Inter y est parvenu"},
      {"Roma", "", "est relégué"_cp1252, -1, 1, "Roma est reléguée"_cp1252},
      {"Inter", "", "est relégué"_cp1252, -1, 4, "Inter est reléguée"_cp1252},
      {"Verts", "", "est relégué"_cp1252, -1, 3, "Verts sont relégués"_cp1252},
      {"Ajax", "", "est relégué"_cp1252, -1, 5, "Ajax est relégué"_cp1252},
      // The first code does not count for a verb.
      {"Lens", "", "a gagné"_cp1252, 3, 2, "Lens a gagné"_cp1252},
      {"Bleus", "", "a gagné"_cp1252, 0, 3, "Bleus ont gagné"_cp1252},
      {"Lens", "", "a", -1, 1, "Lens a"},
      {"Bleus", "", "a", -1, 3, "Bleus ont"},
      {"Bleus", "", "veut", -1, 3, "Bleus veulent"},
      {"Bleus", "", "revient", -1, 3, "Bleus reviennent"},
      {"Bleus", "", "l'emportera", -1, 3, "Bleus l'emporteront"},
      {"Lens", "", "l'emportera", -1, 4, "Lens l'emportera"},
      {"Bleus", "", "a décidé"_cp1252, -1, 3, "Bleus ont décidé"_cp1252},
      {"Bleus", "", "bénéficie"_cp1252, -1, 3, "Bleus bénéficient"_cp1252},
      {"Bleus", "", "évite"_cp1252, -1, 3, "Bleus évitent"_cp1252},
      {"Bleus", "", "n'a", -1, 3, "Bleus n'ont"},
      {"Bleus", "", "est indisponible", -1, 3, "Bleus sont indisponibles"},
      {"Lens", "", "est indisponible", -1, 0, "Lens est indisponible"},
      {"Bleus", "", "attendu", -1, 3, "Bleus attendus"},
      {"Bleus", "", "se qualifie", -1, 3, "Bleus se qualifient"},
      {"Bleus", "", "s'assure", -1, 3, "Bleus s'assurent"},
      {"Bleus", "", "souhaiterait", -1, 3, "Bleus souhaiteraient"},
      {"Lens", "", "s", -1, -1, "Lens"},
      {"Lens", "", "s", -1, 3, "Lens"},
  };
  expect_cases(cases);
  EXPECT_TRUE(boxes().empty());
}

// Each key handles its own side of the same word: with 3 and 3, "le" puts "les " in front and "a
// gagné" puts " ont gagné" behind. In the last call "s" adds nothing, so just the elision for code
// 0 is visible.
TEST_F(FrenchAgreement, PreAndPostKeyBothApply) {
  EXPECT_EQ(agree(language_french, "Verts", "le", "a gagné"_cp1252, 3, 3),
            "les Verts ont gagné"_cp1252);
  EXPECT_EQ(agree(language_french, "roma", "upper", "est qualifié"_cp1252, -1, 1),
            "Roma s'est qualifiée"_cp1252);
  EXPECT_EQ(agree(language_french, "Auxerre", "de la", "s", 0, 0), "d'Auxerre");
}

// An unknown key leaves its side empty without a blank, which sets it apart from a known key with
// a code outside its table.
TEST_F(FrenchAgreement, UnknownKeysAreReportedAndIgnored) {
  EXPECT_EQ(agree(language_french, "Lens", "the", "", 1, 1), "Lens");
  // The feminine form is a result for code 1, not a key; the key is "est qualifié".
  EXPECT_EQ(agree(language_french, "Lens", "", "est qualifiée"_cp1252, 1, 1), "Lens");
  // Keys compare case and all: "Upper" is not "upper".
  EXPECT_EQ(agree(language_french, "lens", "Upper", "S", 1, 1), "lens");
  // Three calls give four reports, because the third has an unknown key on both sides and the pre
  // key is reported first. The comparison also fixes the spacing around the colon, which differs
  // between the pre and post texts.
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{
                "Error: get_argument_string()....Unrecognised pre gender string ( French ): the",
                "Error: get_argument_string()....Unrecognised post gender string ( French ) : "
                "est qualifiée"_cp1252,
                "Error: get_argument_string()....Unrecognised pre gender string ( French ): Upper",
                "Error: get_argument_string()....Unrecognised post gender string ( French ) : S",
            }));
}

// "des" is a text that "de la" yields for code 3, not a key of its own.
TEST_F(FrenchAgreement, UnknownPreKeyStillLetsThePostKeyWork) {
  EXPECT_EQ(agree(language_french, "Bleus", "des", "jouera", 3, 3), "Bleus joueront");
  EXPECT_EQ(boxes().size(), 1u);
}

// The key has to travel as data. If it became the format of a printf-style call, %s and %n would
// reach for arguments that do not exist.
TEST_F(FrenchAgreement, KeyWithPercentSignIsReportedVerbatim) {
  agree(language_french, "Lens", "%s%n", "", -1, -1);
  // ASSERT ends the test here on a wrong count, since boxes()[0] on an empty list would be
  // undefined behaviour.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0],
            "Error: get_argument_string()....Unrecognised pre gender string ( French ): %s%n");
}

// The codes are valid, so it is the empty key that keeps the word bare. A null key counts as an
// empty one.
TEST_F(FrenchAgreement, EmptyKeysChangeNothing) {
  EXPECT_EQ(agree(language_french, "Lens", "", "", 1, 1), "Lens");
  EXPECT_EQ(agree(language_french, "Lens", nullptr, nullptr, 1, 1), "Lens");
  EXPECT_TRUE(boxes().empty());
}

// A plain TEST is enough, as no language is selected and no box is expected. Order beats position:
// in "à le X de le Y" the later "de le" is tried first and uses up the single replacement, so "à
// le" stays. The preposition must be a word of its own: the accented ô in "Rhôde" counts as a
// letter before "de", while the bracket in "(de le Havre)" does not. "le" needs a blank after it,
// which is why "de le" alone is unchanged.
TEST(FrenchContractions, ContractsOnePrepositionWithTheArticle) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"de le Havre", "du Havre"},
      {"match de Le Havre", "match du Havre"},
      {"à le Mans"_cp1252, "au Mans"},
      {"à Le Mans"_cp1252, "au Mans"},
      // Once per call: the first text in the order de le, de Le, à le, à Le, at its first place.
      {"de le X de le Y", "du X de le Y"},
      {"à le X de le Y"_cp1252, "à le X du Y"_cp1252},
      {"à Le X de Le Y à le Z"_cp1252, "à Le X du Y à le Z"_cp1252},
      // A match that is no preposition of its own is left alone, and the search goes on.
      {"au Stade Le Havre", "au Stade Le Havre"},
      {"Voilà le Mans"_cp1252, "Voilà le Mans"_cp1252},
      {"Rhôde le Mans"_cp1252, "Rhôde le Mans"_cp1252},
      {"Stade le X de le Y", "Stade le X du Y"},
      {"Stade Le X à le Y"_cp1252, "Stade Le X au Y"},
      {"(de le Havre)", "(du Havre)"},
      // Other articles, and "le" as part of a longer word, stay.
      {"de la Roma", "de la Roma"},
      {"de les Verts", "de les Verts"},
      {"de lens", "de lens"},
      {"de le", "de le"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The function edits the string in place, so each row works on a copy of its literal.
    std::string text = c.text;
    french_contractions(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// Contraction comes after the text and the word have been joined, since the pair to be fused may
// come half from each.
TEST_F(FrenchAgreement, ContractionRunsOverTheWholeResult) {
  // "à la" with a bare name gives "à ", which fuses with the word's own article.
  EXPECT_EQ(agree(language_french, "le Mans", "à la"_cp1252, "", 0), "au Mans");
  // Code 0 first yields "de Le Havre", and the contraction then takes in the capital article as
  // well.
  EXPECT_EQ(agree(language_french, "Le Havre", "de la", "", 0), "du Havre");
  // Without any key the word itself is still contracted.
  EXPECT_EQ(agree(language_french, "de le Mans", "", "", -1, -1), "du Mans");
  // Only French contracts.
  EXPECT_EQ(agree(language_italian, "de le Mans", "", "", -1, -1), "de le Mans");
}

}  // namespace
