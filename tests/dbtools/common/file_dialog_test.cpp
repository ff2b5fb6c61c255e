#include "dbtools/common/file_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/dbtools/common/output_capture.h"

namespace {

using dbcommon_testing::InputFeed;
using dbcommon_testing::OutputCapture;
using dbcommon_testing::Sink;

// Piped answers are not echoed, so the prompt ends its line itself.
const char* const question = "Select MG0102 database\nDatabase indices (index.dat): \n";

struct PromptCase {
  const char* typed;
  const char* chosen;  // null for Cancel
  const char* shown;   // what the prompt wrote
};

const PromptCase prompt_cases[] = {
    {"/games/mg/data/index.dat\n", "/games/mg/data/index.dat", question},
    {"/games/mg/data\n", "/games/mg/data", question},          // a folder is passed on as well
    {" My Games/MG 0102 \n", " My Games/MG 0102 ", question},  // as typed, blanks included
    {"C:\\MG\\index.dat\r\n", "C:\\MG\\index.dat", question},
    {"index.dat", "index.dat", question},  // the last line of piped input has no line feed
    {"\n", nullptr, question},
    {"\r\n", nullptr, question},
    {"", nullptr, question},
};

// Runs the prompt with `typed` on the standard input; the path chosen, or "<cancel>".
std::string choose(const char* typed, std::string* shown) {
  InputFeed input(typed);
  OutputCapture output(1, Sink::file);
  if (!input.ok() || !output.ok()) return "<no redirection>";
  char* path = open_file_dialog("Select MG0102 database", "Database indices", "index.dat",
                                 FileDialogStyle::explorer);
  *shown = output.finish();
  std::string chosen = path != nullptr ? path : "<cancel>";
  std::free(path);
  return chosen;
}

TEST(FileDialog, PromptsAndReturnsTheLineTypedOrCancels) {
  for (const PromptCase& c : prompt_cases) {
    SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\"");
    std::string shown;
    EXPECT_EQ(choose(c.typed, &shown), c.chosen != nullptr ? c.chosen : "<cancel>");
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(FileDialog, ReadsOnlyTheFirstLine) {
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  std::fputs("first/index.dat\nsecond\n", input);
  std::rewind(input);
  char* path = prompt_for_file(input, output, "Select Hollinified database", "Database indices",
                               "index.dat");
  EXPECT_STREQ(path, "first/index.dat");
  std::free(path);
  char rest[32];
  EXPECT_STREQ(std::fgets(rest, sizeof(rest), input), "second\n");
  std::fclose(input);
  std::fclose(output);
}

// The system dialog opens centred; one that would reach past the screen's far edge ends there.
TEST(FileDialog, CentresOnTheScreen) {
  struct Case {
    int screen, window, start;
  } cases[] = {
      {1024, 400, 312}, {1024, 1024, 0}, {1023, 401, 311}, {1024, 1100, -76}, {800, 801, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(centred_start(c.screen, c.window), c.start) << c.screen << " " << c.window;
}

}  // namespace
