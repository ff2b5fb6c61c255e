/*
 * Takes a run from the command line to its exit code: hollinify_main parses the arguments, serves
 * help, restore and templates early, and otherwise locks and opens the database, picks the tool
 * folder and hands an AdjusterRun to adjust_database. That function runs the phases in a fixed
 * order on the database in memory, with later phases building on what earlier ones left.
 * AdjusterRun carries the start year, the shift and the warning count between them, and
 * SaveDecision says how the save is settled. The adjusted database reaches the disk only in save,
 * which replaces the tables and player_setup.cfg in one step.
 */
#include "dbtools/hollinify/driver.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/memory_reuse.h"
#include "base/program_folder.h"
#include "dbtools/common/console.h"
#include "dbtools/common/file_dialog.h"
#include "dbtools/common/run_lock.h"
#include "dbtools/common/save_step.h"
#include "dbtools/common/table_files.h"
#include "dbtools/hollinify/configuration.h"
#include "dbtools/hollinify/damaged_database.h"
#include "dbtools/hollinify/dry_run.h"
#include "dbtools/hollinify/file_formats.h"
#include "dbtools/hollinify/leagues.h"
#include "dbtools/hollinify/player_setup.h"
#include "dbtools/hollinify/prompts.h"
#include "dbtools/hollinify/renamings.h"
#include "dbtools/hollinify/repairs.h"
#include "dbtools/hollinify/restore.h"
#include "dbtools/hollinify/season.h"
#include "dbtools/hollinify/templates.h"

// This text repeats rules that are kept in code: the options of parse_command_line, and the exit
// codes of exit_code_of and hollinify_main. A change there needs one here.
const char* const usage_text =
    "usage: hollinify [--yes [--accept-loss] | --dry-run] [--no-backup] [DATABASE]\n"
    "       hollinify --write-templates FOLDER [DATABASE]\n"
    "       hollinify --restore BACKUP [--no-backup]\n"
    "Prepares a Matchgrid 01/02 database for a new start season: repairs it, applies the league\n"
    "files and renamings, moves it in time and fills in the players' club histories, then asks\n"
    "before it overwrites the database and adjusts player_setup.cfg beside it.\n"
    "\n"
    "  DATABASE  the database's index.dat, or its folder; asked for when not given (an empty\n"
    "            line or the end of input cancels)\n"
    "  --yes     save without asking (for scripts); otherwise the question takes y, yes or ok\n"
    "            to save and n, no, cancel, an empty line or the end of input to stop\n"
    "  --dry-run run every phase and show what a save would change (per table, the records\n"
    "            added, changed and dropped; the clubs moved; the years; the repairs; the\n"
    "            lines of player_setup.cfg), then stop without writing anything\n"
    "  --write-templates FOLDER\n"
    "            write a commented hollinify.cfg and a renamings.txt that names every league\n"
    "            of the database as it is into FOLDER, then stop; refused when either is there\n"
    "  --accept-loss\n"
    "            with --yes, save a database that did not load whole (a table file missing\n"
    "            or short, an index that describes no table) without what is missing; --yes\n"
    "            alone refuses such a database, and without --yes a second question asks\n"
    "  --no-backup  replace the old files without keeping them (for scripts)\n"
    "  --restore BACKUP  put back the files of a backup folder, DATABASE/backups/NAME, in one\n"
    "            step as a save; the files it replaces are kept in a new backup\n"
    "  --help    show this text\n"
    "\n"
    "Writing:\n"
    "  The database and player_setup.cfg are written through temporary files beside them and\n"
    "  renamed into place once all are written, so a failed save changes nothing; a save cut\n"
    "  short among its renames is completed by the next run of hollinify or leaguediff.\n"
    "  Before a save replaces anything, the old files are kept in DATABASE/backups/DATE_TIME,\n"
    "  named in the last line; --restore puts such a folder back.\n"
    "  .database.lock    in the database folder while a run works on it: a second run at\n"
    "                    the same time is refused\n"
    "\n"
    "Settings:\n"
    "  NO_COLOR  when set and not empty, no colours (they show only on a terminal anyway)\n"
    "\n"
    "Exit codes:\n"
    "  0  the database was saved or restored, the run was cancelled and nothing written, a\n"
    "     dry run showed what a save would change, or the templates were written\n"
    "  1  a bad argument, no database, a database in use by another run, league errors, a\n"
    "     database that did not load whole under --yes without --accept-loss, a save or\n"
    "     restore that failed, or templates refused or not written\n"
    "\n";

namespace {

using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;

// Leaves the colour at grey, so the outcome a phase prints after its label does not come out
// white.
void print_label(const char* text) {
  set_colour(colour_white, colour_black);
  std::fputs(text, stdout);
  set_colour(colour_grey, colour_black);
}

void print_text(const char* text) {
  set_colour(colour_grey, colour_black);
  std::fputs(text, stdout);
}

void print_failure(const char* text) {
  set_colour(colour_red, colour_black);
  std::fputs(text, stdout);
  set_colour(colour_grey, colour_black);
}

// The checks that must pass before anything changes on disk: the previous positions, the
// renamings and euro.cfg. Returns the error text of the first that fails.
std::string run_checks(AdjusterRun& run) {
  print_label("Last positions: ");
  std::string errors = check_previous_positions(run.database);
  if (!errors.empty()) {
    print_failure("Failed\n");
    return errors;
  }
  print_text("OK\n");
  print_label("Applying renamings: ");
  // When the folder holds no such file in any spelling, the plain path is passed on, and
  // apply_renamings decides what a missing file means.
  const std::filesystem::path renamings =
      file_in_folder(run.tool_folder, "renamings.txt").value_or(run.tool_folder / "renamings.txt");
  errors = apply_renamings(run.database, renamings);
  if (!errors.empty()) {
    print_failure("Failed\n");
    return errors;
  }
  print_text("OK\n");
  // Comes after the renamings, so the names in euro.cfg are looked up in the database as
  // apply_renamings left it. It prints its own label and outcome, which is why neither is printed
  // here.
  return check_euro_cfg(run.database);
}

// The last line of a run that wrote nothing.
RunOutcome nothing_written(const AdjusterRun& run, RunOutcome outcome) {
  // The outcome is handed straight back, so an early exit can print this line and return in one
  // statement.
  std::printf("Nothing written: the database in %s is as it was\n", run.database->folder.c_str());
  return outcome;
}

// Writes player_setup.cfg and the database: the new player_setup.cfg replaces the old one in the
// same step as the tables, so the two never disagree about the seasons.
RunOutcome save(AdjusterRun& run, bool keep_backup) {
  const char* folder = run.database->folder.c_str();
  // Owns the prepared player_setup.cfg until save returns. The options below hold only a raw
  // pointer to it, so it must outlive the call of database_save.
  std::unique_ptr<AtomicFile> setup;
  // The seasons the database held before the shift are the ones player_setup.cfg names.
  const PlayerSetupStep step = prepare_player_setup(run.database->folder, run.start_year,
                                                    run.start_year - run.shift, &setup);
  print_label("Writing database: ");
  std::fflush(stdout);
  if (step == PlayerSetupStep::failed) {
    print_failure("Failed\n");
    return nothing_written(run, RunOutcome::failed);
  }
  SaveOptions options;
  // Without a prepared file the pointer is null and must not enter the list; the save then
  // replaces the tables alone, and the closing line leaves player_setup.cfg out.
  if (setup) options.also_replaced.push_back(setup.get());
  options.keep_backup = keep_backup;
  // The options carry results back as well: unfinished and backup are read from them after the
  // call, so the same object has to be passed and kept.
  if (!database_save(run.database, options)) {
    print_failure("Failed\n");
    if (options.unfinished) {
      // player_setup.cfg belongs to the same step: the next open puts it in place with the rest.
      std::printf(
          "Database in %s partly saved: the next run of hollinify or leaguediff on it "
          "completes the save\n",
          folder);
    } else {
      if (setup) emit_error("%s is left as it was\n", setup->target().string().c_str());
      std::printf("Database in %s not saved\n", folder);
    }
    return RunOutcome::failed;
  }
  // Both formats take the folder as their one argument. The line is left open here, because the
  // backup folder may still be added before the line feed.
  std::printf(setup ? "Database saved in %s, with its player_setup.cfg" : "Database saved in %s",
              folder);
  if (!options.backup.empty())
    std::printf("; the old files are in %s", options.backup.string().c_str());
  std::printf("\n");
  return RunOutcome::saved;
}

// A yes here is not the last word for a database that did not load whole: losses_accepted follows
// with a question of its own.
bool confirmed(const SaveDecision& decision) {
  if (decision.yes) return true;
  return ask_ok_cancel(decision.answers, decision.questions, "Overwrite?",
                       "Choose OK to save (overwrite) database,\n"
                       "choose CANCEL to exit without saving");
}

// The path of the database: the argument, else what the prompt answers (nullopt on Cancel).
std::optional<std::string> database_path(const CommandLine& command) {
  if (command.path) return command.path;
  char* chosen = open_file_dialog("Select MG0102 database", "Database indices", "index.dat",
                                  FileDialogStyle::explorer);
  if (chosen == nullptr) return std::nullopt;
  // The dialog's string is copied before it is released; it has to go back through std::free, not
  // delete.
  std::string path = chosen;
  std::free(chosen);
  return path;
}

}  // namespace

// Goes through the arguments once and never stops at a mistake: a later error replaces an earlier
// one, so the caller must test error before it uses the other fields. After "--" every argument
// counts as a path, so "-- --yes" names a database called "--yes".
CommandLine parse_command_line(int count, const char* const* arguments) {
  CommandLine command;
  bool options_ended = false;
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument == "--yes") {
      command.yes = true;
    } else if (!options_ended && argument == "--dry-run") {
      command.dry_run = true;
    } else if (!options_ended && argument == "--write-templates") {
      // An option after it is no folder: "--write-templates --help" makes no folder "--help".
      const bool has_folder = i + 1 < count && arguments[i + 1][0] != '-';
      // The increment consumes the folder, so the loop does not meet it again and take it for the
      // database.
      if (has_folder) command.templates_folder = arguments[++i];
      if (!has_folder)
        command.error = "--write-templates needs a FOLDER (./-name for one that starts with -)";
    } else if (!options_ended && argument == accept_loss_switch) {
      command.accept_loss = true;
    } else if (!options_ended && argument == "--no-backup") {
      command.no_backup = true;
    } else if (!options_ended && argument == "--restore") {
      // An option after it is no folder: "--restore --help" restores nothing called "--help".
      if (i + 1 < count && arguments[i + 1][0] != '-')
        command.restore = arguments[++i];
      else
        command.error = "--restore needs the backup folder to put back";
    } else if (!options_ended && (argument == "--help" || argument == "-h")) {
      command.help = true;
    } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
      command.error = "unknown option '" + argument + "'";
    } else if (command.path) {
      command.error = "more than one database given";
    } else {
      // A lone "-" also ends up here, because the test for unknown options asks for more than one
      // character.
      command.path = argument;
    }
  }
  // Tested after the loop so that the order of the options does not matter: "--yes
  // --write-templates F" is refused just like "--write-templates F --yes".
  if (command.templates_folder && (command.dry_run || command.yes)) {
    command.error = "--write-templates writes no database: it goes without --yes and --dry-run";
  }
  return command;
}

void configure(AdjusterRun& run) {
  const Configuration configuration = read_configuration(run.tool_folder);
  print_label("Configuration: ");
  // Set before the file is known to exist: a missing hollinify.cfg does not stop the run, which
  // goes on with 2010 and no nation words.
  run.start_year = default_start_year;
  run.configuration_found = configuration.found;
  run.nation_words = configuration.nation_words;
  if (!configuration.found) {
    set_colour(colour_red, colour_black);
    std::printf("hollinify.cfg not found in %s\n", run.tool_folder.string().c_str());
    set_colour(colour_grey, colour_black);
    return;
  }
  const int32_t year_read = configuration.start_year.value_or(default_start_year);
  std::printf("OK (start year set to %i)\n", year_read);
  if (!configuration.start_year) {
    emit_warning("hollinify.cfg does not begin with a start year; %i is used\n",
                 default_start_year);
  }
  // A year of 1999 in the file becomes 2010 here, differs from the year read and brings the
  // warning below. When the number is missing, year_read is already the default, which lies in
  // range, so only the warning above appears.
  run.start_year = usable_start_year(year_read);
  if (run.start_year != year_read) {
    emit_warning("The start year must lie between 2001 and 2100; %i is used\n", run.start_year);
  }
}

// The consistency repairs, with the warnings they print counted in the run.
void repair_counted(AdjusterRun& run) {
  // warnings_emitted is a running count, so only the difference belongs to this repair: 3 before
  // and 5 after add 2. The sum is added to because the repairs run twice in one run.
  const long warnings = warnings_emitted();
  repair_consistency(run.database);
  run.repair_warnings += warnings_emitted() - warnings;
}

// Each way out before the save goes through nothing_written, so the last line tells the user that
// the files are untouched. The order of the phases is part of the result: the checks see the clubs
// where the league files put them, and the second repair sees the outcome of the histories and
// player slots.
RunOutcome adjust_database(AdjusterRun& run, const SaveDecision& decision) {
  Database* database = run.database;
  if (stop_for_losses(database->load_report, decision)) {
    return nothing_written(run, RunOutcome::stopped);
  }
  // Must be taken before the first repair, or the repairs would be missing from the changes a dry
  // run shows. Other runs do without the copy and keep an empty one.
  const LoadedTables loaded = decision.dry_run ? copy_loaded_tables(database) : LoadedTables{};
  print_label("Sorting indices: ");
  repair_counted(run);
  print_text("OK\n");

  apply_league_files(run);
  const std::string errors = run_checks(run);
  if (!errors.empty()) {
    show_message_box(stderr, "League errors", errors);
    return nothing_written(run, RunOutcome::stopped);
  }

  print_label("Moving Australia to Asia: ");
  move_australia(database);
  print_text("OK\n");

  char label[64];
  std::snprintf(label, sizeof label, "Adjusting data for start in %i: ", run.start_year);
  print_label(label);
  // The save and the dry run take run.shift off the start year to find the season the database
  // held before, so both must come after this: a start in 2010 with a shift of 9 gives 2001.
  shift_season(run);

  print_label("Filling in player histories: ");
  fill_histories(run);
  change_staff_codes(database);
  fill_player_slots(database);
  print_text("OK\n");

  print_label("Sorting indices: ");
  // Once is enough: a repaired database is its own repair, so a second run would change nothing.
  repair_counted(run);
  print_text("OK\n");

  // Leaves before either question is asked, so a dry run needs no answers, even when the database
  // did not load whole.
  if (decision.dry_run) {
    print_dry_run(run, loaded);
    return nothing_written(run, RunOutcome::previewed);
  }
  std::fflush(stdout);
  if (!confirmed(decision)) return nothing_written(run, RunOutcome::cancelled);
  // With --yes this lets a damaged database through without looking at accept_loss. That holds
  // only because stop_for_losses, at the top, has already ended a run that had --yes alone.
  if (!losses_accepted(database->load_report, decision)) {
    return nothing_written(run, RunOutcome::cancelled);
  }
  return save(run, decision.keep_backup);
}

// The outcomes that count as success are listed and the rest give 1, so a new RunOutcome is a
// failure for scripts until it is added here.
int exit_code_of(RunOutcome outcome) {
  return outcome == RunOutcome::saved || outcome == RunOutcome::cancelled ||
                 outcome == RunOutcome::previewed
             ? 0
             : 1;
}

int hollinify_main(int argc, char** argv) {
  keep_freed_memory_for_reuse();
  set_temporary_owner("hollinify");
  const CommandLine command = parse_command_line(argc - 1, argv + 1);
  const std::string help = std::string(usage_text) + file_formats_help;
  const int answered =
      answer_command_line("hollinify", command.help, command.error.c_str(),
                          "hollinify [--yes [--accept-loss] | --dry-run] [--no-backup] "
                          "[--write-templates FOLDER | --restore BACKUP] [DATABASE]",
                          help.c_str());
  // A negative answer means that the command line asks for a normal run; anything else is already
  // the exit code, for help or for a bad argument.
  if (answered >= 0) return answered;
  // Refused before the database is asked for and read.
  if (command.templates_folder && templates_refused(*command.templates_folder)) return 1;
  if (command.restore) return restore_backup(*command.restore, !command.no_backup);
  const std::optional<std::string> path = database_path(command);
  // Cancelling the prompt is the user's choice and not a failure, hence 0.
  if (!path) return 0;

  // Taken before database_open, so that the tables are neither read nor replaced while another run
  // works on them. It stays in a local of this function to cover the save as well.
  const auto lock =
      lock_for_run(database_folder_of(*path), database_lock_name, "database", "hollinify");
  if (!lock) return 1;
  print_label("Reading database: ");
  // The handle closes the database on every return below. AdjusterRun only borrows the pointer and
  // is declared later, so it is gone before the database is closed.
  DatabaseHandle database(database_open(path->c_str()), database_close);
  if (database->entries->count == 0) {
    // Without an index there is nothing to adjust, and nothing must be written in its place.
    set_colour(colour_red, colour_black);
    std::printf("No database found in %s\n", database->folder.c_str());
    set_colour(colour_grey, colour_black);
    return 1;
  }
  // The templates need the loaded database but no phase, so this branch leaves before the
  // temporaries are removed and the tool folder is chosen.
  if (command.templates_folder) {
    return write_templates(database.get(), *command.templates_folder) ? 0 : 1;
  }
  // What an interrupted save of an earlier run left beside the tables; a dry run writes nothing,
  // and removes nothing either.
  if (!command.dry_run) remove_stale_temporaries(database->folder);
  AdjusterRun run;
  run.database = database.get();
  std::error_code error;
  // The form with an error code does not throw; when the current folder cannot be told it gives an
  // empty path.
  run.tool_folder = choose_tool_folder(std::filesystem::current_path(error),
                                       program_folder(argc > 0 ? argv[0] : nullptr));
  // The league files are read whole: never while leaguediff replaces them, nor half replaced.
  const auto league_lock =
      lock_for_run(run.tool_folder, league_files_lock_name, "league files", "hollinify");
  std::string completed;
  // The lock is tested first, so an interrupted save of the league files is completed only while
  // this run holds the folder.
  if (!league_lock || !open_after_interrupted_save(run.tool_folder, "league files", &completed))
    return 1;
  std::fputs(completed.c_str(), stdout);
  configure(run);
  // The values go into SaveDecision by position, in the order of its fields. Several are bools, so
  // a swapped pair would still compile. The last is turned round, since the command line says
  // no_backup and the decision says keep_backup.
  const RunOutcome outcome =
      adjust_database(run, SaveDecision{command.yes, stdin, stdout, command.dry_run,
                                        command.accept_loss, !command.no_backup});
  std::fflush(stdout);
  return exit_code_of(outcome);
}
