#pragma once
// The league extractor: for each club whose league differs between an adjusted and an
// unadjusted copy of the database, appends the club's name and its new league's name to the
// league file of the club's nation, "<nation>.league" in the current folder, which the adjuster
// reads later.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dbtools/common/database.h"

// What one extraction appended.
struct LeagueChanges {
  std::map<std::string, int> clubs_per_file;  // league file name -> clubs appended to it
  int failures = 0;                           // clubs whose record could not be appended
  std::map<std::string, int> not_written;     // league file name -> clubs it could not take
  std::filesystem::path backup;               // where the old league files are; empty if none
  // Clubs appended in all.
  int clubs() const;
};

// Appends the league changes from `unadjusted` to `adjusted` to the nations' league files in
// `folder` (the current folder when empty).
// The files are replaced in one step, so that a later reader finds either all of them old or all
// new; the old ones are kept in FOLDER/backups first unless `keep_backup` is false.
LeagueChanges extract_league_changes(const Database* adjusted, const Database* unadjusted,
                                     const std::string& folder = "", bool keep_backup = true);

// The line that ends a run: each league file and the clubs appended to it.
std::string changes_line(const LeagueChanges& changes);

// The league file's name for a nation: its short name with ".league". A name comes from a data
// file that anyone may have edited, so separators and parent-folder names are replaced, and the
// file stays in its folder.
std::string league_file_name(std::string_view nation_name);

// What the command line asks for.
struct LeagueDiffCommand {
  std::vector<std::string> paths;  // the adjusted and the unadjusted database, as far as given
  bool help = false;
  bool no_backup = false;              // replace the league files without keeping the old ones
  std::optional<std::string> restore;  // the backup folder to put back, instead of a run
  std::string error;                   // what is wrong with the arguments; empty when nothing is
};
LeagueDiffCommand parse_leaguediff_arguments(int count, const char* const* arguments);

// The text that --help prints.
extern const char* const leaguediff_usage;

// The whole program: the two databases from the arguments, else from prompts. 0 when the
// changes were written or the run cancelled; 1 for a bad argument, a database that cannot be
// read or a league file that cannot be appended to.
int leaguediff_main(int argc, char** argv);
