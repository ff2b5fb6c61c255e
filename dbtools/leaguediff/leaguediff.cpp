#include "dbtools/leaguediff/leaguediff.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "dbtools/common/console.h"
#include "dbtools/common/file_dialog.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"

const char* const leaguediff_usage =
    "usage: leaguediff [ADJUSTED [UNADJUSTED]]\n"
    "Records the league changes of an adjusted copy of the game database, so that hollinify\n"
    "can make them in another copy: for every club whose league differs between the two, the\n"
    "club's name and its new league's name are appended to NATION.league in the current\n"
    "folder.\n"
    "\n"
    "  ADJUSTED    the database in which clubs were moved: its index.dat or its folder\n"
    "  UNADJUSTED  the database as it was\n"
    "              Each is asked for when not given; an empty line or the end of input cancels.\n"
    "  --help      show this text\n"
    "\n"
    "Files:\n"
    "  NATION.league  in the current folder, one per nation (the nation's short name), each\n"
    "                 club as two lines: its name, then its new league. The files are appended\n"
    "                 to, so running twice writes every change twice.\n"
    "\n"
    "Settings:\n"
    "  NO_COLOR  when set and not empty, no colours (they show only on a terminal anyway)\n"
    "\n"
    "Exit codes:\n"
    "  0  the changes were written (or there were none), or the run was cancelled\n"
    "  1  a bad argument, a database that cannot be read, a league file that cannot be\n"
    "     appended to\n";

namespace {

using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;

// The league's name as the unadjusted database knows it; the adjusted database's own name when
// the id is not among the unadjusted first-part leagues.
std::optional<std::string_view> new_league_name(const Database* adjusted,
                                                const Database* unadjusted, int32_t league_id) {
  if (auto name = league_name_by_id(unadjusted, league_id)) return name;
  return league_name_by_id(adjusted, league_id);
}

bool append_record(const std::string& path, std::string_view club, std::string_view league) {
  FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    emit_error("Cannot open league file %s\n", path.c_str());
    return false;
  }
  std::fprintf(file, "%.*s\n%.*s\n", int(club.size()), club.data(), int(league.size()),
               league.data());
  return std::fclose(file) == 0;
}

// The path of a chosen database: the argument when given, else what the prompt answers.
std::optional<std::string> database_path(const LeagueDiffCommand& command, size_t index,
                                         const char* title) {
  if (index < command.paths.size()) return command.paths[index];
  char* chosen = open_file_dialog(title, "Database indices", "index.dat");
  if (!chosen) return std::nullopt;
  std::string path = chosen;
  std::free(chosen);
  return path;
}

// Opens a database; none, after saying so, when it has no index to read.
DatabaseHandle open_database(const std::string& path) {
  DatabaseHandle database(database_open(path.c_str()), database_close);
  if (database->entries->count == 0) {
    set_colour(colour_red, colour_black);
    std::printf("No database found in %s\n", database->folder.c_str());
    set_colour(colour_grey, colour_black);
    database.reset();
  }
  return database;
}

// "1 club" or "N clubs".
std::string clubs_text(int clubs) {
  return std::to_string(clubs) + (clubs == 1 ? " club" : " clubs");
}

}  // namespace

std::string league_file_name(std::string_view nation_name) {
  std::string name(nation_name);
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  if (name.empty() || name == "." || name == "..") name = "_" + name;
  return name + ".league";
}

int LeagueChanges::clubs() const {
  int all = 0;
  for (const auto& [file, clubs] : clubs_per_file) all += clubs;
  return all;
}

LeagueChanges extract_league_changes(const Database* adjusted, const Database* unadjusted,
                                     const std::string& folder) {
  LeagueChanges changes;
  for (int32_t slot = 0; slot < unadjusted->club_split; ++slot) {
    const uint8_t* club_record = record_at(unadjusted->clubs, slot);
    if (!club_record) continue;
    const std::string_view name = get_text(club_record, club::name);
    const uint8_t* moved = club_by_short_name_first(adjusted, name);
    if (!moved) continue;
    const int32_t league_id = get_field(moved, club::league_id);
    if (league_id == get_field(club_record, club::league_id)) continue;

    const auto league = new_league_name(adjusted, unadjusted, league_id);
    if (!league) {
      emit_warning("League %i of %.*s is in neither database; the club is left out\n", league_id,
                   int(name.size()), name.data());
      continue;
    }
    const std::string_view nation =
        nation_name_by_id(unadjusted, get_field(club_record, club::nation_id));
    const std::string file = league_file_name(nation);
    const std::string path = (folder.empty() ? "" : folder + "/") + file;
    if (append_record(path, name, *league)) {
      ++changes.clubs_per_file[file];
    } else {
      ++changes.failures;
    }
  }
  return changes;
}

std::string changes_line(const LeagueChanges& changes) {
  if (changes.clubs_per_file.empty()) return "No club changed its league; no league file written\n";
  std::string line = "League changes appended to ";
  const char* separator = "";
  for (const auto& [file, clubs] : changes.clubs_per_file) {
    line += separator + file + " (" + clubs_text(clubs) + ")";
    separator = ", ";
  }
  return line + "\n";
}

LeagueDiffCommand parse_leaguediff_arguments(int count, const char* const* arguments) {
  LeagueDiffCommand command;
  bool options_ended = false;
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && (argument == "--help" || argument == "-h")) {
      command.help = true;
    } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
      command.error = "unknown option '" + argument + "'";
    } else if (command.paths.size() == 2) {
      command.error = "more than two databases given";
    } else {
      command.paths.push_back(argument);
    }
  }
  return command;
}

int leaguediff_main(int argc, char** argv) {
  const LeagueDiffCommand command = parse_leaguediff_arguments(argc - 1, argv + 1);
  const int answered = answer_command_line("leaguediff", command.help, command.error.c_str(),
                                           "leaguediff [ADJUSTED [UNADJUSTED]]", leaguediff_usage);
  if (answered >= 0) return answered;
  const auto adjusted_path = database_path(command, 0, "Select Hollinified database");
  if (!adjusted_path) return 0;
  const auto unadjusted_path = database_path(command, 1, "Select Unhollinified database");
  if (!unadjusted_path) return 0;
  const DatabaseHandle adjusted = open_database(*adjusted_path);
  if (!adjusted) return 1;
  const DatabaseHandle unadjusted = open_database(*unadjusted_path);
  if (!unadjusted) return 1;
  const LeagueChanges changes = extract_league_changes(adjusted.get(), unadjusted.get());
  std::fputs(changes_line(changes).c_str(), stdout);
  return changes.failures == 0 ? 0 : 1;
}
