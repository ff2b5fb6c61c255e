/*
 * Runs the league diff program as a child process on two small generated databases and compares
 * the league files, backups, output and exit codes with what the tests work out for themselves.
 * The fixture makes the databases and keeps the report of the moved clubs, from which
 * expected_files builds the right answer without the program's help. Most runs start in the folder
 * "out", so their arguments are relative to it ("../plain"), while the tests' own paths are
 * relative to the scratch folder above. Locks, journals, links and blocking folders are put in
 * place by hand before a run to bring about the states under test. A few tests call the library's
 * functions directly instead.
 */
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
using dbtest::snapshot;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::write_file;

// A whole journal of an interrupted step with the lines `body`, closed by its checksum.
std::string whole_journal(const std::string& body) {
  // The heading line is hashed together with the body, so it has to be in the text before the
  // loop; the closing line is not part of its own checksum.
  const std::string text = "replace journal 1\n" + body;
  uint64_t hash = 0xcbf29ce484222325ull;
  // This is 64-bit FNV-1a: xor first, then multiply, with overflow wrapping as unsigned arithmetic
  // does. The loop variable is unsigned because a signed char above 0x7f would extend its sign
  // into the upper bytes and change the hash.
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  char end[32];
  // The hash is padded to 16 hex digits, so the line has a fixed length: 4 + 16 + 1 characters and
  // the closing null take 22 of the 32 bytes.
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(hash));
  return text + end;
}

// An unadjusted database and an adjusted copy in which some clubs moved to another league.
class LeagueDiffTest : public testing::Test {
 protected:
  void SetUp() override {
    DbMakeOptions options;
    options.random = 7;
    options.persons = 1500;
    std::string error;
    ASSERT_TRUE(make_database("plain", options, nullptr, &error)) << error;
    // Only the number of moves changes between the two calls. The random seed and the number of
    // persons stay the same, because expected_files looks up clubs of the moved database by their
    // slots in the plain one.
    options.move_clubs = 6;
    ASSERT_TRUE(make_database("moved", options, &report_, &error)) << error;
    ASSERT_EQ(report_.moved_clubs.size(), 6u);
    // Programs are started in this folder, so it must exist before the first run; it begins empty,
    // and what is in it later was put there by a run or by the test itself.
    std::filesystem::create_directory("out");
  }

  // The league files that the moves should give: per file, the records in club slot order.
  std::map<std::string, std::string> expected_files(int runs = 1) {
    Database* plain = open_database("plain");
    // The map sorts the moves by slot, whatever order the report lists them in, and so gives the
    // record order that the files are compared in.
    std::map<int32_t, int32_t> moves;  // club slot -> new league
    for (const auto& move : report_.moved_clubs) moves[move.club] = move.to_league;
    std::map<std::string, std::string> files;
    for (const auto& [slot, league] : moves) {
      // The club's name and nation come from the unadjusted database; only the new league comes
      // from the report.
      const uint8_t* club_record = record_at(plain->clubs, slot);
      const std::string file =
          league_file_name(nation_name_by_id(plain, get_field(club_record, club::nation_id)));
      // Each club adds two lines, its name and its new league, and clubs of one nation gather in
      // one file. Other tests count clubs as newlines divided by two on the strength of this.
      files[file] += std::string(get_text(club_record, club::name)) + "\n" +
                     std::string(*league_name_by_id(plain, league)) + "\n";
    }
    database_close(plain);
    for (auto& [name, text] : files) {
      // The text of one run is copied first because `text` grows in the loop: with runs = 3 it is
      // appended twice, giving three times the single text.
      const std::string once = text;
      for (int run = 1; run < runs; ++run) text += once;
    }
    return files;
  }

  // The league files of "out"; the folder of backups is left out.
  std::map<std::string, std::string> written_files() {
    std::map<std::string, std::string> files;
    for (const std::string& name : testing_support::names_in("out")) {
      // Names are not filtered, so a leftover file that names_in lists makes a comparison with
      // expected_files fail. The check follows symbolic links, so a linked league file counts as a
      // file too.
      if (std::filesystem::is_regular_file(std::filesystem::path("out") / name))
        files[name] = read_file(std::filesystem::path("out") / name);
    }
    return files;
  }

  // As a member it is built before SetUp runs, so relative names such as "plain" already fall
  // inside the scratch folder there.
  testing_support::ScratchFolder folder_;
  // Filled by the call that makes "moved"; the call for "plain" passes no report.
  DbMakeReport report_;
};

// One database is named by its index file and the other by its folder, so both forms are covered.
// The second run would leave the same text as the first if it overwrote instead of appending.
TEST_F(LeagueDiffTest, WritesEachMovedClubToItsNationsFileAndAppendsOnEachRun) {
  for (int run = 1; run <= 2; ++run) {
    const auto result = testing_support::run_program(LEAGUEDIFF_BINARY,
                                                     {"../moved/index.dat", "../plain"}, {}, "out");
    EXPECT_EQ(result.exit_code, 0);
    // Whole maps are compared, so a surplus file fails the test as well as a missing or wrong one.
    EXPECT_EQ(written_files(), expected_files(run)) << "run " << run;
  }
}

TEST_F(LeagueDiffTest, AFileThatCannotBeReplacedFailsTheRunAndTheOthersAreWrittenWhole) {
  const auto expected = expected_files();
  // With a single league file, blocking it would leave no other file to show that the run carries
  // on after the failure.
  ASSERT_GE(expected.size(), 2u);
  const std::string blocked = expected.begin()->first;
  // A folder under the league file's name can be neither read nor replaced as a file, and this
  // holds whatever rights the test runs with.
  std::filesystem::create_directory(std::filesystem::path("out") / blocked);
  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  // One failed file is enough for exit code 1, even though the others are written.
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
  // Nobody may write the file now, but its folder stays writable, so a rename over it would still
  // succeed. The run has to refuse because of the file's own mode.
  fs::permissions(fs::path("out") / read_only, fs::perms::owner_read | fs::perms::group_read);
  // The player keeps this league file in a folder of its own and links it in.
  fs::create_directory("kept");
  testing_support::write_file(fs::path("kept") / linked, "earlier\n");
  // A relative link target is resolved from the folder that holds the link, so "../kept" is right
  // from inside "out".
  fs::create_symlink(fs::path("../kept") / linked, fs::path("out") / linked);

  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.error_output.find("ERROR : Cannot write league file " + read_only +
                                     ": the file is read-only\n"),
            std::string::npos)
      << result.error_output;
  EXPECT_EQ(read_file(fs::path("out") / read_only), "kept\n");
  // Renaming a new file over the link would turn it into a plain file and leave the text in "kept"
  // old; the link must survive and its target must grow.
  EXPECT_TRUE(fs::is_symlink(fs::path("out") / linked));
  EXPECT_EQ(read_file(fs::path("kept") / linked), "earlier\n" + expected.at(linked));
  std::vector<std::string> names = testing_support::names_in("out");
  std::erase(names, "backups");  // where the linked file's old bytes are kept
  EXPECT_EQ(names.size(), expected.size());
  // Neither a temporary nor a backup may stay behind in the folder that the link points into.
  EXPECT_EQ(testing_support::names_in("kept"), std::vector<std::string>{linked});
}

TEST_F(LeagueDiffTest, ARunEndsWithEachLeagueFileAndItsNumberOfClubs) {
  const auto result = testing_support::run_program(
      LEAGUEDIFF_BINARY, {"../moved/index.dat", "../plain"}, {"NO_COLOR=1"}, "out");
  std::string line = "League changes appended to ";
  const char* separator = "";
  for (const auto& [file, text] : expected_files()) {
    // Two lines make a club: a file with 4 newlines is listed as "(2 clubs)", one with 2 newlines
    // as "(1 club)".
    const auto clubs = std::count(text.begin(), text.end(), '\n') / 2;
    line += separator + file + " (" + std::to_string(clubs) + (clubs == 1 ? " club)" : " clubs)");
    separator = ", ";
  }
  ASSERT_GE(result.output.size(), line.size() + 1);
  // The bar and newline in front pin the summary to a line of its own, directly after a line that
  // ends in a bar.
  EXPECT_TRUE(result.output.ends_with("|\n" + line + "\n")) << result.output;

  // A database compared with itself has no differences, which counts as success with its own
  // closing line.
  const auto same =
      testing_support::run_program(LEAGUEDIFF_BINARY, {"../plain", "../plain"}, {}, "out");
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_TRUE(same.output.ends_with("|\nNo club changed its league; no league file written\n"))
      << same.output;
}

TEST(LeagueChangesLine, NamesTheFilesWrittenTheFilesNotWrittenAndTheBackup) {
  // The maps sort by name, so Spain.league comes first in the expected line although the case
  // lists Wales.league first. Exactly 1 gives the singular, and an empty backup name leaves out
  // the clause about the old files.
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

// With every file blocked nothing is written, although clubs did move. A summary that looked only
// at the files written would report no change here, so the failed files and their club counts must
// be named.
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
  // Extra options go in front of the two databases.
  const auto run = [](std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"../moved", "../plain"});
    return testing_support::run_program(LEAGUEDIFF_BINARY, extra, {"NO_COLOR=1"}, "out");
  };
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists("out/backups")) << "no old file, nothing to keep";
  const auto first = written_files();
  std::map<std::string, std::filesystem::path> old_files;
  std::map<std::string, ino_t> inodes;
  // The inode numbers are noted between the runs, because the second run gives the league files'
  // names to new files.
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
    // The same inode together with the old text also shows that the run put a new file in place:
    // appending to the old one would have changed the text under both names.
    EXPECT_EQ(status.st_ino, inodes[name]) << "a second name, not a copy: " << name;
    EXPECT_EQ(read_file(kept), text) << name;
  }
  EXPECT_EQ(written_files(), expected_files(2));

  // Without a backup the run still appends, giving three times the text, and the one backup folder
  // from before remains the only one.
  ASSERT_EQ(run({"--no-backup"}).exit_code, 0);
  EXPECT_EQ(testing_support::names_in("out/backups").size(), 1u);
  EXPECT_EQ(written_files(), expected_files(3));
}

// The names of `files` as a restore lists them.
std::string listed(const std::map<std::string, std::string>& files) {
  std::string names;
  // An empty `names` marks the first entry, so the list has no leading comma; the map gives the
  // names in sorted order.
  for (const auto& [name, text] : files) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// Writes `text` as the file `path`, making the folders it is in.
void write_with_folders(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  write_file(path, text);
}

// Follows the last file name directly, hence the leading space, and closes the message with its
// newline.
constexpr const char* not_in_backup =
    " (league files that the run which made the backup made new, or did not change)\n";

TEST_F(LeagueDiffTest, ARestorePutsBackTheLeagueFilesAsTheyWereBeforeTheRunAndCanBeUndone) {
  namespace fs = std::filesystem;
  const auto run = [] {
    return run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"}, {"NO_COLOR=1"}, "out");
  };
  ASSERT_EQ(run().exit_code, 0);
  // One league file is removed below, so a second one is needed for the backup to hold anything.
  ASSERT_GE(expected_files().size(), 2u);
  // The next run makes this file anew, so its backup cannot hold it.
  const std::string made_new = expected_files().rbegin()->first;
  // After this the second run writes one run's text to this file and two runs' text to the others.
  // `before` lacks it, while `after_run` has it.
  fs::remove(fs::path("out") / made_new);
  const auto before = written_files();
  ASSERT_EQ(run().exit_code, 0);
  const auto after_run = written_files();
  const std::vector<std::string> backups = names_in("out/backups");
  ASSERT_EQ(backups.size(), 1u);

  const auto restored =
      run_program(LEAGUEDIFF_BINARY, {"--restore", "backups/" + backups[0]}, {"NO_COLOR=1"}, "out");
  EXPECT_EQ(restored.exit_code, 0) << restored.error_output;
  auto now = written_files();
  EXPECT_EQ(now.at(made_new), after_run.at(made_new)) << "left as the run made it";
  now.erase(made_new);
  EXPECT_EQ(now, before);
  const std::vector<std::string> after_restore = names_in("out/backups");
  // The restore saved the files it replaced in a second backup. Index 1 is taken as that newer
  // one, which relies on names_in giving sorted names and on later backups sorting last.
  ASSERT_EQ(after_restore.size(), 2u);
  EXPECT_EQ(restored.output,
            "Restored " + std::to_string(before.size()) + " league files in . from backups/" +
                backups[0] + ": " + listed(before) + "; the files they replaced are in backups/" +
                after_restore[1] + "\nNot in the backup, so left as they are: " + made_new +
                not_in_backup);
  // Copies, not second names: a program that appends to a restored file in place leaves the
  // backup as it is.
  for (const auto& [name, text] : before)
    EXPECT_EQ(fs::hard_link_count(fs::path("out") / name), 1u) << name;

  // The restore's own backup undoes it; from another folder, and without a further backup.
  const std::string undo = "out/backups/" + after_restore[1];
  // The folder to restore into follows from the backup's path, not from where the program runs:
  // started one level up, it restores into "out" and names that folder in its message instead of
  // ".".
  const auto undone = run_program(LEAGUEDIFF_BINARY, {"--no-backup", "--restore", undo},
                                  {"NO_COLOR=1"}, folder_.path().string());
  EXPECT_EQ(undone.exit_code, 0) << undone.error_output;
  EXPECT_EQ(written_files(), after_run);
  EXPECT_EQ(names_in("out/backups"), after_restore);
  EXPECT_EQ(undone.output, "Restored " + std::to_string(before.size()) +
                               " league files in out from " + undo + ": " + listed(before) +
                               "\nNot in the backup, so left as they are: " + made_new +
                               not_in_backup);
}

TEST_F(LeagueDiffTest, WhatIsNotABackupOfLeagueFilesIsNotRestoredAndNothingChanges) {
  namespace fs = std::filesystem;
  // A normal run first gives "out" real league files that a wrong restore could damage.
  ASSERT_EQ(run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"}, {}, "out").exit_code, 0);
  fs::create_directories("out/backups/empty");
  write_with_folders("out/backups/database/index.dat", "");
  write_with_folders("out/backups/notes/readme.txt", "kept by hand\n");
  write_with_folders("out/backups/deeper/2027/England.league", "A\nB\n");
  write_with_folders("elsewhere/England.league", "A\nB\n");  // not in a folder of backups
  // Taken once after the setup and compared after the last case, so a change made by any of the
  // refused restores is caught.
  const auto before = snapshot("out");
  // The first two cases fail on the path itself: one is not under a folder "backups", the other
  // does not exist. The rest are proper backup folders without a league file directly inside; one
  // in a subfolder does not count.
  const struct {
    std::string backup, reason;
  } cases[] = {
      {"../elsewhere", "is not a backup folder (FOLDER/backups/NAME)"},
      {"backups/none", "is not a backup folder (FOLDER/backups/NAME)"},
      {"backups/empty", "holds no league files"},
      {"backups/database", "holds no league files"},
      {"backups/notes", "holds no league files"},
      {"backups/deeper", "holds no league files"},
  };
  for (const auto& c : cases) {
    const auto result =
        run_program(LEAGUEDIFF_BINARY, {"--restore", c.backup}, {"NO_COLOR=1"}, "out");
    EXPECT_EQ(result.exit_code, 1) << c.backup;
    EXPECT_EQ(result.output, "Nothing restored\n") << c.backup;
    EXPECT_NE(result.error_output.find("ERROR : " + c.backup + " " + c.reason), std::string::npos)
        << result.error_output;
  }
  // Wrong arguments are reported under the program's name at the start of the error output, before
  // any restore is tried.
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } bad_arguments[] = {
      {{"--restore"}, "leaguediff: --restore needs the BACKUP folder"},
      {{"--restore", "backups/x", "../plain"},
       "leaguediff: --restore puts a backup back and compares no databases"},
  };
  for (const auto& c : bad_arguments) {
    const auto result = run_program(LEAGUEDIFF_BINARY, c.arguments, {"NO_COLOR=1"}, "out");
    EXPECT_EQ(result.exit_code, 1) << c.error;
    EXPECT_TRUE(result.error_output.starts_with(c.error)) << result.error_output;
  }
  EXPECT_EQ(snapshot("out"), before);
  EXPECT_EQ(names_in("elsewhere"), std::vector<std::string>{"England.league"});
}

TEST_F(LeagueDiffTest, ABackupThatCannotBePutBackWholeLeavesEveryLeagueFileAsItWas) {
  namespace fs = std::filesystem;
  // The first run finds no old files to keep, so it takes the second one to make the backup.
  for (int run = 1; run <= 2; ++run)
    ASSERT_EQ(run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"}, {}, "out").exit_code, 0);
  const std::vector<std::string> backups = names_in("out/backups");
  ASSERT_EQ(backups.size(), 1u);
  // A folder where the last league file was: the others would be put back before it failed.
  const fs::path blocked = fs::path("out") / expected_files().rbegin()->first;
  fs::remove(blocked);
  fs::create_directory(blocked);
  const auto before = snapshot("out");

  const auto result =
      run_program(LEAGUEDIFF_BINARY, {"--restore", "backups/" + backups[0]}, {"NO_COLOR=1"}, "out");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, "Nothing restored\n");
  EXPECT_NE(result.error_output.find(blocked.filename().string() + ": it is a folder\n"),
            std::string::npos)
      << result.error_output;
  EXPECT_NE(result.error_output.find("ERROR : backups/" + backups[0] +
                                     " is not restored; the league files are as they were\n"),
            std::string::npos)
      << result.error_output;
  // Restoring file by file until the blocked one would leave a mix of old and new files, so the
  // obstacle has to be found before the first file is put back.
  EXPECT_EQ(snapshot("out"), before);
  EXPECT_TRUE(fs::is_directory(blocked));
}

TEST_F(LeagueDiffTest, ARestoreIsRefusedWhileAnotherRunHoldsTheFilesAndCompletesACutShortSave) {
  namespace fs = std::filesystem;
  write_file("out/England.league", "Old Club\nOld League\n");
  write_with_folders("out/backups/kept/England.league", "Kept Club\nKept League\n");
  {
    // The block ends this lock's life before the second restore, which needs the folder free. The
    // last argument is the text by which the refusal names the holder.
    FolderLock other("out", ".league-files.lock", "leaguediff, process 4711");
    ASSERT_EQ(other.state(), FolderLock::State::held);
    // Taken while the lock is held, so the lock's own file is on both sides of the comparison.
    const auto before = snapshot("out");
    const auto held =
        run_program(LEAGUEDIFF_BINARY, {"--restore", "backups/kept"}, {"NO_COLOR=1"}, "out");
    EXPECT_EQ(held.exit_code, 1);
    EXPECT_EQ(held.output, "Nothing restored\n");
    EXPECT_NE(held.error_output.find(
                  "Another run is using the league files in . (leaguediff, process 4711)\n"),
              std::string::npos)
        << held.error_output;
    EXPECT_EQ(snapshot("out"), before);
  }
  // A run cut short among its renames: its new France.league waits in a temporary. Completed
  // first, it is not renamed later over what the restore put back.
  write_file("out/France.league", "Old Club\nOld League\n");
  write_file("out/.leaguediff-0123abcd.tmp", "Old Club\nOld League\nNew Club\nNew League\n");
  // Each journal line names a league file, a tab and the temporary that is to replace it.
  // England's temporary does not exist, so its rename counts as done already; only France's is
  // left, hence "1 of its 2 files".
  write_file("out/.save-journal",
             whole_journal("France.league\t.leaguediff-0123abcd.tmp\nEngland.league\t"
                           ".leaguediff-89abcdef.tmp\n"));
  const auto restored = run_program(LEAGUEDIFF_BINARY, {"--no-backup", "--restore", "backups/kept"},
                                    {"NO_COLOR=1"}, "out");
  EXPECT_EQ(restored.exit_code, 0) << restored.error_output;
  EXPECT_EQ(restored.output,
            "Completed the save of the league files in . that was cut short (1 of its 2 files put "
            "in place now)\nRestored 1 league file in . from backups/kept: England.league\nNot in "
            "the backup, so left as they are: France.league" +
                std::string(not_in_backup));
  EXPECT_EQ(read_file("out/England.league"), "Kept Club\nKept League\n");
  // Four lines show that the waiting temporary was put in place; the backup holds no
  // France.league, so the restore leaves that result alone.
  EXPECT_EQ(read_file("out/France.league"), "Old Club\nOld League\nNew Club\nNew League\n");
  EXPECT_EQ(names_in("out"),
            (std::vector<std::string>{"England.league", "France.league", "backups"}));
}

TEST_F(LeagueDiffTest, HelpBadArgumentsAndMissingDatabasesHaveTheirExitCodes) {
  // Started in the root folder, where no database lies: help has to work without one.
  const auto help = testing_support::run_program(LEAGUEDIFF_BINARY, {"--help"}, {}, "/");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output, leaguediff_usage);
  EXPECT_EQ(help.error_output, "");
  for (const char* shown :
       {"ADJUSTED", "UNADJUSTED", "NATION.league", "--restore BACKUP", "NO_COLOR", "Exit codes"})
    EXPECT_NE(help.output.find(shown), std::string::npos) << shown;

  // An absolute path makes the expected messages independent of the folder the program runs in.
  const std::string nowhere = (folder_.path() / "nowhere").string();
  // `out` is compared with the end of the output and `err` with the start of the error output; an
  // empty `out` matches any output.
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
  // Run from the scratch folder because the argument itself must begin with dashes; "../--moved"
  // would not look like an option.
  const auto dashed = testing_support::run_program(LEAGUEDIFF_BINARY, {"--", "--moved", "plain"},
                                                   {}, folder_.path().string());
  EXPECT_EQ(dashed.exit_code, 0) << dashed.error_output;
}

TEST_F(LeagueDiffTest, ClubsWithoutANationOrWithANationNamedLikeAPathStayInTheFolder) {
  Database* plain = open_database("plain");
  Database* moved = open_database("moved");
  const auto& move = report_.moved_clubs.front();
  // Points into the open database's own records, so the edits below are seen by the next
  // extract_league_changes call without any saving.
  uint8_t* club_record = record_at(plain->clubs, move.club);
  const int32_t nation_id = get_field(club_record, club::nation_id);

  set_field(club_record, club::nation_id, -1);
  // A club whose nation is -1 is still counted and goes to a file of its own, so the total stays
  // equal to the number of moves.
  EXPECT_EQ(extract_league_changes(moved, plain, "out").clubs(), int(report_.moved_clubs.size()));
  EXPECT_TRUE(std::filesystem::exists("out/No Nation.league"));

  // The club needs its real nation back, or the renamed nation below would have no file written
  // for this club.
  set_field(club_record, club::nation_id, nation_id);
  set_text(record_at(plain->nations, nation_id), nation::short_name, "../../escape");
  // Clears the first call's files, so that what is checked next comes from the second call. This
  // removal takes a folder only when it is empty.
  for (const auto& entry : std::filesystem::directory_iterator("out"))
    std::filesystem::remove(entry);
  extract_league_changes(moved, plain, "out");
  EXPECT_TRUE(std::filesystem::exists("out/.._.._escape.league"));
  EXPECT_FALSE(std::filesystem::exists("escape.league"));
  database_close(plain);
  database_close(moved);
}

TEST_F(LeagueDiffTest, NamesOfLeagueFilesNeverLeaveTheFolder) {
  // Slashes and backslashes each become one underscore. An empty name and ".." get an underscore
  // in front: "_" + ".." + ".league" gives "_...league". A longer name that starts with dots keeps
  // them, as ".._.._escape.league" in the test above shows.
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
  // The last argument is what the program reads as typed input. An empty line cancels and is no
  // error, so the exit code is 0.
  auto cancelled = testing_support::run_program(LEAGUEDIFF_BINARY, {}, {}, "out", "\n");
  EXPECT_EQ(cancelled.exit_code, 0);
  EXPECT_TRUE(written_files().empty());
  // Here one database is given and the input ends at once when the other is asked for; that must
  // not write files either.
  cancelled = testing_support::run_program(LEAGUEDIFF_BINARY, {moved}, {}, "out", "");
  EXPECT_TRUE(written_files().empty());

  // The adjusted database is asked for first, then the unadjusted one, in the same order as on the
  // command line.
  const auto asked =
      testing_support::run_program(LEAGUEDIFF_BINARY, {}, {}, "out", moved + "\n" + plain + "\n");
  EXPECT_EQ(asked.exit_code, 0);
  EXPECT_EQ(written_files(), expected_files());
}

TEST_F(LeagueDiffTest, ADatabaseOrLeagueFolderThatAnotherRunHoldsIsRefused) {
  for (const char* held : {"plain/.database.lock", "out/.league-files.lock"}) {
    const std::filesystem::path lock(held);
    // Splits the path into the folder to lock and the lock file's name. The lock lasts for one
    // turn of the loop, so the league folder is tried with the database free again.
    FolderLock other(lock.parent_path(), lock.filename().string(), "hollinify, process 4711");
    ASSERT_EQ(other.state(), FolderLock::State::held);
    const auto result = testing_support::run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"},
                                                     {"NO_COLOR=1"}, "out");
    EXPECT_EQ(result.exit_code, 1) << held;
    // The message names the folder as the program was given it from inside "out", not as the test
    // sees it.
    const std::string what =
        lock.parent_path() == "plain" ? "database in ../plain" : "league files in .";
    EXPECT_NE(result.error_output.find("Another run is using the " + what +
                                       " (hollinify, process 4711)\n"),
              std::string::npos)
        << result.error_output;
    auto files = written_files();
    // Present only in the turn that locks "out"; erasing a missing key does nothing in the other.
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
  // Until the save is completed, clubs.dat holds the unadjusted clubs. Read in that state it would
  // not show the moves, so the final comparison depends on the temporary being put in place first.
  testing_support::write_file("moved/clubs.dat", read_file("plain/clubs.dat"));
  testing_support::write_file("moved/.save-journal",
                              whole_journal("clubs.dat\t.hollinify-0123abcd.tmp\n"));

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
