#include "framework/language/scandinavian_positions.h"

#include <cstddef>

namespace {

// A base form as the game's texts write it, followed by its other forms. Some base forms carry
// the spelling or the form of those texts ("runtinerad", "spilleren"); the other forms are the
// ones a sentence needs.
template <size_t Forms>
struct Row {
  const char* forms[Forms];
};
using SwedishRow = Row<3>;
using NorwegianRow = Row<4>;

constexpr SwedishRow swedish_rows[] = {
    {"offensiv ytterback", "offensive ytterback", "den offensive ytterbacken"},
    {"offensiv mittfältare", "offensive mittfältare", "den offensive mittfältaren"},
    {"bollvinnare", "bollvinnare", "bollvinnaren"},
    {"mittback", "mittback", "mittbacken"},
    {"kreativ anfallare", "kreative anfallare", "den kreative anfallaren"},
    {"runtinerad försvarare", "rutinerade försvarare", "den rutinerade försvararen"},
    {"giftig anfallare", "giftige anfallare", "den giftige anfallaren"},
    {"back", "back", "backen"},
    {"defensiv mittfältare", "defensive mittfältare", "den defensive mittfältaren"},
    {"dynamisk anfallare", "dynamiske anfallare", "den dynamiske anfallaren"},
    {"dynamisk mittfältare", "dynamiske mittfältare", "den dynamiske mittfältaren"},
    {"spännande anfallare", "spännande anfallare", "den spännande anfallaren"},
    {"spännande ytterback", "spännande ytterback", "den spännande ytterbacken"},
    {"anfallare", "anfallare", "anfallaren"},
    {"målglad mittfältare", "målglade mittfältare", "den målglade mittfältaren"},
    {"ytterback", "ytterback", "ytterbacken"},
    {"målvakt", "målvakt", "målvakten"},
    {"målspruta", "målspruta", "målsprutan"},
    {"hårt arbetande mittfältare", "hårt arbetande mittfältare", "den hårt arbetande mittfältaren"},
    {"skarpskytt", "skarpskytt", "skarpskytten"},
    {"inspirerad mittfältare", "inspirerade mittfältare", "den inspirerade mittfältaren"},
    {"vänsterytter", "vänsterytter", "vänsteryttern"},
    {"mittfältare", "mittfältare", "mittfältaren"},
    {"snabb försvarare", "snabbe försvarare", "den snabbe försvararen"},
    {"snabb ytterback", "snabbe ytterback", "den snabbe ytterbacken"},
    {"kvick målgörare", "kvicke målgörare", "den kvicke målgöraren"},
    {"vass skarpskytt", "vasse skarpskytt", "den vasse skarpskytten"},
    {"snabb mittfältare", "snabbe mittfältare", "den snabbe mittfältaren"},
    {"spelare", "spelare", "spelaren"},
    {"spelfördelare", "spelfördelare", "spelfördelaren"},
    {"kraftfull anfallare", "kraftfulle anfallare", "den kraftfulle anfallaren"},
    {"enorm anfallare", "enorme anfallare", "den enorme anfallaren"},
    {"produktiv avslutare", "produktive avslutare", "den produktive avslutaren"},
    {"pålitlig mittfältare", "pålitlige mittfältare", "den pålitlige mittfältaren"},
    {"högerytter", "högerytter", "högeryttern"},
    {"gröngöling", "gröngöling", "gröngölingen"},
    {"skicklig anfallare", "skicklige anfallare", "den skicklige anfallaren"},
    {"libero", "libero", "liberon"},
    {"allt-i-allo spelare", "allt-i-allo spelare", "allt-i-allo spelaren"},
    {"veteran", "veteran", "veteranen"},
    {"ytter", "ytter", "yttern"},
};

constexpr NorwegianRow norwegian_rows[] = {
    {"offensive back", "offensiv back", "offensive backen", "den offensive backen"},
    {"offensiv midtbanespiller", "offensiv midtbanespiller", "offensive midtbanespilleren",
     "den offensive midtbanespilleren"},
    {"ballvinner", "ballvinner", "ballvinneren", "ballvinneren"},
    {"midtstopper", "midtstopper", "midtstopperen", "midtstopperen"},
    {"kreativ angriper", "kreativ angriper", "kreative angriperen", "den kreative angriperen"},
    {"dyktige forsvarer", "dyktig forsvarer", "dyktige forsvareren", "den dyktige forsvareren"},
    {"dødelig spiss", "dødelig spiss", "dødelige spissen", "den dødelige spissen"},
    {"forsvarsspiller", "forsvarsspiller", "forsvarsspilleren", "forsvarsspilleren"},
    {"defensiv midtbanespiller", "defensiv midtbanespiller", "defensive midtbanespilleren",
     "den defensive midtbanespilleren"},
    {"dynamiske angriper", "dynamisk angriper", "dynamiske angriperen", "den dynamiske angriperen"},
    {"dynamisk midtbanespiller", "dynamisk midtbanespiller", "dynamiske midtbanespilleren",
     "den dynamiske midtbanespilleren"},
    {"spennende spiss", "spennende spiss", "spennende spissen", "den spennende spissen"},
    {"spennende back", "spennende back", "spennende backen", "den spennende backen"},
    {"angriper", "spiss", "spissen", "spissen"},
    {"målfarlig midtbanespiller", "målfarlig midtbanespiller", "målfarlige midtbanespilleren",
     "den målfarlige midtbanespilleren"},
    {"back", "back", "backen", "backen"},
    {"keeper", "keeper", "keeperen", "keeperen"},
    {"målscorer", "målscorer", "målscoreren", "målscoreren"},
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
    {"hurtige målscorer", "hurtig målscorer", "hurtige målscoreren", "den hurtige målscoreren"},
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
    {"høyre ving", "høyre ving", "høyre vingen", "den høyre vingen"},
    {"fersking", "fersking", "ferskingen", "ferskingen"},
    {"dyktige angriper", "dyktig angriper", "dyktige angriperen", "den dyktige angriperen"},
    {"sweeper", "sweeper", "sweeperen", "sweeperen"},
    {"allsidige spilleren", "allsidig spiller", "allsidige spilleren", "den allsidige spilleren"},
    {"veteran", "veteran", "veteranen", "vetaranen"},
    {"ving", "ving", "vingen", "vingen"},
};

// A row with a missing form would hand the word a null text.
template <size_t N, size_t Forms>
constexpr bool every_form_given(const Row<Forms> (&rows)[N]) {
  for (const Row<Forms>& row : rows)
    for (const char* form : row.forms)
      if (!form) return false;
  return true;
}
static_assert(every_form_given(swedish_rows) && every_form_given(norwegian_rows));

// The first row whose base form is the word decides; form 0 would be the base form itself.
template <size_t N, size_t Forms>
void to_form(const Row<Forms> (&rows)[N], std::string& word, int form) {
  if (form < 1 || static_cast<size_t>(form) >= Forms) return;
  for (const Row<Forms>& row : rows) {
    if (word == row.forms[0]) {
      word = row.forms[form];
      return;
    }
  }
}

}  // namespace

void to_swedish_position(std::string& word, int form) {
  to_form(swedish_rows, word, form);
}

void to_norwegian_position(std::string& word, int form) {
  to_form(norwegian_rows, word, form);
}
