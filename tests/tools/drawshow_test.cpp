// drawshow's screens demo where nobody can use it: it must say so and end, not wait for input
// that never comes.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"

namespace {

TEST(DrawshowScreens, WithoutADisplayEndsAtOnceSayingWhy) {
  testing_support::ScratchFolder scratch;
  testing_support::ScopedEnvironment environment;
  environment.set("DISPLAY", std::nullopt);
  environment.set("WAYLAND_DISPLAY", std::nullopt);
  environment.set("PLATESHOP_VIDEO", std::nullopt);
  environment.set("PLATESHOP_INPUT", std::nullopt);
  environment.set("BF_DATA", KIT_DATA_DIR);
  const testing_support::ProgramRun run =
      testing_support::run_program_within(60, DRAWSHOW_PROGRAM, {"screens"});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.error_output.find("no display"), std::string::npos) << run.error_output;
}

}  // namespace

namespace {

// Scripted input arrives all at once, as a quick click does: each press must still be seen by
// the screen while its button is down, before the release queued behind it.
TEST(DrawshowScreens, PressesReleasedBeforeTheNextStepStillReachTheScreen) {
  testing_support::ScratchFolder scratch;
  testing_support::ScopedEnvironment environment;
  environment.set("PLATESHOP_VIDEO", "null");
  environment.set("BF_DATA", KIT_DATA_DIR);
  testing_support::write_file("clicks.txt",
                              "move 87 75\nleft-down\nleft-up\n"     // the File title
                              "move 64 127\nleft-down\nleft-up\n");  // its Save item
  environment.set("PLATESHOP_INPUT", "clicks.txt");
  const testing_support::ProgramRun run =
      testing_support::run_program_within(60, DRAWSHOW_PROGRAM, {"screens"});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.output, "screen: Objects\nopened: File\nchosen: Save\n") << run.error_output;
}

}  // namespace

namespace {

// The guides in their viewers, headless: the picture guios must give their pictures back to the
// shared cache before it goes at exit, and the run ends when the scripted input is used up.
TEST(DrawshowViewers, EndCleanlyOnceTheScriptedInputIsUsedUp) {
  for (const char* viewer : {"history", "help"}) {
    testing_support::ScratchFolder scratch;
    testing_support::ScopedEnvironment environment;
    for (const std::string& name : testing_support::folder_setting_names)
      environment.set(name, std::nullopt);
    environment.set("PLATESHOP_VIDEO", "null");
    environment.set("BF_DATA", KIT_DATA_DIR);
    environment.set("MG3_HISTORY", KIT_HISTORY_DIR);
    environment.set("MG3_HELP", KIT_HELP_DIR);
    testing_support::write_file("moves.txt", "move 440 470\nleft-down\nleft-up\n");
    environment.set("PLATESHOP_INPUT", "moves.txt");
    const testing_support::ProgramRun run =
        testing_support::run_program_within(60, DRAWSHOW_PROGRAM, {viewer});
    EXPECT_FALSE(run.timed_out) << viewer;
    EXPECT_EQ(run.exit_code, 0) << viewer << ": " << run.error_output;
    EXPECT_EQ(run.error_output, "") << viewer;
  }
}

}  // namespace
