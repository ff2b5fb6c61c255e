// What every tool says to --help: everything there is to give it, on standard output, with exit
// code 0, from any folder, without fonts or a display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"

namespace {

// The words are searched for anywhere in the output, so the help may be reworded or reordered as
// long as each switch, setting and subcommand listed here is still named.
TEST(ToolHelp, ListsEverySwitchAndExitCodeOnStandardOutput) {
  struct Case {
    const char* program;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {FNTMAKE_PROGRAM, {"--font", "--size", "--out", "BF_DATA", "Exit codes"}},
      {LDBMAKE_PROGRAM, {"--out", "--dump", "MG3_DATA", "Exit codes"}},
      {PICMAKE_PROGRAM, {"--scene", "--size", "--out", "--variant", "pitch", "Exit codes"}},
      {DRAWSHOW_PROGRAM,
       {"text", "box", "screens", "BF_DATA", "PLATESHOP_VIDEO", "PLATESHOP_PIXEL_FORMAT",
        "PLATESHOP_INPUT", "serve", "join", "MG3_NET_PORT", "MG3_NET_LISTEN", "MG3_NET_BROADCAST",
        "Exit codes"}},
      {ZIPMAKE_PROGRAM, {"--out", "--type", "--tag", "Exit codes"}},
  };
  testing_support::ScratchFolder scratch;
  testing_support::ScopedEnvironment environment;
  environment.set("DISPLAY", std::nullopt);
  // The data folder does not exist, so a tool that loads its fonts before it looks at --help would
  // fail here.
  environment.set("BF_DATA", "nowhere");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const testing_support::ProgramRun run =
        testing_support::run_program_within(60, c.program, {"--help"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.error_output, "");
    for (const std::string& word : c.named)
      EXPECT_NE(run.output.find(word), std::string::npos) << word;
    // The tools run in the empty scratch folder, and asking for help must not create a file there.
    EXPECT_TRUE(testing_support::names_in(".").empty());
  }
}

// The reverse of --help: the usage goes to the error output, standard output stays empty for
// whoever reads it, and the exit code is 1. No tool in the list may know --colour.
TEST(ToolHelp, AWrongArgumentFailsWithTheUsage) {
  testing_support::ScratchFolder scratch;
  for (const char* program :
       {FNTMAKE_PROGRAM, LDBMAKE_PROGRAM, PICMAKE_PROGRAM, DRAWSHOW_PROGRAM, ZIPMAKE_PROGRAM}) {
    SCOPED_TRACE(program);
    const testing_support::ProgramRun run =
        testing_support::run_program_within(60, program, {"--colour", "red"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.error_output.find("usage: "), std::string::npos) << run.error_output;
  }
}

}  // namespace
