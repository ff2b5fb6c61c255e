// hollinify --dry-run on a database that needs repairs, league moves and a season shift: it
// writes nothing at all, and what it says a save would change is what the save then changes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "tests/common/run_program.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

namespace fs = std::filesystem;
using adjuster_test::clubs_of;
using adjuster_test::make;
using adjuster_test::name_of;
using adjuster_test::small_database;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

constexpr const char* summary_head = "\nDry run: a save would change\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The lines of the dry run's summary, without their indentation.
std::vector<std::string> summary_of(const std::string& output) {
  const size_t start = output.find(summary_head);
  if (start == std::string::npos) return {};
  std::vector<std::string> summary;
  for (const std::string& line : lines_of(output.substr(start + std::strlen(summary_head)))) {
    if (!line.starts_with("  ")) break;
    summary.push_back(line.substr(2));
  }
  return summary;
}

// What the save did to one table, slot by slot: the line the dry run gives for it.
std::string change_line(const std::string& file, const DArray* before, const DArray* after,
                        int size) {
  int added = 0, changed = 0, dropped = 0;
  for (int32_t slot = 0; slot < std::max(before->count, after->count); ++slot) {
    const uint8_t* old_record = record_at(before, slot);
    const uint8_t* new_record = record_at(after, slot);
    if (old_record && !new_record) ++dropped;
    if (!old_record && new_record) ++added;
    if (old_record && new_record && std::memcmp(old_record, new_record, size) != 0) ++changed;
  }
  if (added + changed + dropped == 0) return file + ": unchanged";
  return file + ": " + std::to_string(added) + " added, " + std::to_string(changed) + " changed, " +
         std::to_string(dropped) + " dropped";
}

struct TableFile {
  const char* file;
  DArray* Database::*table;
  int record_size;
};
// The table files of a database from dbmake.
const TableFile table_files[] = {
    {"clubs.dat", &Database::clubs, club::size},
    {"nations.dat", &Database::nations, nation::size},
    {"persons.dat", &Database::persons, person::size},
    {"staff.dat", &Database::staff_records, staff_data::size},
    {"players.dat", &Database::player_records, player_data::size},
    {"table11.dat", &Database::table11, table11_record_size},
    {"leagues.dat", &Database::leagues, league::size},
    {"first_names.dat", &Database::first_names, name_record::size},
    {"second_names.dat", &Database::second_names, name_record::size},
    {"names15.dat", &Database::names15, name_record::size},
    {"history.dat", &Database::history_records, history::size},
    {"table19.dat", &Database::table19_20, table19_20_record_size},
    {"table21.dat", &Database::table21, table21_record_size},
    {"preferences.dat", &Database::preference_records, preferences::size},
};

// Every file below the current folder: its bytes and its time of last change.
// Every entry with its bytes and its time; a folder's own time is left out, as the run's lock
// file, made and removed again, changes it.
std::map<std::string, std::pair<std::string, fs::file_time_type>> files_and_times() {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& item : fs::recursive_directory_iterator(".")) {
    const bool is_file = item.is_regular_file();
    files[item.path().string()] = {
        is_file ? read_file(item.path()) : "",
        is_file ? fs::last_write_time(item.path()) : fs::file_time_type{}};
  }
  return files;
}

// A database from dbmake that the repairs change (shared and unowned records, a missing and a
// dangling link), with its own euro.cfg and player_setup.cfg, and in "tools" the templates that
// hollinify writes for it, with England's league file swapping two clubs between two leagues.
class DryRunTest : public testing::Test {
 protected:
  void SetUp() override {
    DbMakeOptions options = small_database();
    options.clubs = 100;
    options.shared_player_data = 3;
    options.shared_preferences = 2;
    options.unowned_records = 2;
    options.missing_preferences = 1;
    options.dangling_links = 1;
    make("db", options);
    ASSERT_EQ(run({"--write-templates", "tools", "db"}, "").exit_code, 0);
    original_ = dbtest::open_database("db");
    const int32_t premier = league_id("English Premier Division");
    const int32_t first = league_id("English First Division");
    write_file("tools/england.league", name_of(clubs_of(original_, premier)[0], club::name) +
                                           "\nEnglish First Division\n" +
                                           name_of(clubs_of(original_, first)[1], club::name) +
                                           "\nEnglish Premier Division\n");
    write_file("tools/hollinify.cfg", read_file("tools/hollinify.cfg") + "England\n");
  }
  void TearDown() override { database_close(original_); }

  int32_t league_id(const char* name) const {
    return get_field(league_by_name(original_, name), league::id);
  }

  ProgramRun run(const std::vector<std::string>& arguments, const std::string& folder = "tools",
                 const std::string& input = "") {
    return testing_support::run_program(HOLLINIFY_BINARY, arguments, {}, folder, input);
  }

  ScratchFolder scratch_;
  Database* original_ = nullptr;
};

TEST_F(DryRunTest, WritesNothingRemovesNothingAndAsksNothing) {
  // A temporary that a killed save left: a real run would remove it.
  write_file("db/.hollinify-0123abcd.tmp", "left by a killed save");
  fs::last_write_time("db/.hollinify-0123abcd.tmp",
                      fs::file_time_type::clock::now() - std::chrono::minutes(5));
  const auto before = files_and_times();
  const ProgramRun result = run({"--dry-run", "../db"}, "tools", "ok\n");
  EXPECT_EQ(result.exit_code, 0) << result.output << result.error_output;
  EXPECT_EQ(result.error_output, "");
  EXPECT_EQ(result.output.find("Overwrite?"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Writing database"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(summary_head), std::string::npos) << result.output;
  EXPECT_TRUE(result.output.ends_with("Nothing written: the database in ../db is as it was\n"))
      << result.output;
  EXPECT_EQ(files_and_times(), before);

  // A dry run whose checks fail stops where a real run would, and says so.
  write_file("tools/renamings.txt", "English Premier Division\nPremiership\nPremier\nn/a\n99\n");
  const auto spoiled = files_and_times();
  const ProgramRun stopped = run({"--dry-run", "../db"});
  EXPECT_EQ(stopped.exit_code, 1);
  EXPECT_EQ(stopped.output.find(summary_head), std::string::npos) << stopped.output;
  EXPECT_NE(stopped.error_output.find("\nLeague errors\n"), std::string::npos);
  EXPECT_EQ(files_and_times(), spoiled);
}

TEST_F(DryRunTest, SaysWhatTheSaveThenChanges) {
  const std::string old_setup = read_file("db/player_setup.cfg");
  const ProgramRun dry = run({"--dry-run", "../db"});
  ASSERT_EQ(dry.exit_code, 0) << dry.output << dry.error_output;
  const std::vector<std::string> summary = summary_of(dry.output);
  const ProgramRun saved_run = run({"--yes", "../db"});
  ASSERT_EQ(saved_run.exit_code, 0) << saved_run.output << saved_run.error_output;
  Database* saved = dbtest::open_database("db");

  // Per table, what the save changed slot by slot.
  std::vector<std::string> expected;
  for (const TableFile& table : table_files) {
    expected.push_back(
        change_line(table.file, original_->*table.table, saved->*table.table, table.record_size));
  }
  ASSERT_GE(summary.size(), expected.size()) << dry.output;
  EXPECT_EQ(std::vector<std::string>(summary.begin(), summary.begin() + expected.size()), expected);
  // The repairs add, change and drop records, so each count is put to the test.
  for (const char* made : {"persons.dat: 0 added, ", "preferences.dat: ", "history.dat: "}) {
    EXPECT_NE(dry.output.find(made), std::string::npos) << made;
  }
  EXPECT_EQ(dry.output.find("preferences.dat: 0 added, 0 changed, 0 dropped"), std::string::npos);
  EXPECT_EQ(dry.output.find("preferences.dat: unchanged"), std::string::npos);

  // The clubs moved, the years, the repairs: as the real run has them.
  std::vector<std::string> rest(summary.begin() + expected.size(), summary.end());
  ASSERT_GE(rest.size(), 3u) << dry.output;
  EXPECT_EQ(rest[0], "england.league: 2 clubs moved");
  EXPECT_NE(saved_run.output.find("\nengland.league: 2 clubs moved\n"), std::string::npos);
  EXPECT_EQ(rest[1], "years: moved by 9, the 2001 season becoming 2010");
  const std::string checks = dry.output.substr(0, dry.output.find(summary_head));
  // (Some warnings follow a repair's note on the same line.)
  size_t warnings = 0;
  for (size_t at = checks.find("Warning : "); at != std::string::npos;
       at = checks.find("Warning : ", at + 1)) {
    ++warnings;
  }
  EXPECT_GT(warnings, 0u);
  EXPECT_EQ(rest[2], "repairs: " + std::to_string(warnings) + ", each a warning above");

  // player_setup.cfg: the lines added, and each changed line as it is saved.
  const std::vector<std::string> old_lines = lines_of(old_setup);
  const std::vector<std::string> new_lines = lines_of(read_file("db/player_setup.cfg"));
  ASSERT_EQ(new_lines.size(), old_lines.size() + 2);
  std::vector<std::string> setup_lines;
  setup_lines.push_back("player_setup.cfg first line added: " + new_lines.front());
  for (size_t k = 0; k < old_lines.size(); ++k) {
    if (old_lines[k] == new_lines[k + 1]) continue;
    setup_lines.push_back("player_setup.cfg line " + std::to_string(k + 1) + ": " + old_lines[k] +
                          " -> " + new_lines[k + 1]);
  }
  setup_lines.push_back("player_setup.cfg last line added: " + new_lines.back());
  EXPECT_GE(setup_lines.size(), 5u) << "the three seasons change";
  EXPECT_EQ(std::vector<std::string>(rest.begin() + 3, rest.end()), setup_lines);
  database_close(saved);
}

}  // namespace
