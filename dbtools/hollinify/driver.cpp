#include "dbtools/hollinify/driver.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "dbtools/common/console.h"
#include "dbtools/common/file_dialog.h"
#include "dbtools/common/table_files.h"
#include "dbtools/hollinify/configuration.h"
#include "dbtools/hollinify/leagues.h"
#include "dbtools/hollinify/player_setup.h"
#include "dbtools/hollinify/prompts.h"
#include "dbtools/hollinify/renamings.h"
#include "dbtools/hollinify/repairs.h"
#include "dbtools/hollinify/season.h"

const char* const usage_text =
    "usage: hollinify [--yes] [DATABASE]\n"
    "Prepares a Matchgrid 01/02 database for a new start season: repairs it, applies the league\n"
    "files and renamings, moves it in time and fills in the players' club histories, then asks\n"
    "before it overwrites the database and adjusts player_setup.cfg beside it.\n"
    "  DATABASE  the database's index.dat, or its folder; asked for when not given\n"
    "  --yes     save without asking (for scripts)\n"
    "  --help    show this text\n"
    "hollinify.cfg, renamings.txt and the nations' .league files are read from the current\n"
    "folder when it holds hollinify.cfg, else from the folder of the hollinify program when that\n"
    "holds one, else from the current folder. euro.cfg and player_setup.cfg are those of the\n"
    "database folder. The exit code is always 0.\n";

namespace {

using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;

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
  const std::filesystem::path renamings =
      file_in_folder(run.tool_folder, "renamings.txt").value_or(run.tool_folder / "renamings.txt");
  errors = apply_renamings(run.database, renamings);
  if (!errors.empty()) {
    print_failure("Failed\n");
    return errors;
  }
  print_text("OK\n");
  return check_euro_cfg(run.database);
}

// Writes player_setup.cfg and the database. The new player_setup.cfg replaces the old one only
// once the database is saved, so the two never disagree about the seasons.
void save(AdjusterRun& run) {
  std::unique_ptr<AtomicFile> setup;
  // The seasons the database held before the shift are the ones player_setup.cfg names.
  const PlayerSetupStep step = prepare_player_setup(run.database->folder, run.start_year,
                                                    run.start_year - run.shift, &setup);
  print_label("Writing database: ");
  std::fflush(stdout);
  if (step == PlayerSetupStep::failed) {
    print_failure("Failed\n");
    emit_error("Nothing is saved; the database and player_setup.cfg are left as they were\n");
    return;
  }
  if (!database_save(run.database)) {
    print_failure("Failed\n");
    if (setup) emit_error("%s is left as it was\n", setup->target().string().c_str());
    return;
  }
  if (setup && !setup->install()) {
    emit_error("Cannot replace %s: the database is saved, but this file keeps its old seasons\n",
               setup->target().string().c_str());
  }
}

bool confirmed(const SaveDecision& decision) {
  if (decision.yes) return true;
  return ask_ok_cancel(decision.answers, decision.questions, "Overwrite?",
                       "Choose OK to save (overwrite) database,\n"
                       "choose CANCEL to exit without saving");
}

// The path of the database: the argument, else what the prompt answers (nullopt on Cancel).
std::optional<std::string> database_path(const CommandLine& command) {
  if (command.path) return command.path;
  char* chosen = open_file_dialog("Select MG0102 database", "Database indices", "index.dat");
  if (chosen == nullptr) return std::nullopt;
  std::string path = chosen;
  std::free(chosen);
  return path;
}

}  // namespace

CommandLine parse_command_line(int count, const char* const* arguments) {
  CommandLine command;
  bool options_ended = false;
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument == "--yes") {
      command.yes = true;
    } else if (!options_ended && (argument == "--help" || argument == "-h")) {
      command.help = true;
    } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
      command.error = "unknown option '" + argument + "'";
    } else if (command.path) {
      command.error = "more than one database given";
    } else {
      command.path = argument;
    }
  }
  return command;
}

void configure(AdjusterRun& run) {
  const Configuration configuration = read_configuration(run.tool_folder);
  print_label("Configuration: ");
  run.start_year = default_start_year;
  run.configuration_found = configuration.found;
  run.nation_words = configuration.nation_words;
  if (!configuration.found) {
    print_failure("hollinify.cfg not found\n");
    return;
  }
  const int32_t year_read = configuration.start_year.value_or(default_start_year);
  std::printf("OK (start year set to %i)\n", year_read);
  if (!configuration.start_year) {
    emit_warning("hollinify.cfg does not begin with a start year; %i is used\n",
                 default_start_year);
  }
  run.start_year = usable_start_year(year_read);
  if (run.start_year != year_read) {
    emit_warning("The start year must lie between 2001 and 2100; %i is used\n", run.start_year);
  }
}

void adjust_database(AdjusterRun& run, const SaveDecision& decision) {
  Database* database = run.database;
  print_label("Sorting indices: ");
  repair_consistency(database);
  print_text("OK\n");

  apply_league_files(run);
  const std::string errors = run_checks(run);
  if (!errors.empty()) {
    show_message_box(stderr, "League errors", errors);
    return;
  }

  print_label("Moving Australia to Asia: ");
  move_australia(database);
  print_text("OK\n");

  char label[64];
  std::snprintf(label, sizeof label, "Adjusting data for start in %i: ", run.start_year);
  print_label(label);
  shift_season(run);

  print_label("Filling in player histories: ");
  fill_histories(run);
  change_staff_codes(database);
  fill_player_slots(database);
  print_text("OK\n");

  print_label("Sorting indices: ");
  repair_consistency(database);
  repair_consistency(database);
  print_text("OK\n");

  std::fflush(stdout);
  if (confirmed(decision)) save(run);
}

int hollinify_main(int argc, char** argv) {
  const CommandLine command = parse_command_line(argc - 1, argv + 1);
  if (command.help) {
    std::fputs(usage_text, stdout);
    return 0;
  }
  if (!command.error.empty()) {
    std::fprintf(stderr, "hollinify: %s\n%s", command.error.c_str(), usage_text);
    return 0;
  }
  const std::optional<std::string> path = database_path(command);
  if (!path) return 0;

  print_label("Reading database: ");
  DatabaseHandle database(database_open(path->c_str()), database_close);
  if (database->entries->count == 0) {
    // Without an index there is nothing to adjust, and nothing must be written in its place.
    print_failure("No database found\n");
    return 0;
  }
  AdjusterRun run;
  run.database = database.get();
  std::error_code error;
  run.tool_folder = choose_tool_folder(std::filesystem::current_path(error),
                                       program_folder(argc > 0 ? argv[0] : nullptr));
  configure(run);
  adjust_database(run, SaveDecision{command.yes, stdin, stdout});
  std::fflush(stdout);
  return 0;
}
