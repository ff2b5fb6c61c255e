/*
 * Two gates around a load that may have lost records: the first prints the summary and ends a
 * --yes run that did not accept the loss, the second stands just before the save and warns or
 * asks. Both let a whole database through without printing.
 */
#include "dbtools/hollinify/damaged_database.h"

#include <cstdio>
#include <string>

#include "dbtools/common/console.h"
#include "dbtools/hollinify/prompts.h"

bool stop_for_losses(const LoadReport& report, const SaveDecision& decision) {
  if (report.whole()) return false;
  set_colour(colour_red, colour_black);
  std::fputs(load_summary(report).c_str(), stdout);
  set_colour(colour_grey, colour_black);
  // Without --yes the run goes on, since losses_accepted puts the question later; with it,
  // accept_loss must have been given.
  if (!decision.yes || decision.accept_loss) return false;
  std::fflush(stdout);
  emit_error(
      "--yes alone does not save a database that did not load whole: give %s as well to save "
      "it without what is missing\n",
      accept_loss_switch);
  return true;
}

bool losses_accepted(const LoadReport& report, const SaveDecision& decision) {
  if (report.whole()) return true;
  if (decision.yes) {
    emit_warning("Saving a database that did not load whole, as %s allows\n", accept_loss_switch);
    return true;
  }
  const std::string text = "The database did not load whole. Saving it drops\n" +
                           dropped_by_save(report) +
                           "and every link to what is dropped.\n"
                           "Choose OK to save it all the same,\n"
                           "choose CANCEL to exit without saving";
  return ask_ok_cancel(decision.answers, decision.questions, "Save a damaged database?",
                       text.c_str());
}
