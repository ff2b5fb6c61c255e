#include "dbtools/leaguediff/leaguediff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/folder_lock.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "tests/common/run_program.h"
#include "tests/dbtools/common/database_fixture.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

using dbtest::open_database;
using testing_support::read_file;

// An unadjusted database and an adjusted copy in which some clubs moved to another league.
class LeagueDiffTest : public testing::Test {
 protected:
  void SetUp() override {
    DbMakeOptions options;
    options.random = 7;
    options.persons = 1500;
    std::string error;
    ASSERT_TRUE(make_database("plain", options, nullptr, &error)) << error;
    options.move_clubs = 6;
    ASSERT_TRUE(make_database("moved", options, &report_, &error)) << error;
    ASSERT_EQ(report_.moved_clubs.size(), 6u);
    std::filesystem::create_directory("out");
  }

  // The league files that the moves should give: per file, the records in club slot order.
  std::map<std::string, std::string> expected_files(int runs = 1) {
    Database* plain = open_database("plain");
    std::map<int32_t, int32_t> moves;  // club slot -> new league
    for (const auto& move : report_.moved_clubs) moves[move.club] = move.to_league;
    std::map<std::string, std::string> files;
    for (const auto& [slot, league] : moves) {
      const uint8_t* club_record = record_at(plain->clubs, slot);
      const std::string file =
          league_file_name(nation_name_by_id(plain, get_field(club_record, club::nation_id)));
      files[file] += std::string(get_text(club_record, club::name)) + "\n" +
                     std::string(*league_name_by_id(plain, league)) + "\n";
    }
    database_close(plain);
    for (auto& [name, text] : files) {
      const std::string once = text;
      for (int run = 1; run < runs; ++run) text += once;
    }
    return files;
  }

  // The league files of "out"; the folder of backups is left out.
  std::map<std::string, std::string> written_files() {
    std::map<std::string, std::string> files;
    for (const std::string& name : testing_support::names_in("out")) {
      if (std::filesystem::is_regular_file(std::filesystem::path("out") / name))
        files[name] = read_file(std::filesystem::path("out") / name);
    }
    return files;
  }

  testing_support::ScratchFolder folder_;
  DbMakeReport report_;
};

TEST_F(LeagueDiffTest, WritesEachMovedClubToItsNationsFileAndAppendsOnEachRun) {
  for (int run = 1; run <= 2; ++run) {
    const auto result = testing_support::run_program(LEAGUEDIFF_BINARY,
                                                     {"../moved/index.dat", "../plain"}, {}, "out");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(written_files(), expected_files(run)) << "run " << run;
  }
}

TEST_F(LeagueDiffTest, AFileThatCannotBeReplacedFailsTheRunAndTheOthersAreWrittenWhole) {
  const auto expected = expected_files();
  ASSERT_GE(expected.size(), 2u);
  const std::string blocked = expected.begin()->first;
  std::filesystem::create_directory(std::filesystem::path("out") / blocked);
  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.error_output.find("ERROR : Cannot read league file " + blocked),
            std::string::npos)
      << result.error_output;
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path("out") / blocked));
  // Every other file holds all of its records, and no temporary is left beside them.
  EXPECT_EQ(testing_support::names_in("out").size(), expected.size());
  for (const auto& [name, text] : expected) {
    if (name == blocked) continue;
    EXPECT_EQ(read_file(std::filesystem::path("out") / name), text) << name;
  }
}

TEST_F(LeagueDiffTest, AReadOnlyLeagueFileIsRefusedWithItsReasonAndALinkedOneIsAppendedTo) {
  namespace fs = std::filesystem;
  const auto expected = expected_files();
  ASSERT_GE(expected.size(), 2u);
  const std::string read_only = expected.begin()->first;
  const std::string linked = std::next(expected.begin())->first;
  testing_support::write_file(fs::path("out") / read_only, "kept\n");
  fs::permissions(fs::path("out") / read_only, fs::perms::owner_read | fs::perms::group_read);
  // The player keeps this league file in a folder of its own and links it in.
  fs::create_directory("kept");
  testing_support::write_file(fs::path("kept") / linked, "earlier\n");
  fs::create_symlink(fs::path("../kept") / linked, fs::path("out") / linked);

  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.error_output.find("ERROR : Cannot write league file " + read_only +
                                     ": the file is read-only\n"),
            std::string::npos)
      << result.error_output;
  EXPECT_EQ(read_file(fs::path("out") / read_only), "kept\n");
  EXPECT_TRUE(fs::is_symlink(fs::path("out") / linked));
  EXPECT_EQ(read_file(fs::path("kept") / linked), "earlier\n" + expected.at(linked));
  std::vector<std::string> names = testing_support::names_in("out");
  std::erase(names, "backups");  // where the linked file's old bytes are kept
  EXPECT_EQ(names.size(), expected.size());
  EXPECT_EQ(testing_support::names_in("kept"), std::vector<std::string>{linked});
}

TEST_F(LeagueDiffTest, ARunEndsWithEachLeagueFileAndItsNumberOfClubs) {
  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  std::string line = "League changes appended to ";
  const char* separator = "";
  for (const auto& [file, text] : expected_files()) {
    const auto clubs = std::count(text.begin(), text.end(), '\n') / 2;
    line += separator + file + " (" + std::to_string(clubs) + (clubs == 1 ? " club)" : " clubs)");
    separator = ", ";
  }
  ASSERT_GE(result.output.size(), line.size() + 1);
  EXPECT_TRUE(result.output.ends_with("|\n" + line + "\n")) << result.output;

  const auto same =
      testing_support::run_program(LEAGUEDIFF_BINARY, {"../plain", "../plain"}, {}, "out");
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_TRUE(same.output.ends_with("|\nNo club changed its league; no league file written\n"))
      << same.output;
}

TEST(LeagueChangesLine, NamesTheFilesWrittenTheFilesNotWrittenAndTheBackup) {
  const struct {
    std::map<std::string, int> written, not_written;
    const char* backup;
    const char* line;
  } cases[] = {
      {{{"Wales.league", 1}}, {}, "", "League changes appended to Wales.league (1 club)\n"},
      {{},
       {{"Wales.league", 2}, {"Spain.league", 1}},
       "",
       "Not written: Spain.league (1 club), Wales.league (2 clubs)\n"},
      {{{"Wales.league", 1}},
       {{"Spain.league", 3}},
       "",
       "League changes appended to Wales.league (1 club); not written: Spain.league (3 clubs)\n"},
      {{{"Wales.league", 4}},
       {},
       "backups/2027-01-04_013512",
       "League changes appended to Wales.league (4 clubs); the old files are in "
       "backups/2027-01-04_013512\n"},
      {{}, {}, "", "No club changed its league; no league file written\n"},
  };
  for (const auto& c : cases) {
    LeagueChanges changes;
    changes.clubs_per_file = c.written;
    changes.not_written = c.not_written;
    changes.backup = c.backup;
    EXPECT_EQ(changes_line(changes), c.line);
  }
}

TEST_F(LeagueDiffTest, AFailedWriteIsNamedInTheLastLineAndNeverCalledNoChange) {
  const auto expected = expected_files();
  // Every league file of the run is a folder that no file can replace.
  for (const auto& [name, text] : expected)
    std::filesystem::create_directory(std::filesystem::path("out") / name);
  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output.find("No club changed"), std::string::npos) << result.output;
  std::string line = "Not written: ";
  const char* separator = "";
  for (const auto& [file, text] : expected) {
    const auto clubs = std::count(text.begin(), text.end(), '\n') / 2;
    line += separator + file + " (" + std::to_string(clubs) + (clubs == 1 ? " club)" : " clubs)");
    separator = ", ";
  }
  EXPECT_TRUE(result.output.ends_with("|\n" + line + "\n")) << result.output;
}

TEST_F(LeagueDiffTest, TheOldLeagueFilesAreKeptAsSecondNamesInABackupNamedInTheLastLine) {
  const auto run = [](std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"../moved", "../plain"});
    return testing_support::run_program(LEAGUEDIFF_BINARY, extra, {"NO_COLOR=1"}, "out");
  };
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists("out/backups")) << "no old file, nothing to keep";
  const auto first = written_files();
  std::map<std::string, std::filesystem::path> old_files;
  std::map<std::string, ino_t> inodes;
  for (const auto& [name, text] : first) {
    struct stat status {};
    ASSERT_EQ(stat(("out/" + name).c_str(), &status), 0);
    inodes[name] = status.st_ino;
  }
  const auto second = run();
  ASSERT_EQ(second.exit_code, 0);
  const auto backups = testing_support::names_in("out/backups");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(second.output.ends_with("; the old files are in backups/" + backups[0] + "\n"))
      << second.output;
  for (const auto& [name, text] : first) {
    const std::string kept = "out/backups/" + backups[0] + "/" + name;
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0) << kept;
    EXPECT_EQ(status.st_ino, inodes[name]) << "a second name, not a copy: " << name;
    EXPECT_EQ(read_file(kept), text) << name;
  }
  EXPECT_EQ(written_files(), expected_files(2));

  ASSERT_EQ(run({"--no-backup"}).exit_code, 0);
  EXPECT_EQ(testing_support::names_in("out/backups").size(), 1u);
  EXPECT_EQ(written_files(), expected_files(3));
}

TEST_F(LeagueDiffTest, HelpBadArgumentsAndMissingDatabasesHaveTheirExitCodes) {
  const auto help = testing_support::run_program(LEAGUEDIFF_BINARY, {"--help"}, {}, "/");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output, leaguediff_usage);
  EXPECT_EQ(help.error_output, "");
  for (const char* shown : {"ADJUSTED", "UNADJUSTED", "NATION.league", "NO_COLOR", "Exit codes"})
    EXPECT_NE(help.output.find(shown), std::string::npos) << shown;

  const std::string nowhere = (folder_.path() / "nowhere").string();
  const struct {
    std::vector<std::string> arguments;
    std::string out, err;
  } failures[] = {
      {{"--bogus"}, "", "leaguediff: unknown option '--bogus'\n"},
      {{"../moved", "../plain", "../plain"}, "", "leaguediff: more than two databases given\n"},
      {{nowhere, "../plain"},
       "No database found in " + nowhere + "\n",
       "ERROR : Cannot read index file " + nowhere + "/index.dat\n"},
      {{"../moved", nowhere},
       "No database found in " + nowhere + "\n",
       "ERROR : Cannot read index file " + nowhere + "/index.dat\n"},
  };
  for (const auto& c : failures) {
    const auto result =
        testing_support::run_program(LEAGUEDIFF_BINARY, c.arguments, {"NO_COLOR=1"}, "out");
    EXPECT_EQ(result.exit_code, 1) << c.arguments[0];
    EXPECT_TRUE(result.output.ends_with(c.out)) << result.output;
    EXPECT_EQ(result.error_output.substr(0, c.err.size()), c.err) << result.error_output;
  }
  EXPECT_TRUE(written_files().empty());

  // "--" ends the options, so a database may be named like one.
  std::filesystem::rename("moved", "--moved");
  const auto dashed = testing_support::run_program(LEAGUEDIFF_BINARY, {"--", "--moved", "plain"},
                                                   {}, folder_.path().string());
  EXPECT_EQ(dashed.exit_code, 0) << dashed.error_output;
}

TEST_F(LeagueDiffTest, ClubsWithoutANationOrWithANationNamedLikeAPathStayInTheFolder) {
  Database* plain = open_database("plain");
  Database* moved = open_database("moved");
  const auto& move = report_.moved_clubs.front();
  uint8_t* club_record = record_at(plain->clubs, move.club);
  const int32_t nation_id = get_field(club_record, club::nation_id);

  set_field(club_record, club::nation_id, -1);
  EXPECT_EQ(extract_league_changes(moved, plain, "out").clubs(), int(report_.moved_clubs.size()));
  EXPECT_TRUE(std::filesystem::exists("out/No Nation.league"));

  set_field(club_record, club::nation_id, nation_id);
  set_text(record_at(plain->nations, nation_id), nation::short_name, "../../escape");
  for (const auto& entry : std::filesystem::directory_iterator("out"))
    std::filesystem::remove(entry);
  extract_league_changes(moved, plain, "out");
  EXPECT_TRUE(std::filesystem::exists("out/.._.._escape.league"));
  EXPECT_FALSE(std::filesystem::exists("escape.league"));
  database_close(plain);
  database_close(moved);
}

TEST_F(LeagueDiffTest, NamesOfLeagueFilesNeverLeaveTheFolder) {
  const struct {
    const char* nation;
    const char* file;
  } cases[] = {{"England", "England.league"},
               {"..", "_...league"},
               {"", "_.league"},
               {"a/b\\c", "a_b_c.league"},
               {"No Nation", "No Nation.league"}};
  for (const auto& c : cases) EXPECT_EQ(league_file_name(c.nation), c.file) << c.nation;
}

TEST_F(LeagueDiffTest, AsksForWhatTheCommandLineDoesNotGiveAndStopsOnCancel) {
  const std::string plain = (folder_.path() / "plain").string();
  const std::string moved = (folder_.path() / "moved").string();
  auto cancelled = testing_support::run_program(LEAGUEDIFF_BINARY, {}, {}, "out", "\n");
  EXPECT_EQ(cancelled.exit_code, 0);
  EXPECT_TRUE(written_files().empty());
  cancelled = testing_support::run_program(LEAGUEDIFF_BINARY, {moved}, {}, "out", "");
  EXPECT_TRUE(written_files().empty());

  const auto asked =
      testing_support::run_program(LEAGUEDIFF_BINARY, {}, {}, "out", moved + "\n" + plain + "\n");
  EXPECT_EQ(asked.exit_code, 0);
  EXPECT_EQ(written_files(), expected_files());
}

TEST_F(LeagueDiffTest, ADatabaseOrLeagueFolderThatAnotherRunHoldsIsRefused) {
  for (const char* held : {"plain/.database.lock", "out/.league-files.lock"}) {
    const std::filesystem::path lock(held);
    FolderLock other(lock.parent_path(), lock.filename().string(), "hollinify, process 4711");
    ASSERT_EQ(other.state(), FolderLock::State::held);
    const auto result = testing_support::run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"},
                                                     {"NO_COLOR=1"}, "out");
    EXPECT_EQ(result.exit_code, 1) << held;
    EXPECT_NE(result.error_output.find("is in use by another run (hollinify, process 4711)\n"),
              std::string::npos)
        << result.error_output;
    auto files = written_files();
    files.erase(".league-files.lock");  // the other run's
    EXPECT_TRUE(files.empty()) << held;
  }
  // A database chosen twice is one database: the run does not refuse itself.
  const auto same = testing_support::run_program(LEAGUEDIFF_BINARY,
                                                 {"../plain", "../plain/index.dat"}, {}, "out");
  EXPECT_EQ(same.exit_code, 0) << same.error_output;
}

TEST_F(LeagueDiffTest, ASaveOfADatabaseCutShortIsCompletedBeforeItIsRead) {
  // The moved database's clubs, half saved: its index is new, and its clubs wait in a temporary.
  std::filesystem::rename("moved/clubs.dat", "moved/.hollinify-0123abcd.tmp");
  testing_support::write_file("moved/clubs.dat", read_file("plain/clubs.dat"));
  std::string text = "replace journal 1\nclubs.dat\t.hollinify-0123abcd.tmp\n";
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(hash));
  testing_support::write_file("moved/.save-journal", text + end);

  const auto result = testing_support::run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"},
                                                   {"NO_COLOR=1"}, "out");
  EXPECT_EQ(result.exit_code, 0) << result.error_output;
  EXPECT_NE(result.output.find("|\nCompleted the save of the database in ../moved that was cut "
                               "short (1 of its 1 files put in place now)\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(written_files(), expected_files());
}

}  // namespace
