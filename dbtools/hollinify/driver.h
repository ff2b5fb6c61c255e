#pragma once
// The adjuster's driver: the command line, the configuration, the phases in their fixed order
// with their console output, and the confirmed save.

#include <cstdio>
#include <optional>
#include <string>

#include "dbtools/hollinify/adjuster_run.h"

struct CommandLine {
  std::optional<std::string> path;  // the database's index.dat or folder; asked for when absent
  bool yes = false;                 // save without asking
  bool dry_run = false;             // show what a save would change, and write nothing
  std::optional<std::string> templates_folder;  // where --write-templates writes
  bool accept_loss = false;                     // with yes: save a database that did not load whole
  bool no_backup = false;                       // replace the old files without keeping them
  std::optional<std::string> restore;           // the backup folder to put back, instead of a run
  bool help = false;
  std::string error;  // what is wrong with the arguments; empty when nothing is
};

// Reads the arguments (without the program name).
CommandLine parse_command_line(int count, const char* const* arguments);

// The text that --help prints first; file_formats_help follows it.
extern const char* const usage_text;

// How the run decides to overwrite the database.
struct SaveDecision {
  bool yes = false;               // decided beforehand on the command line
  std::FILE* answers = stdin;     // where the answer to the question is read otherwise
  std::FILE* questions = stdout;  // where the question is shown
  bool dry_run = false;           // no question and no save: what a save would change is shown
  bool accept_loss = false;       // yes saves a database that did not load whole as well
  bool keep_backup = true;        // keep the files the save replaces in a backup folder
};

// Reads hollinify.cfg from the run's tool folder into the run and prints the configuration line.
void configure(AdjusterRun& run);

// How a run on an open database ended.
enum class RunOutcome {
  saved,      // the database and player_setup.cfg are written
  cancelled,  // the answer was Cancel: nothing is written
  stopped,    // a check failed ("League errors", a damaged database under --yes alone): nothing
              // is written
  failed,     // the save failed, or player_setup.cfg could not follow the saved database
  previewed,  // a dry run: what a save would change is shown, nothing is written
};

// Runs every phase on the run's open database and, when the decision is OK, saves it and
// player_setup.cfg. Nothing is written when a check fails or the answer is Cancel. Ends with one
// line that says what was written.
RunOutcome adjust_database(AdjusterRun& run, const SaveDecision& decision);

// The exit code of a run: 0 when it saved or was cancelled, 1 when it failed.
int exit_code_of(RunOutcome outcome);

// The whole program: 0 when the database was saved, the run cancelled, a dry run shown, the
// templates written or help shown; 1 for a bad argument, no database, league errors, a failed
// save or templates refused.
int hollinify_main(int argc, char** argv);
