#include "dbtools/leaguediff/leaguediff.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_bytes.h"

#include "dbtools/common/console.h"
#include "dbtools/common/file_dialog.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/common/run_lock.h"
#include "dbtools/common/save_step.h"
#include "dbtools/common/table_files.h"
#include "dbtools/leaguediff/league_restore.h"

const char* const leaguediff_usage =
    "usage: leaguediff [--no-backup] [ADJUSTED [UNADJUSTED]]\n"
    "       leaguediff --restore BACKUP [--no-backup]\n"
    "Records the league changes of an adjusted copy of the game database, so that hollinify\n"
    "can make them in another copy: for every club whose league differs between the two, the\n"
    "club's name and its new league's name are appended to NATION.league in the current\n"
    "folder.\n"
    "\n"
    "  ADJUSTED    the database in which clubs were moved: its index.dat or its folder\n"
    "  UNADJUSTED  the database as it was\n"
    "              Each is asked for when not given; an empty line or the end of input cancels.\n"
    "  --no-backup replace the league files without keeping the old ones (for scripts)\n"
    "  --restore BACKUP\n"
    "              put back the league files of a backup folder, FOLDER/backups/NAME, into\n"
    "              FOLDER, all in one step; the files it replaces are kept in a new backup\n"
    "              first. A league file the backup does not hold is left as it is, and named.\n"
    "  --help      show this text\n"
    "\n"
    "Files:\n"
    "  NATION.league  in the current folder, one per nation (the nation's short name), each\n"
    "                 club as two lines: its name, then its new league. The files are appended\n"
    "                 to, so running twice writes every change twice. They are replaced\n"
    "                 together, the old ones kept first in backups/DATE_TIME beside them\n"
    "                 (named in the last line), which --restore backups/DATE_TIME puts back.\n"
    "  .league-files.lock, .database.lock  while a run works on the folder: a second run at\n"
    "                 the same time is refused\n"
    "\n"
    "Settings:\n"
    "  NO_COLOR  when set and not empty, no colours (they show only on a terminal anyway)\n"
    "\n"
    "Exit codes:\n"
    "  0  the changes were written (or there were none), the run was cancelled, or the\n"
    "     backup was restored\n"
    "  1  a bad argument, a database that cannot be read or did not load whole (a table\n"
    "     file missing or short, an index that describes no table: nothing is compared and\n"
    "     nothing written), a league file that cannot be appended to, or a restore refused\n"
    "     or failed (a folder that is not a backup of league files changes nothing)\n";

namespace {

using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;

// The league's name as the unadjusted database knows it; the adjusted database's own name when
// the id is not among the unadjusted first-part leagues.
std::optional<std::string_view> new_league_name(const Database* adjusted,
                                                const Database* unadjusted, int32_t league_id) {
  if (auto name = league_name_by_id(unadjusted, league_id)) return name;
  return league_name_by_id(adjusted, league_id);
}

// The records one run appends to one league file.
struct PendingRecords {
  std::string path;
  std::string text;
  int clubs = 0;
};

// What the league file holds now: nothing when it does not exist yet; none, after saying why,
// when it cannot be read.
std::optional<std::vector<uint8_t>> current_bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  int error = 0;
  if (read_file_bytes(path, &bytes, &error)) return bytes;
  if (error == ENOENT) return std::vector<uint8_t>{};
  emit_error("Cannot read league file %s (%s)\n", path.c_str(), std::strerror(error));
  return std::nullopt;
}

// The old bytes and the run's records, written whole to a temporary beside the league file, the
// disk already asked to start on them; none, after saying why, when the old file cannot be read.
// Appending in place could leave a file with half of a run's records, or half a line, when the
// run is cut short.
std::unique_ptr<AtomicFile> start_league_file(const PendingRecords& records) {
  const auto old_bytes = current_bytes(records.path);
  if (!old_bytes) return nullptr;
  auto file = std::make_unique<AtomicFile>(records.path);
  file->write(*old_bytes);
  file->write(records.text.data(), records.text.size());
  file->start_writeback();
  return file;
}

// Pushes a started league file to the disk; false, after saying why, when that failed.
bool finish_league_file(const PendingRecords& records, AtomicFile& file) {
  if (file.finish()) return true;
  emit_error("Cannot write league file %s: %s\n", records.path.c_str(), file.failure().c_str());
  return false;
}

// Replaces each league file by its old bytes and its new records. All are written and pushed to
// the disk before any is renamed into place, and then replaced in one step (the old ones kept in
// a backup first), so that a run cut short leaves every file old or every file new.
void write_league_files(const std::map<std::string, PendingRecords>& pending,
                        const std::string& folder, bool keep_backup, LeagueChanges& changes) {
  std::map<std::string, std::unique_ptr<AtomicFile>> prepared;
  for (const auto& [file, records] : pending) prepared[file] = start_league_file(records);
  SaveStep step;
  step.keep_backup = keep_backup;
  for (const auto& [file, records] : pending) {
    std::unique_ptr<AtomicFile>& started = prepared[file];
    if (started && !finish_league_file(records, *started)) started.reset();
    if (started) {
      step.files.push_back(started.get());
      step.kept.push_back(started->target());
    }
  }
  const bool replaced = step.files.empty() || take_save_step(folder, step) == StepResult::replaced;
  changes.backup = step.backup;
  for (const auto& [file, records] : pending) {
    if (replaced && prepared[file]) {
      changes.clubs_per_file[file] += records.clubs;
      continue;
    }
    changes.not_written[file] += records.clubs;
    changes.failures += records.clubs;
  }
}

// The path of a chosen database: the argument when given, else what the prompt answers.
std::optional<std::string> database_path(const LeagueDiffCommand& command, size_t index,
                                         const char* title) {
  if (index < command.paths.size()) return command.paths[index];
  char* chosen = open_file_dialog(title, "Database indices", "index.dat", FileDialogStyle::classic);
  if (!chosen) return std::nullopt;
  std::string path = chosen;
  std::free(chosen);
  return path;
}

// Opens a database; none, after saying so, when it has no index to read or did not load whole:
// the clubs of a table that is missing or short would seem to have left their leagues, or never
// to have existed.
DatabaseHandle open_database(const std::string& path) {
  DatabaseHandle database(database_open(path.c_str()), database_close);
  if (database->entries->count == 0) {
    set_colour(colour_red, colour_black);
    std::printf("No database found in %s\n", database->folder.c_str());
    set_colour(colour_grey, colour_black);
    database.reset();
  } else if (!database->load_report.whole()) {
    set_colour(colour_red, colour_black);
    std::fputs(load_summary(database->load_report).c_str(), stdout);
    set_colour(colour_grey, colour_black);
    std::fflush(stdout);
    emit_error("The database in %s did not load whole; leaguediff compares whole databases only\n",
               database->folder.c_str());
    database.reset();
  }
  return database;
}

// The locks of one run: each database it reads (a folder chosen twice is locked once) and the
// folder of league files it rewrites.
struct RunLocks {
  std::vector<std::unique_ptr<FolderLock>> held;
  bool taken = true;
};

RunLocks lock_run(const std::vector<std::string>& database_paths) {
  RunLocks locks;
  std::set<std::filesystem::path> locked;
  for (const std::string& path : database_paths) {
    const std::filesystem::path folder = database_folder_of(path);
    std::error_code error;
    const std::filesystem::path key =
        std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    if (!locked.insert(error ? folder : key).second) continue;
    locks.held.push_back(lock_for_run(folder, database_lock_name, "database", "leaguediff"));
    locks.taken = locks.taken && locks.held.back();
  }
  locks.held.push_back(lock_for_run("", league_files_lock_name, "league files", "leaguediff"));
  locks.taken = locks.taken && locks.held.back();
  return locks;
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
                                     const std::string& folder, bool keep_backup) {
  LeagueChanges changes;
  std::map<std::string, PendingRecords> pending;  // league file name -> its new records
  const ClubsByShortNameFirst adjusted_clubs(adjusted);
  for (int32_t slot = 0; slot < unadjusted->club_split; ++slot) {
    const uint8_t* club_record = record_at(unadjusted->clubs, slot);
    if (!club_record) continue;
    const std::string_view name = get_text(club_record, club::name);
    const uint8_t* moved = adjusted_clubs.find(name);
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
    PendingRecords& records = pending[file];
    records.path = (folder.empty() ? "" : folder + "/") + file;
    records.text.append(name).append("\n").append(*league).append("\n");
    ++records.clubs;
  }
  write_league_files(pending, folder, keep_backup, changes);
  return changes;
}

std::string changes_line(const LeagueChanges& changes) {
  if (changes.clubs_per_file.empty() && changes.not_written.empty())
    return "No club changed its league; no league file written\n";
  std::string line;
  const auto list = [&line](const char* opening, const std::map<std::string, int>& files) {
    if (files.empty()) return;
    line += line.empty() ? opening : std::string("; ") + opening;
    const char* separator = "";
    for (const auto& [file, clubs] : files) {
      line += separator + file + " (" + clubs_text(clubs) + ")";
      separator = ", ";
    }
  };
  list("League changes appended to ", changes.clubs_per_file);
  list("not written: ", changes.not_written);
  if (line.starts_with("not")) line[0] = 'N';
  if (!changes.backup.empty()) line += "; the old files are in " + changes.backup.string();
  return line + "\n";
}

LeagueDiffCommand parse_leaguediff_arguments(int count, const char* const* arguments) {
  LeagueDiffCommand command;
  bool options_ended = false;
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument == "--no-backup") {
      command.no_backup = true;
    } else if (!options_ended && argument == "--restore") {
      // An option after it is no folder: "--restore --help" restores nothing.
      const bool has_folder = i + 1 < count && arguments[i + 1][0] != '-';
      if (has_folder) command.restore = arguments[++i];
      if (!has_folder)
        command.error = "--restore needs the BACKUP folder (./-name for one that starts with -)";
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
  if (command.restore && !command.paths.empty())
    command.error = "--restore puts a backup back and compares no databases";
  return command;
}

int leaguediff_main(int argc, char** argv) {
  set_temporary_owner("leaguediff");
  const LeagueDiffCommand command = parse_leaguediff_arguments(argc - 1, argv + 1);
  const int answered = answer_command_line("leaguediff", command.help, command.error.c_str(),
                                           "leaguediff [--no-backup] [ADJUSTED [UNADJUSTED]] | "
                                           "--restore BACKUP [--no-backup]",
                                           leaguediff_usage);
  if (answered >= 0) return answered;
  if (command.restore) return restore_league_files(*command.restore, !command.no_backup);
  const auto adjusted_path = database_path(command, 0, "Select Hollinified database");
  if (!adjusted_path) return 0;
  const auto unadjusted_path = database_path(command, 1, "Select Unhollinified database");
  if (!unadjusted_path) return 0;
  // The league files are replaced in the current folder.
  const RunLocks locks = lock_run({*adjusted_path, *unadjusted_path});
  if (!locks.taken) return 1;
  std::string completed;
  if (!open_after_interrupted_save("", "league files", &completed)) return 1;
  std::fputs(completed.c_str(), stdout);
  const DatabaseHandle adjusted = open_database(*adjusted_path);
  if (!adjusted) return 1;
  const DatabaseHandle unadjusted = open_database(*unadjusted_path);
  if (!unadjusted) return 1;
  const LeagueChanges changes =
      extract_league_changes(adjusted.get(), unadjusted.get(), "", !command.no_backup);
  std::fputs(changes_line(changes).c_str(), stdout);
  return changes.failures == 0 ? 0 : 1;
}
