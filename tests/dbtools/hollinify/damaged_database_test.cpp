// The real hollinify on a database that did not load whole: the summary of what is missing, the
// refusal of --yes alone, the second question before the save, --accept-loss; and the bytes of a
// table file that the adjuster does not read, kept through a whole run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbtools/common/database.h"
#include "tests/common/run_program.h"
#include "tests/dbtools/common/damaged_database.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

namespace fs = std::filesystem;
using dbtest::snapshot;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::write_file;

// A database in "db" with euro.cfg and player_setup.cfg, and the adjuster's files in "tools",
// where it runs: a start in 2010, no league file, no renaming.
class DamagedDatabaseRun : public testing::Test {
 protected:
  // The loops in the tests also call this by hand, so that a damaged or saved database does not
  // reach the next round.
  void SetUp() override { make(adjuster_test::small_database()); }

  // Removes both folders first, which lets a test build another database over the one from SetUp.
  void make(const DbMakeOptions& options) {
    fs::remove_all("db");
    fs::remove_all("tools");
    // The qualified name is needed, as a plain make would find only this member, which takes no
    // folder.
    adjuster_test::make("db", options);
    write_file("db/euro.cfg", "*England\n");
    write_file("db/player_setup.cfg", "[Game]\nfirst_season=2001\n");
    fs::create_directory("tools");
    write_file("tools/hollinify.cfg", "2010\n");
    // Empty rather than absent: an empty file renames nothing, but a run without the file ends in
    // a league error.
    write_file("tools/renamings.txt", "");
  }

  // The program runs inside "tools", so its arguments say ../db where the checks on files say db.
  // NO_COLOR keeps colour codes out of the compared text.
  ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return testing_support::run_program(HOLLINIFY_BINARY, arguments, {"NO_COLOR=1"}, "tools",
                                        input);
  }

  // Whether the database in "db" now loads whole.
  static bool loads_whole() {
    // Opens the files on disk again, so the answer is about what the program wrote and not about
    // anything held in memory.
    Database* db = dbtest::open_database("db");
    const bool whole = db->load_report.whole();
    database_close(db);
    return whole;
  }

  static constexpr const char* summary_title = "The database did not load whole:\n";
  static constexpr const char* nothing_written =
      "Nothing written: the database in ../db is as it was\n";
  static constexpr const char* question = "\nOverwrite?\n";
  // Stops where the list of losses begins; the tests append the line of the damage at hand.
  static constexpr const char* second_question =
      "\nSave a damaged database?\nThe database did not load whole. Saving it drops\n";

  testing_support::ScratchFolder scratch_;
};

TEST_F(DamagedDatabaseRun, YesAloneRefusesToSaveAndNamesTheSwitchThatAcceptsTheLoss) {
  for (const dbtest::Damage& damage : dbtest::damages()) {
    SetUp();
    // The expected line is asked for while the database is still whole, and only then are its
    // files damaged.
    const std::string line = damage.summary_line("db");
    damage.apply("db");
    // Taken after the damage, so that the comparison at the end shows the damaged files themselves
    // unchanged, and with them the files in "tools".
    const auto before = snapshot(".");
    const ProgramRun result = run({"../db", "--yes"});
    EXPECT_EQ(result.exit_code, 1) << damage.what;
    const std::string& out = result.output;
    const size_t summary = out.find(summary_title);
    ASSERT_NE(summary, std::string::npos) << damage.what << ":\n" << out;
    // Searching from the title's position accepts the line only as part of the summary or after
    // it.
    EXPECT_NE(out.find(line, summary), std::string::npos) << damage.what << ":\n" << out;
    EXPECT_NE(result.error_output.find("ERROR : --yes alone does not save a database that did "
                                       "not load whole: give --accept-loss as well to save it "
                                       "without what is missing\n"),
              std::string::npos)
        << damage.what << ":\n"
        << result.error_output;
    // Nothing is repaired for a save that cannot come.
    EXPECT_EQ(out.find("Sorting indices"), std::string::npos) << damage.what;
    EXPECT_TRUE(out.ends_with(nothing_written)) << damage.what << ":\n" << out;
    EXPECT_EQ(snapshot("."), before) << damage.what;
  }
}

TEST_F(DamagedDatabaseRun, ASaveNeedsASecondOkThatNamesWhatItDrops) {
  for (const dbtest::Damage& damage : dbtest::damages()) {
    // Only damages flagged checks_pass are expected to come as far as the question; the test of
    // --yes alone covers the others too.
    if (!damage.checks_pass) continue;
    // Three ways to refuse at the second question, after agreeing at the first: the end of input,
    // cancel, and no. Each is the user's choice, hence exit code 0.
    for (const char* refused : {"ok\n", "ok\ncancel\n", "yes\nno\n"}) {
      SetUp();
      const std::string dropped = damage.dropped_line("db");
      damage.apply("db");
      const auto before = snapshot(".");
      const ProgramRun result = run({"../db"}, refused);
      EXPECT_EQ(result.exit_code, 0) << damage.what << ", " << refused;
      const std::string& out = result.output;
      const size_t asked = out.find(question);
      ASSERT_NE(asked, std::string::npos) << damage.what << ":\n" << out;
      // The positions prove the order: the summary comes before the first question, and the search
      // for the second one starts at the first.
      EXPECT_LT(out.find(summary_title), asked) << damage.what;
      EXPECT_NE(out.find(second_question + dropped + "and every link to what is dropped.\n", asked),
                std::string::npos)
          << damage.what << ":\n"
          << out;
      EXPECT_EQ(out.find("Writing database"), std::string::npos) << damage.what;
      EXPECT_TRUE(out.ends_with(nothing_written)) << damage.what << ":\n" << out;
      EXPECT_EQ(snapshot("."), before) << damage.what << ", " << refused;
    }

    // A new database with the same damage, this time with one ok for each of the two questions.
    SetUp();
    damage.apply("db");
    const ProgramRun saved = run({"../db"}, "ok\nok\n");
    EXPECT_EQ(saved.exit_code, 0) << damage.what;
    EXPECT_NE(saved.output.find(second_question), std::string::npos) << damage.what;
    // The name of the backup follows here and differs from run to run, so the text is compared
    // only up to the folder that holds it.
    EXPECT_TRUE(saved.output.find("\nDatabase saved in ../db, with its player_setup.cfg; the old "
                                  "files are in ../db/backups/") != std::string::npos)
        << damage.what << ":\n"
        << saved.output;
    // The save dropped the links along with the records they led to; a link left over would make
    // the saved database load damaged again.
    EXPECT_TRUE(loads_whole()) << damage.what;
  }
}

TEST_F(DamagedDatabaseRun, YesWithAcceptLossSavesWithoutAsking) {
  for (const dbtest::Damage& damage : dbtest::damages()) {
    if (!damage.checks_pass) continue;
    SetUp();
    damage.apply("db");
    const ProgramRun result = run({"--yes", "--accept-loss", "../db"});
    EXPECT_EQ(result.exit_code, 0) << damage.what;
    EXPECT_NE(result.output.find(summary_title), std::string::npos) << damage.what;
    // Warning and progress bar are searched as one text, which proves that no question comes
    // between them.
    EXPECT_NE(result.output.find("Warning : Saving a database that did not load whole, as "
                                 "--accept-loss allows\nWriting database: "),
              std::string::npos)
        << damage.what << ":\n"
        << result.output;
    EXPECT_EQ(result.output.find("Overwrite?"), std::string::npos) << damage.what;
    EXPECT_TRUE(result.output.find("\nDatabase saved in ../db, with its player_setup.cfg; the old "
                                   "files are in ../db/backups/") != std::string::npos)
        << damage.what << ":\n"
        << result.output;
    EXPECT_TRUE(loads_whole()) << damage.what;
  }
}

// The loader mends bad ids with a warning and still counts the database as whole. So no summary
// appears, and --yes is enough without --accept-loss.
TEST_F(DamagedDatabaseRun, RepairedIdsAreNoLossAndYesSaves) {
  DbMakeOptions options = adjuster_test::small_database();
  options.negative_ids = 2;
  options.too_large_ids = 1;
  options.duplicate_ids = 2;
  // Replaces the database from SetUp, whose ids are in order, by one with five bad ids.
  make(options);
  const ProgramRun result = run({"../db", "--yes"});
  EXPECT_EQ(result.exit_code, 0) << result.error_output;
  EXPECT_NE(result.output.find("Warning : Negative id in"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(summary_title), std::string::npos) << result.output;
  EXPECT_TRUE(result.output.find("\nDatabase saved in ../db, with its player_setup.cfg; the old "
                                 "files are in ../db/backups/") != std::string::npos)
      << result.output;
}

TEST_F(DamagedDatabaseRun, BytesOfAKindTheAdjusterDoesNotReadSurviveARun) {
  // history.dat, which every run makes longer, between bytes of a kind nobody reads.
  const std::string before = dbtest::noise(20, 5), after = dbtest::noise(33, 6);
  // history.dat then holds 20 foreign bytes, the history records and 33 more foreign bytes, with
  // index entries of kind 30 for the foreign parts.
  dbtest::share_with_unread_kind("db", "history.dat", before, after, 30);
  const ProgramRun result = run({"../db", "--yes"});
  ASSERT_EQ(result.exit_code, 0) << result.output << result.error_output;

  const std::string history = read_file("db/history.dat");
  // Guards the two substr calls: with a shorter file, the subtraction of the tail's size could
  // wrap below zero.
  ASSERT_GT(history.size(), before.size() + after.size());
  EXPECT_EQ(history.substr(0, before.size()), before);
  EXPECT_EQ(history.substr(history.size() - after.size()), after);
  std::vector<int32_t> unread_offsets;
  for (const IndexEntry& entry : dbtest::index_entries("db")) {
    if (entry.kind == 30) unread_offsets.push_back(entry.offset);
    if (entry.kind == kind_history) {
      // The records still begin behind the 20 leading bytes, although the table has grown.
      EXPECT_EQ(entry.offset, 20);
    }
  }
  // The leading part stays at offset 0. The trailing part is pushed back by the new records, so
  // its entry must have been moved to the file's size less 33.
  EXPECT_EQ(unread_offsets,
            (std::vector<int32_t>{0, static_cast<int32_t>(history.size() - after.size())}));
  EXPECT_TRUE(loads_whole());
}

}  // namespace
