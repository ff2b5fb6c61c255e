/*
 * Compares the exact bytes that the console functions write, with the standard streams captured in
 * a file or on a pseudo-terminal. standard_output sets NO_COLOR, runs a piece of writing and
 * returns the captured text. The same calls are then expected to give colour sequences or plain
 * text, and messages must start on a line of their own even while a progress bar is being drawn.
 */
#include "dbtools/common/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/common/test_environment.h"
#include "tests/dbtools/common/output_capture.h"

namespace {

using dbcommon_testing::OutputCapture;
using dbcommon_testing::Sink;
using testing_support::ScopedEnvironment;

// What `write` sends to the standard output when that is `sink`, with NO_COLOR as given.
template <typename Write>
std::string standard_output(Sink sink, const std::optional<std::string>& no_colour, Write write) {
  ScopedEnvironment environment;
  // Set before the writing starts and restored on return, so each call can ask for a different
  // setting within one process.
  environment.set("NO_COLOR", no_colour);
  OutputCapture output(1, sink);
  // A marker instead of a failure lets the caller skip the test where no pseudo-terminal can be
  // had.
  if (!output.ok()) return "<no capture>";
  write();
  return output.finish();
}

// The phases of a run: a label, ordinary text, a failure word, and a progress bar of two cells.
void colours_in_use() {
  set_colour(colour_white, colour_black);
  std::printf("Reading database: ");
  progress_begin();
  progress_cell();
  progress_cell();
  progress_end();
  set_colour(colour_red, colour_black);
  std::printf("Failed\n");
  set_colour(colour_grey, colour_black);
}

TEST(Console, ColoursBecomeAnsiSequencesOnATerminal) {
  std::string shown = standard_output(Sink::terminal, std::nullopt, colours_in_use);
  if (shown == "<no capture>") GTEST_SKIP() << "no pseudo-terminal available";
  // Grey on black is the terminal's own colours; a cell is a blank on blue.
  EXPECT_EQ(shown,
            "\033[97;49mReading database: "
            "\033[39;49m|"
            "\033[30;44m \033[39;49m"
            "\033[30;44m \033[39;49m"
            "|\n"
            "\033[31;49mFailed\n"
            "\033[39;49m");
}

// Without colours a cell is drawn as '#', since a blank on blue would not be seen. A file gets
// this form by itself, a terminal when NO_COLOR is "1".
TEST(Console, PlainTextWhereColoursAreNotWanted) {
  const std::string plain = "Reading database: |##|\nFailed\n";
  EXPECT_EQ(standard_output(Sink::file, std::nullopt, colours_in_use), plain);
  std::string refused = standard_output(Sink::terminal, "1", colours_in_use);
  if (refused == "<no capture>") GTEST_SKIP() << "no pseudo-terminal available";
  EXPECT_EQ(refused, plain);
  // An empty NO_COLOR counts as not set.
  EXPECT_NE(standard_output(Sink::terminal, "", colours_in_use), plain);
}

TEST(Console, ErrorsAndWarningsGoToTheirOwnStreams) {
  // This capture of the error stream surrounds the one of the standard output, so each message can
  // be traced to its stream.
  OutputCapture errors(2, Sink::file);
  std::string warnings = standard_output(Sink::file, std::nullopt, [] {
    emit_warning("No %s found\n", "hollinify.cfg");
    emit_error("Cannot open index file at %s\n", "data/club.dat");
  });
  EXPECT_EQ(warnings, "Warning : No hollinify.cfg found\n");
  EXPECT_EQ(errors.finish(), "ERROR : Cannot open index file at data/club.dat\n");
}

TEST(Console, AMessageNeverFollowsAHalfDrawnBarOnItsLine) {
  const struct {
    const char* what;
    void (*write)();
    const char* out;
  } cases[] = {
      {"a warning between cells",
       [] {
         // The warning first ends the line "|#"; the bar then goes on below it, without a second
         // opening '|'.
         progress_begin();
         progress_cell();
         emit_warning("Negative id in %s\n", "t.dat");
         progress_cell();
         progress_end();
       },
       "|#\nWarning : Negative id in t.dat\n#|\n"},
      {"two warnings before the first cell",
       [] {
         progress_begin();
         // The first warning ends the bar's line. The second finds the line already ended and must
         // not add an empty one.
         emit_warning("one\n");
         emit_warning("two\n");
         progress_cell();
         progress_end();
       },
       "|\nWarning : one\nWarning : two\n#|\n"},
      {"an error on the other stream",
       [] {
         // The message goes to the error stream, yet the bar's line on the standard output is
         // ended too, because both may show on one screen.
         progress_begin();
         progress_cell();
         emit_error("Cannot open %s\n", "t.dat");
         progress_end();
       },
       "|#\n|\n"},
      {"a warning after the bar",
       [] {
         progress_begin();
         progress_cell();
         progress_end();
         // progress_end has already ended the line, so no further line break is due.
         emit_warning("after\n");
       },
       "|#|\nWarning : after\n"},
  };
  for (const auto& c : cases) {
    // Keeps the error case's message out of the test's own output; its text is not compared here.
    OutputCapture errors(2, Sink::file);
    EXPECT_EQ(standard_output(Sink::file, std::nullopt, c.write), c.out) << c.what;
  }
}

}  // namespace
