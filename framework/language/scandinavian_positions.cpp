/*
 * Changes a Swedish or Norwegian position word into the form that its place in a sentence asks
 * for, by looking it up in a fixed table instead of applying grammar rules. Each language has its
 * own table, in which a row starts with the base form and continues with the inflected ones. The
 * two public functions differ only in the table they hand to to_form, which searches it and
 * overwrites the caller's string. The tables are constant and nothing is remembered between calls.
 * The search compares exact bytes, so the word must arrive in the encoding of the table's literals
 * and in its base form.
 */
#include "framework/language/scandinavian_positions.h"

#include <cstddef>

#include "base/windows_1252_literal.h"

namespace {

// A base form as the game's texts write it, followed by its other forms. Some base forms carry
// the spelling or the form of those texts ("runtinerad", "spilleren"); the other forms are the
// ones a sentence needs.
template <size_t Forms>
struct Row {
  // Every form must be given: a row that misses one does not compile, rather than handing the
  // word a null text.
  template <typename... Texts>
  constexpr Row(Texts... texts) : forms{texts...} {
    // Counts the arguments of the constructor. Without this check, forms{texts...} would accept a
    // short row and fill the rest with null pointers, and assigning one of those to a std::string
    // is undefined.
    static_assert(sizeof...(Texts) == Forms, "a row gives every form");
  }

  // Index 0 is the key that to_form compares; the higher indexes are the form numbers callers
  // pass. The order of the texts in a row is therefore part of the interface.
  const char* forms[Forms];
};
using SwedishRow = Row<3>;
using NorwegianRow = Row<4>;

// The columns are base, form 1 and form 2. With an adjective, the adjective changes in form 1 and
// form 2 adds "den" and the noun's ending: "snabb ytterback", "snabbe ytterback", "den snabbe
// ytterbacken". A bare noun keeps its base in form 1 and takes only the ending in form 2: "back",
// "back", "backen". A word that does not change must still be written out, since every column is
// required.
constexpr SwedishRow swedish_rows[] = {
    {"offensiv ytterback", "offensive ytterback", "den offensive ytterbacken"},
    {"offensiv mittfältare"_cp1252, "offensive mittfältare"_cp1252,
     "den offensive mittfältaren"_cp1252},
    {"bollvinnare", "bollvinnare", "bollvinnaren"},
    {"mittback", "mittback", "mittbacken"},
    {"kreativ anfallare", "kreative anfallare", "den kreative anfallaren"},
    {"runtinerad försvarare"_cp1252, "rutinerade försvarare"_cp1252,
     "den rutinerade försvararen"_cp1252},
    {"giftig anfallare", "giftige anfallare", "den giftige anfallaren"},
    {"back", "back", "backen"},
    {"defensiv mittfältare"_cp1252, "defensive mittfältare"_cp1252,
     "den defensive mittfältaren"_cp1252},
    {"dynamisk anfallare", "dynamiske anfallare", "den dynamiske anfallaren"},
    {"dynamisk mittfältare"_cp1252, "dynamiske mittfältare"_cp1252,
     "den dynamiske mittfältaren"_cp1252},
    {"spännande anfallare"_cp1252, "spännande anfallare"_cp1252, "den spännande anfallaren"_cp1252},
    {"spännande ytterback"_cp1252, "spännande ytterback"_cp1252,
     "den spännande ytterbacken"_cp1252},
    {"anfallare", "anfallare", "anfallaren"},
    {"målglad mittfältare"_cp1252, "målglade mittfältare"_cp1252,
     "den målglade mittfältaren"_cp1252},
    {"ytterback", "ytterback", "ytterbacken"},
    {"målvakt"_cp1252, "målvakt"_cp1252, "målvakten"_cp1252},
    {"målspruta"_cp1252, "målspruta"_cp1252, "målsprutan"_cp1252},
    {"hårt arbetande mittfältare"_cp1252, "hårt arbetande mittfältare"_cp1252,
     "den hårt arbetande mittfältaren"_cp1252},
    {"skarpskytt", "skarpskytt", "skarpskytten"},
    {"inspirerad mittfältare"_cp1252, "inspirerade mittfältare"_cp1252,
     "den inspirerade mittfältaren"_cp1252},
    {"vänsterytter"_cp1252, "vänsterytter"_cp1252, "vänsteryttern"_cp1252},
    {"mittfältare"_cp1252, "mittfältare"_cp1252, "mittfältaren"_cp1252},
    {"snabb försvarare"_cp1252, "snabbe försvarare"_cp1252, "den snabbe försvararen"_cp1252},
    {"snabb ytterback", "snabbe ytterback", "den snabbe ytterbacken"},
    {"kvick målgörare"_cp1252, "kvicke målgörare"_cp1252, "den kvicke målgöraren"_cp1252},
    {"vass skarpskytt", "vasse skarpskytt", "den vasse skarpskytten"},
    {"snabb mittfältare"_cp1252, "snabbe mittfältare"_cp1252, "den snabbe mittfältaren"_cp1252},
    {"spelare", "spelare", "spelaren"},
    {"spelfördelare"_cp1252, "spelfördelare"_cp1252, "spelfördelaren"_cp1252},
    {"kraftfull anfallare", "kraftfulle anfallare", "den kraftfulle anfallaren"},
    {"enorm anfallare", "enorme anfallare", "den enorme anfallaren"},
    {"produktiv avslutare", "produktive avslutare", "den produktive avslutaren"},
    {"pålitlig mittfältare"_cp1252, "pålitlige mittfältare"_cp1252,
     "den pålitlige mittfältaren"_cp1252},
    {"högerytter"_cp1252, "högerytter"_cp1252, "högeryttern"_cp1252},
    {"gröngöling"_cp1252, "gröngöling"_cp1252, "gröngölingen"_cp1252},
    {"skicklig anfallare", "skicklige anfallare", "den skicklige anfallaren"},
    {"libero", "libero", "liberon"},
    {"allt-i-allo spelare", "allt-i-allo spelare", "allt-i-allo spelaren"},
    {"veteran", "veteran", "veteranen"},
    {"ytter", "ytter", "yttern"},
};

// The columns are base, form 1, form 2 and form 3. Form 1 needs a column of its own because it is
// not always the base: "offensive back" becomes "offensiv back", and "angriper" becomes another
// word, "spiss". Forms 2 and 3 differ when an adjective is present, where form 3 puts "den" in
// front; for a bare noun such as "keeper" both are "keeperen".
constexpr NorwegianRow norwegian_rows[] = {
    {"offensive back", "offensiv back", "offensive backen", "den offensive backen"},
    {"offensiv midtbanespiller", "offensiv midtbanespiller", "offensive midtbanespilleren",
     "den offensive midtbanespilleren"},
    {"ballvinner", "ballvinner", "ballvinneren", "ballvinneren"},
    {"midtstopper", "midtstopper", "midtstopperen", "midtstopperen"},
    {"kreativ angriper", "kreativ angriper", "kreative angriperen", "den kreative angriperen"},
    {"dyktige forsvarer", "dyktig forsvarer", "dyktige forsvareren", "den dyktige forsvareren"},
    {"dødelig spiss"_cp1252, "dødelig spiss"_cp1252, "dødelige spissen"_cp1252,
     "den dødelige spissen"_cp1252},
    {"forsvarsspiller", "forsvarsspiller", "forsvarsspilleren", "forsvarsspilleren"},
    {"defensiv midtbanespiller", "defensiv midtbanespiller", "defensive midtbanespilleren",
     "den defensive midtbanespilleren"},
    {"dynamiske angriper", "dynamisk angriper", "dynamiske angriperen", "den dynamiske angriperen"},
    {"dynamisk midtbanespiller", "dynamisk midtbanespiller", "dynamiske midtbanespilleren",
     "den dynamiske midtbanespilleren"},
    {"spennende spiss", "spennende spiss", "spennende spissen", "den spennende spissen"},
    {"spennende back", "spennende back", "spennende backen", "den spennende backen"},
    {"angriper", "spiss", "spissen", "spissen"},
    {"målfarlig midtbanespiller"_cp1252, "målfarlig midtbanespiller"_cp1252,
     "målfarlige midtbanespilleren"_cp1252, "den målfarlige midtbanespilleren"_cp1252},
    {"back", "back", "backen", "backen"},
    {"keeper", "keeper", "keeperen", "keeperen"},
    {"målscorer"_cp1252, "målscorer"_cp1252, "målscoreren"_cp1252, "målscoreren"_cp1252},
    {"hardtarbeidende midtbanespiller", "hardtarbeidende midtbanespiller",
     "hardtarbeidende midtbanespilleren", "den hardtarbeidende midtbanespilleren"},
    {"avslutter", "avslutter", "avslutteren", "avslutteren"},
    {"inspirerende midtbanespiller", "inspirerende midtbanespiller",
     "inspirerende midtbanespilleren", "den inspirerende midtbanespilleren"},
    {"venstre ving", "venstre ving", "venstre vingen", "den venstre vingen"},
    {"midtbanespiller", "midtbanespiller", "midtbanespilleren", "midtbanespilleren"},
    {"rask forsvarsspiller", "rask forsvarsspiller", "raske forsvarsspilleren",
     "den raske forsvarsspilleren"},
    {"rask back", "rask back", "raske backen", "den raske backen"},
    {"hurtige målscorer"_cp1252, "hurtig målscorer"_cp1252, "hurtige målscoreren"_cp1252,
     "den hurtige målscoreren"_cp1252},
    {"hurtige avslutter", "hurtig avslutter", "hurtige avslutteren", "den hurtige avslutteren"},
    {"rask midtbanespiller", "rask midtbanespiller", "raske midtbanespilleren",
     "den raske midtbanespilleren"},
    {"spilleren", "spiller", "spilleren", "spilleren"},
    {"playmaker", "playmaker", "playmakeren", "playmakeren"},
    {"kraftig spiss", "kraftig spiss", "kraftige spissen", "den kraftige spissen"},
    {"kraftesenter", "kraftsenter", "kraftsenteret", "kraftsenteret"},
    {"produktive spiss", "produktiv spiss", "produktive spissen", "den produktive spissen"},
    {"trofast midtbanespiller", "trofast midtbanespiller", "trofaste midtbanespilleren",
     "den trofaste midtbanespilleren"},
    {"høyre ving"_cp1252, "høyre ving"_cp1252, "høyre vingen"_cp1252, "den høyre vingen"_cp1252},
    {"fersking", "fersking", "ferskingen", "ferskingen"},
    {"dyktige angriper", "dyktig angriper", "dyktige angriperen", "den dyktige angriperen"},
    {"sweeper", "sweeper", "sweeperen", "sweeperen"},
    {"allsidige spilleren", "allsidig spiller", "allsidige spilleren", "den allsidige spilleren"},
    {"veteran", "veteran", "veteranen", "vetaranen"},
    {"ving", "ving", "vingen", "vingen"},
};

// The first row whose base form is the word decides; form 0 would be the base form itself.
template <size_t N, size_t Forms>
void to_form(const Row<Forms> (&rows)[N], std::string& word, int form) {
  // Forms is deduced from the table, so the accepted range follows the row type: 1 to 2 for
  // Swedish, 1 to 3 for Norwegian. Testing for values below 1 first keeps a negative form from
  // turning into a huge size_t in the second comparison.
  if (form < 1 || static_cast<size_t>(form) >= Forms) return;
  for (const Row<Forms>& row : rows) {
    // The comparison is exact, including case, blanks and accents, and looks at the base column
    // alone. A word that is already inflected is normally not found and stays as it is: "angriper"
    // turned into "spiss" by form 1 can no longer be brought to "spissen" by form 2. Convert from
    // the base form, and once.
    if (word == row.forms[0]) {
      // This copies the table's text into the caller's string, so the caller's word does not
      // depend on the table afterwards.
      word = row.forms[form];
      // Stopping here keeps the new word from being compared with the later rows and changed a
      // second time. It also means that a duplicate base form further down has no effect.
      return;
    }
  }
}

}  // namespace

// Form 1 turns "giftig anfallare" into "giftige anfallare", and form 2 turns it into "den giftige
// anfallaren". Form 3 exists for Norwegian only and leaves a Swedish word unchanged.
void to_swedish_position(std::string& word, int form) {
  to_form(swedish_rows, word, form);
}

// Form numbers do not carry over from Swedish: the definite with "den" is form 3 here and form 2
// there. "rask back" gives "rask back", "raske backen" and "den raske backen" for forms 1 to 3.
void to_norwegian_position(std::string& word, int form) {
  to_form(norwegian_rows, word, form);
}
