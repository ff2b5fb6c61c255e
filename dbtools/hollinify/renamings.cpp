/*
 * Reads records of new names from a text file and writes them into the database. The whole file is
 * parsed first: next_line delivers clean lines, and every five of them become one Renaming. The
 * records are then applied in file order, each old name being looked up separately among leagues,
 * clubs and nations. Problems are printed as they occur, but only a file that cannot be opened or
 * a wrong club count reaches the returned text.
 */
#include "dbtools/hollinify/renamings.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dbtools/common/console.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/common/text_file.h"

namespace {

// The longest text of each line of a record.
constexpr size_t line_limits[] = {124, 124, 59, 6, 6};
// renaming_of reads lines[0] to lines[4], so a change to the limits above must be matched there.
constexpr size_t lines_per_record = std::size(line_limits);
constexpr const char* keep_abbreviation = "n/a";

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The next line of `file`, up to its first line feed or carriage return; false at the end of the
// file.
bool next_line(std::FILE* file, std::string* line) {
  char* read = read_line(file);
  *line = read;
  std::free(read);
  // Tested before the carriage return is cut, so that a final line holding only "\r" is still a
  // blank line and not the end.
  if (line->empty() && std::feof(file)) return false;
  const size_t carriage_return = line->find('\r');
  if (carriage_return != std::string::npos) line->resize(carriage_return);
  return true;
}

Renaming renaming_of(std::vector<std::string>& lines) {
  Renaming renaming;
  renaming.old_name = std::move(lines[0]);
  renaming.name = std::move(lines[1]);
  renaming.short_name = std::move(lines[2]);
  renaming.abbreviation = std::move(lines[3]);
  // Text without a leading number reads as 0, which is still checked against the club count; only
  // a negative number turns the check off.
  renaming.teams = static_cast<int>(std::strtol(lines[4].c_str(), nullptr, 10));
  return renaming;
}

// Renames the league and checks its number of clubs; appends a problem to `errors`.
void rename_league(Database* database, uint8_t* league_record, const Renaming& renaming,
                   std::string* errors) {
  const int32_t clubs = club_count_of(database, league_record);
  // Compared before the names are set, so the message shows the old name. A mismatch is reported
  // but does not stop the renaming.
  if (renaming.teams >= 0 && renaming.teams != clubs) {
    const char* old_name = renaming.old_name.c_str();
    emit_error("%s has %i teams, should be %i\n", old_name, clubs, renaming.teams);
    // A parsed old name has at most 124 characters; with two numbers of up to 11 and 25 of fixed
    // text the line stays within 171.
    char line[256];
    std::snprintf(line, sizeof line, "%s has %i teams (should be %i)\n", old_name, clubs,
                  renaming.teams);
    *errors += line;
  }
  set_text(league_record, league::name, renaming.name);
  set_text(league_record, league::short_name, renaming.short_name);
  if (renaming.abbreviation != keep_abbreviation) {
    set_text(league_record, league::abbreviation, renaming.abbreviation);
  }
}

// Applies one record to every league, club and nation its old name finds.
void apply_renaming(Database* database, const Renaming& renaming, std::string* errors) {
  uint8_t* league_record = league_by_name(database, renaming.old_name);
  if (league_record != nullptr) rename_league(database, league_record, renaming, errors);
  uint8_t* club_record = club_by_name(database, renaming.old_name);
  if (club_record != nullptr) {
    // A club takes only the two names; the record's abbreviation and team count are not used for
    // it.
    set_text(club_record, club::name, renaming.name);
    set_text(club_record, club::short_name, renaming.short_name);
  }
  uint8_t* nation_record = nation_by_name(database, renaming.old_name);
  if (nation_record != nullptr) {
    set_text(nation_record, nation::name, renaming.name);
    set_text(nation_record, nation::short_name, renaming.short_name);
    if (renaming.abbreviation != keep_abbreviation) {
      set_text(nation_record, nation::abbreviation, renaming.abbreviation);
    }
  }
  if (league_record == nullptr && club_record == nullptr && nation_record == nullptr) {
    emit_warning("Cannot find \"%s\" in renamings.txt\n", renaming.old_name.c_str());
  }
}

}  // namespace

std::vector<Renaming> parse_renamings(std::FILE* file) {
  std::vector<Renaming> renamings;
  std::vector<std::string> lines;
  std::string line;
  for (int number = 0; next_line(file, &line); ++number) {
    // The index stays within 0 to 4 because `lines` is emptied as soon as it holds five.
    const size_t limit = line_limits[lines.size()];
    if (line.size() > limit) {
      emit_warning("renamings.txt:%i is longer than %zu characters and is cut\n", number, limit);
      line.resize(limit);
    }
    lines.push_back(std::move(line));
    if (lines.size() == lines_per_record) {
      renamings.push_back(renaming_of(lines));
      lines.clear();
    }
  }
  // Blank lines after the last record are no record.
  bool unfinished = false;
  // One non-blank line is enough: after seven lines, the last two being "A" and "", the warning
  // counts 2.
  for (const std::string& left : lines) unfinished = unfinished || !left.empty();
  if (unfinished) {
    emit_warning("renamings.txt ends inside a record; its last %zu lines are not applied\n",
                 lines.size());
  }
  return renamings;
}

std::string apply_renamings(Database* database, const std::filesystem::path& path) {
  // Binary mode leaves carriage returns in the text for next_line to cut. The handle closes the
  // file on every return.
  FileHandle file(std::fopen(path.string().c_str(), "rb"), std::fclose);
  if (!file) {
    emit_error("Can not open file %s to rename and verify leagues!\n", path.string().c_str());
    return "Can not open file " + path.string() + " to rename and verify leagues\n";
  }
  std::string errors;
  for (const Renaming& renaming : parse_renamings(file.get())) {
    apply_renaming(database, renaming, &errors);
  }
  return errors;
}
