/*
 * Replays club moves from text files onto the database in memory, reports gaps and duplicates in
 * last season's league positions, and changes the continents of three nations. The three entry
 * points share no state beyond the database and can fail independently. For league files, each
 * configured nation word becomes a file name, the file is read as pairs of lines (club, then
 * league), and each pair whose two names are found rewrites the club's league id. The position
 * check only reads and returns text, while the other two write into the records directly.
 */
#include "dbtools/hollinify/leagues.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "dbtools/common/console.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/common/strings.h"
#include "dbtools/common/table_files.h"
#include "dbtools/common/text_file.h"

namespace {

// The league whose count is kept at 3 whenever league files are applied.
constexpr const char* limited_league = "English Conference";
constexpr int16_t limited_league_count = 3;

struct PositionCheck {
  const char* league;
  int limit;  // positions 1 ... limit - 1 are checked (and none beyond 31)
};
// A limit of 0 leaves no position to check, because the loop in position_problems starts at 1 and
// stops below the limit. With 7, positions 1 to 6 are checked.
constexpr PositionCheck position_checks[] = {
    {"German First Division", 7}, {"Serie A", 0}, {"Serie B", 0}, {"Serie C1/A", 0}};
constexpr int highest_position = 31;

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The next line of `file` without its line ending; false at the end of the file.
bool next_line(std::FILE* file, std::string* line) {
  // The buffer from read_line belongs to the caller, so it is copied and then freed here.
  char* read = read_line(file);
  *line = read;
  std::free(read);
  // Both conditions are needed: a last line without a line feed also reaches the end of the file
  // but still holds text, and an empty line further up must not end the reading.
  if (line->empty() && std::feof(file)) return false;
  std::erase(*line, '\r');
  return true;
}

void limit_conference(Database* database) {
  uint8_t* conference = league_by_name(database, limited_league);
  // The count is only ever lowered: 5 becomes 3, while 2 stays 2.
  if (conference != nullptr &&
      get_field(conference, league::limited_count) > limited_league_count) {
    set_field(conference, league::limited_count, limited_league_count);
  }
}

// Moves the clubs of one league file; `name` is the file's name for the messages. Returns the
// number of clubs that are in another league afterwards than before.
int apply_league_file(Database* database, std::FILE* file, const std::string& name) {
  // Keyed by record pointer, so a club listed under two spellings of its name would still count
  // once if both lead to the same record.
  std::map<uint8_t*, int32_t> league_before;  // each club the file names, and its old league
  std::string club_text, league_text;
  for (int record = 0; next_line(file, &club_text); ++record) {
    // A club on the last line without a league line after it is paired with an empty name, not
    // with the league of the previous pair.
    if (!next_line(file, &league_text)) league_text.clear();
    uint8_t* club_record = club_by_name(database, club_text);
    const uint8_t* league_record = league_by_name(database, league_text);
    if (club_record != nullptr && league_record != nullptr) {
      // try_emplace keeps the first value, so a club listed twice is compared with the league it
      // had before the file. Moved from A to B and back to A, it counts as not moved.
      league_before.try_emplace(club_record, get_field(club_record, club::league_id));
      set_field(club_record, club::league_id, get_field(league_record, league::id));
    } else if (league_record != nullptr) {
      emit_warning("Cannot find club %s (%s:%i)\n", club_text.c_str(), name.c_str(), 2 * record);
    } else if (club_record != nullptr) {
      emit_warning("Cannot find league %s (%s:%i)\n", league_text.c_str(), name.c_str(),
                   2 * record + 1);
    }
  }
  int moved = 0;
  for (const auto& [club_record, league_id] : league_before) {
    if (get_field(club_record, club::league_id) != league_id) ++moved;
  }
  return moved;
}

// The clubs that were in `league_id` last season, by their previous position (1 ... 31), and
// the number of them all.
struct PreviousSeason {
  std::map<int, std::vector<const uint8_t*>> by_position;
  int clubs = 0;
};

PreviousSeason previous_season_of(const Database* database, int32_t league_id) {
  PreviousSeason season;
  // Only slots below club_split are looked at, and the smaller bound keeps the index inside the
  // table.
  for (int32_t slot = 0; slot < std::min(database->club_split, database->clubs->count); ++slot) {
    const uint8_t* club_record = record_at(database->clubs, slot);
    if (club_record == nullptr || get_field(club_record, club::previous_league_id) != league_id) {
      continue;
    }
    // Counted before the range test, so a club with position 0 or 40 adds to the total without
    // appearing in by_position.
    ++season.clubs;
    const int position = get_field(club_record, club::previous_position);
    if (position >= 1 && position <= highest_position) {
      season.by_position[position].push_back(club_record);
    }
  }
  return season;
}

// The problems of one checked league.
std::string position_problems(const Database* database, const PositionCheck& check) {
  const uint8_t* league_record = league_by_name(database, check.league);
  if (league_record == nullptr) return {};
  const PreviousSeason season = previous_season_of(database, get_field(league_record, league::id));
  const int current = club_count_of(database, league_record);
  // With 18 clubs and a limit of 7 this is min(18, 7, 32) = 7, so q runs from 1 to 6.
  const int last = std::min({season.clubs, check.limit, highest_position + 1});
  std::string problems;
  char line[160];
  for (int q = 1; q < last; ++q) {
    auto found = season.by_position.find(q);
    const size_t holders = found == season.by_position.end() ? 0 : found->second.size();
    // A vacant position is reported only below the league's present number of clubs; a shared one
    // is reported regardless of that number.
    if (holders == 0 && q < current) {
      std::snprintf(line, sizeof line, "%s: No club has previous league pos %i\n", check.league, q);
      problems += line;
    } else if (holders > 1) {
      std::snprintf(line, sizeof line, "%s: Several clubs w. prev pos %i (", check.league, q);
      problems += line;
      // Club names go straight into the string, so their number and length are not bound by the
      // size of line.
      for (size_t k = 0; k < holders; ++k) {
        if (k > 0) problems += ", ";
        problems += get_text(found->second[k], club::short_name);
      }
      problems += ")\n";
    }
  }
  return problems;
}

}  // namespace

std::string league_file_for(std::string_view word) {
  std::string name(word);
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  string_lower(name.data());
  if (name.empty() || name == "." || name == "..") name = "_" + name;
  return name + ".league";
}

void apply_league_files(AdjusterRun& run) {
  if (!run.configuration_found) return;
  Database* database = run.database;
  // Done before the loop, so the limit applies even when no nation word is listed or no league
  // file opens.
  limit_conference(database);
  for (const std::string& word : run.nation_words) {
    if (nation_by_name(database, word) == nullptr) {
      emit_warning("Cannot find nation %s of hollinify.cfg; its league file is not read\n",
                   word.c_str());
      continue;
    }
    const std::string name = league_file_for(word);
    const auto path = file_in_folder(run.tool_folder, name);
    // With no path the handle stays null, and unique_ptr does not call fclose on null. An open
    // handle therefore also means that path holds a value, which the later *path relies on.
    FileHandle file(path ? std::fopen(path->string().c_str(), "rb") : nullptr, std::fclose);
    if (!file) {
      emit_error("Cannot read leagues from %s\n",
                 path.value_or(run.tool_folder / name).string().c_str());
      continue;
    }
    const int moved = apply_league_file(database, file.get(), name);
    const std::string shown = name_as_listed(*path);
    std::printf("%s: %i %s moved\n", shown.c_str(), moved, moved == 1 ? "club" : "clubs");
    run.league_moves.push_back({shown, moved});
  }
}

std::string check_previous_positions(const Database* database) {
  std::string problems;
  for (const PositionCheck& check : position_checks) problems += position_problems(database, check);
  return problems;
}

bool move_australia(Database* database) {
  const char* names[] = {"Australia", "Mongolia", "Timor", "New Zealand", "South Korea"};
  std::array<uint8_t*, 5> found{};
  // All five records are looked up before anything is written, so a missing nation leaves every
  // continent as it was.
  for (size_t k = 0; k < found.size(); ++k) found[k] = nation_by_name(database, names[k]);
  auto [australia, mongolia, timor, new_zealand, south_korea] = found;
  for (uint8_t* nation_record : found) {
    if (nation_record == nullptr) {
      emit_warning("Could not move Australia to Asia [%p %p %p %p %p]\n",
                   static_cast<void*>(australia), static_cast<void*>(mongolia),
                   static_cast<void*>(timor), static_cast<void*>(new_zealand),
                   static_cast<void*>(south_korea));
      return false;
    }
  }
  // New Zealand and South Korea are only read, so these assignments do not depend on each other's
  // order.
  set_field(timor, nation::continent_id, get_field(new_zealand, nation::continent_id));
  set_field(australia, nation::continent_id, get_field(south_korea, nation::continent_id));
  set_field(mongolia, nation::continent_id, -1);
  return true;
}
