// leaguediff on a database that did not load whole: it compares nothing and writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/run_program.h"
#include "tests/dbtools/common/damaged_database.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

namespace fs = std::filesystem;

// Runs every kind of damage against each side of the comparison in turn, leaving the other
// database whole, so a load check made on only one of the two arguments would fail here.
TEST(LeagueDiffOnADamagedDatabase, EitherDatabaseNotLoadedWholeStopsTheRunBeforeAnyFile) {
  testing_support::ScratchFolder scratch;
  for (const char* damaged : {"moved", "plain"}) {
    for (const dbtest::Damage& damage : dbtest::damages()) {
      const std::string what = std::string(damaged) + ", " + damage.what;
      // Each round rebuilds both databases, so damage from the round before can't carry over, and
      // out starts empty for the file check at the end.
      fs::remove_all("plain");
      fs::remove_all("moved");
      fs::remove_all("out");
      fs::create_directory("out");
      DbMakeOptions options;
      options.random = 7;
      options.persons = 600;
      std::string error;
      ASSERT_TRUE(make_database("plain", options, nullptr, &error)) << error;
      // Same seed and person count as plain, so the moved clubs are the only option that differs
      // between the two databases.
      options.move_clubs = 4;
      ASSERT_TRUE(make_database("moved", options, nullptr, &error)) << error;
      // Taken before the damage is applied, while the database is still whole.
      const std::string line = damage.summary_line(damaged);
      damage.apply(damaged);

      const auto result = testing_support::run_program(LEAGUEDIFF_BINARY, {"../moved", "../plain"},
                                                       {"NO_COLOR=1"}, "out");
      EXPECT_EQ(result.exit_code, 1) << what;
      EXPECT_NE(result.output.find("The database did not load whole:\n"), std::string::npos)
          << what << ":\n"
          << result.output;
      EXPECT_NE(result.output.find(line), std::string::npos) << what << ":\n" << result.output;
      EXPECT_NE(result.error_output.find("ERROR : The database in ../" + std::string(damaged) +
                                         " did not load whole; leaguediff compares whole "
                                         "databases only\n"),
                std::string::npos)
          << what << ":\n"
          << result.error_output;
      // Neither outcome of a comparison may be printed, be it a list of changes or the message
      // that there are none.
      EXPECT_EQ(result.output.find("League changes"), std::string::npos) << what;
      EXPECT_EQ(result.output.find("No club changed"), std::string::npos) << what;
      // The program runs inside out, hence the ../ paths, so a file it wrote under a plain
      // relative name would show up here.
      EXPECT_TRUE(testing_support::names_in("out").empty()) << what;
    }
  }
}

}  // namespace
