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
