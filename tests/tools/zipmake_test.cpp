// zipmake as a player runs it: from another folder, adding files to a new archive and then to an
// existing one, and refusing what it cannot add without touching the archive.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/support/archive.h"
#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::write_file;

// A member that cannot be opened gives "(none)", which none of the files added here contains, so a
// missing member fails the comparison instead of looking like an empty one.
std::string member_of(const std::string& archive_path, const std::string& name) {
  ZIP_ARCHIVE* archive = zopen(archive_path.c_str(), name.c_str(), zip_mode_read, 0, 0);
  if (!archive) return "(none)";
  std::string text;
  // Smaller than the 303-byte member on purpose of no single read being enough; the loop appends
  // pieces until a read returns 0.
  char buffer[64];
  while (const size_t got = zread(buffer, 1, sizeof buffer, archive)) text.append(buffer, got);
  zclose(&archive);
  return text;
}

TEST(Zipmake, AddsFilesUnderTheirNamesToANewArchiveAndThenToItAgain) {
  testing_support::ScratchFolder scratch;
  fs::create_directories("files");
  fs::create_directories("elsewhere");
  write_file("files/general.dat", "Season 2001/02\n");
  // A long run of one byte above 0x7F with different bytes after it, so both the run and what
  // follows must come back unchanged.
  write_file("files/squad.dat", std::string(300, '\xC8') + "end");
  write_file("files/coach.dat", "coach");
  // Full paths are needed because the program runs in "elsewhere", where a relative name would be
  // looked up.
  const std::string archive = (scratch.path() / "game.sav").string();
  const std::string files = (scratch.path() / "files").string();

  auto run = run_program(ZIPMAKE_PROGRAM,
                         {"--out", archive, "--type", "4", "--tag", "77", files + "/general.dat",
                          files + "/squad.dat"},
                         {}, "elsewhere");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  // The second run gives neither type nor tag. The first bytes are checked after it, so they also
  // show that adding a file keeps the values the archive was made with.
  run = run_program(ZIPMAKE_PROGRAM, {"--out", archive, files + "/coach.dat"}, {}, "elsewhere");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;

  EXPECT_EQ(member_of(archive, "general.dat"), "Season 2001/02\n");
  EXPECT_EQ(member_of(archive, "squad.dat"), std::string(300, '\xC8') + "end");
  EXPECT_EQ(member_of(archive, "coach.dat"), "coach");
  const std::string bytes = read_file(archive);
  // The length is given because the text contains zero bytes, which would otherwise end it after
  // the first character. Both numbers are stored low byte first, and 0x4D is 77.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x04\0\0\0\x4D\0\0\0", 8));  // type 4, tag 77
  EXPECT_TRUE(testing_support::names_in("elsewhere").empty());
}

TEST(Zipmake, WhatCannotBeAddedFailsAndLeavesTheArchiveAsItWas) {
  testing_support::ScratchFolder scratch;
  write_file("general.dat", "season");
  // Every case below is compared with this archive, so the test stops if it cannot be made.
  ASSERT_EQ(run_program(ZIPMAKE_PROGRAM, {"--out", "game.sav", "general.dat"}).exit_code, 0);
  const std::string before = read_file("game.sav");
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  // The cases share one archive and cover a name already present, unreadable files, bad option
  // values and incomplete command lines.
  const Case cases[] = {
      {{"--out", "game.sav", "general.dat"}, "zopen(): File general.dat already in zip"},
      {{"--out", "game.sav", "missing.dat"}, "unable to read 'missing.dat'"},
      {{"--out", "game.sav", "."}, "unable to read '.'"},
      {{"--out", "game.sav", "--type", "2", "general.dat"}, "--type must be 3 or 4"},
      {{"--out", "game.sav", "--tag", "20", "general.dat"}, "--tag must be"},
      {{"--out", "game.sav"}, "at least one FILE"},
      {{"--colour", "red"}, "usage: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const auto run = run_program(ZIPMAKE_PROGRAM, c.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.error_output.find(c.said), std::string::npos) << run.error_output;
    // Compared after each case rather than at the end, so the trace names the case that changed
    // the archive.
    EXPECT_EQ(read_file("game.sav"), before);
  }
}

}  // namespace
