/*
 * Reports user and fatal errors through recording handlers and checks the log line, the order of
 * the handlers and the held mouse button. The handlers write into one shared list of events, which
 * the fixture empties before each test. The handler that ends the process throws instead, so a
 * fatal error can be followed to its end inside the test; the default ending is checked in a child
 * process.
 */
#include "framework/support/failure_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support_fixture.h"

namespace {

// What the installed handlers saw, in order.
std::vector<std::string> events;

// The button is noted at the moment the box opens, which tells whether it is forgotten before or
// after the box.
void record_box(const char* title, const char* text) {
  events.push_back(std::string("box ") + title + ": " + text +
                   (input_state.left_button_down ? " (button down)" : ""));
}

void record_shutdown() {
  events.push_back("shutdown");
}

struct ProcessEnded {
  int status;
};

// The caller counts on this handler not returning. An exception keeps that promise, leaves the
// test running and carries the status out.
[[noreturn]] void throw_instead_of_exit(int status) {
  throw ProcessEnded{status};
}

class FailureReportsTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    events.clear();
    set_failure_handlers({record_box, record_shutdown, throw_instead_of_exit});
    // Held down on purpose, as the tests check that a report sets it back to 0.
    input_state.left_button_down = 1;
  }
};

TEST_F(FailureReportsTest, UserErrorIsLoggedShownAndForgetsTheHeldButton) {
  report_user_error("Area", 12, "add_area() : no room");

  EXPECT_EQ(read_file("msg.out"), "ERROR 'Area'(12): add_area() : no room \n");
  EXPECT_EQ(events, std::vector<std::string>{"box Error: add_area() : no room (button down)"});
  EXPECT_EQ(input_state.left_button_down, 0);
}

TEST_F(FailureReportsTest, UserErrorWithoutHandlersStillLogsAndClears) {
  // Replaces all three handlers with none, so the log line and the released button must not depend
  // on a box being shown.
  set_failure_handlers({});
  report_user_error("Area", 12, "quiet");

  EXPECT_EQ(read_file("msg.out"), "ERROR 'Area'(12): quiet \n");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(input_state.left_button_down, 0);
}

TEST_F(FailureReportsTest, FatalErrorShowsThenShutsDownThenEndsWithMinusOne) {
  try {
    report_fatal_error("scrman", 40, "SCREEN_MANAGER::is_first() : No screens found");
    FAIL() << "report_fatal_error returned";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  EXPECT_EQ(read_file("msg.out"),
            "FATAL 'scrman'(40): SCREEN_MANAGER::is_first() : No screens found \n");
  // The box must come before the shutdown, and the button is still down while it shows, so it is
  // released only afterwards.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "box Fatal: SCREEN_MANAGER::is_first() : No screens found (button down)",
                        "shutdown"}));
  EXPECT_EQ(input_state.left_button_down, 0);
}

using FailureReportsDeathTest = SupportTest;

TEST_F(FailureReportsDeathTest, FatalErrorExitsWithStatusOneByDefault) {
  EXPECT_EXIT(report_fatal_error("main", 1, "gone"), ::testing::ExitedWithCode(1), "");
  // The child process wrote this line. That it can be read here shows that the log reached the
  // disk before the exit.
  EXPECT_EQ(read_file("msg.out"), "FATAL 'main'(1): gone \n");
}

}  // namespace
