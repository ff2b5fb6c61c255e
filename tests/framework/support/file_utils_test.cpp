/*
 * Checks file and folder lookup, reading of the byte order marker and the swapping of memory, each
 * with good and bad arguments. The fixture makes one folder and one file in mixed case and
 * collects error boxes in a shared list. Bad pointers and paths must raise exactly one box and one
 * log line, while ordinary answers such as a missing file must raise none.
 */
#include "framework/support/file_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Box {
  std::string title;
  std::string text;
};
std::vector<Box> boxes;

void record_box(const char* title, const char* text) {
  boxes.push_back({title, text});
}

class FileUtilsTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    boxes.clear();
    // Only the box is handled. The errors tested here are user errors, which neither shut down nor
    // end the program.
    set_failure_handlers({record_box, nullptr, nullptr});
    fs::create_directory("Pictures");
    write_file("Pictures/Default_Pic.RGN", "region");
  }
};

TEST_F(FileUtilsTest, BadArgumentsAreReportedToTheUser) {
  int first = 1;
  int second = 2;
  struct Case {
    std::function<int()> call;
    const char* text;
  };
  // swap_memory returns nothing, so the comma and 0 give its calls the same int result as the
  // others.
  const Case cases[] = {
      {[] { return file_exists(nullptr); }, "file_exists() : filepath passed is null"},
      {[] { return file_exists(""); }, "file_exists() : filepath passed is empty"},
      {[] { return directory_exists(nullptr); }, "directory_exists() : dirpath passed is null"},
      {[] { return directory_exists(""); }, "directory_exists() : dirpath passed is empty"},
      {[&] { return swap_memory(nullptr, &second, 4), 0; },
       "swap_memory() : first pointer passed is null"},
      {[&] { return swap_memory(&first, nullptr, 4), 0; },
       "swap_memory() : second pointer passed is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.clear();
    restart_message_log();
    // Set again for every case, because each report clears it.
    input_state.left_button_down = 1;

    EXPECT_EQ(c.call(), 0);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(input_state.left_button_down, 0);
    const std::string line = read_file("msg.out");
    // Searching backwards from position 0 can match only at the start. The source line number that
    // follows is left out of both checks, so moving code does not break them.
    EXPECT_EQ(line.rfind("ERROR 'utils'(", 0), 0u) << line;
    EXPECT_NE(line.find(std::string("): ") + c.text + " \n"), std::string::npos) << line;
  }
  // A null on one side must leave the other side's value alone.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(FileUtilsTest, FileExistsFollowsTheGamesNames) {
  struct Case {
    const char* path;
    int exists;
  };
  // Separators and case may differ from the disk, but a folder is not a file, and a trailing
  // separator makes a file's path fail.
  const Case cases[] = {
      {"Pictures/Default_Pic.RGN", 1},
      {"pictures\\DEFAULT_PIC.rgn", 1},
      {"PICTURES/default_pic.rgn", 1},
      {"Pictures/missing.rgn", 0},
      {"Pictures", 0},
      {"Pictures/Default_Pic.RGN/", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(file_exists(c.path), c.exists) << c.path;
  EXPECT_TRUE(boxes.empty());
  // No log file at all: looking for a missing file is an answer, not an error.
  EXPECT_FALSE(fs::exists("msg.out"));
}

TEST_F(FileUtilsTest, DirectoryExistsAllowsOneTrailingSeparator) {
  struct Case {
    const char* path;
    int exists;
  };
  // A trailing separator is accepted behind a folder only, in either style. A lone separator is
  // the root and must not be stripped to an empty path.
  const Case cases[] = {
      {"Pictures", 1},
      {"Pictures/", 1},
      {"Pictures\\", 1},
      {"pictures\\", 1},
      {".", 1},
      {"/", 1},
      {"\\", 1},
      {"Missing", 0},
      {"Missing/", 0},
      {"Pictures/Default_Pic.RGN", 0},
      {"Pictures/Default_Pic.RGN\\", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(directory_exists(c.path), c.exists) << c.path;
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileUtilsTest, ByteOrderMarkerIsReadAtTheEndAndKeepsThePosition) {
  struct Case {
    std::string bytes;
    long position;
    uint32_t marker;
  };
  // The marker is the last four bytes, wherever the file stands: F1 at both ends means swapped, F2
  // at both ends native. A mix of the two, or fewer than four bytes, counts as unmarked.
  const Case cases[] = {
      {std::string("data\xF1\xFF\xFF\xF1", 8), 2, byte_order_swapped},
      {std::string("data\xF2\xFF\xFF\xF2", 8), 0, byte_order_native},
      {std::string("\xF2\xFF\xFF\xF2", 4), 4, byte_order_native},
      {std::string("data\xF2\xFF\xFF\xF1", 8), 3, byte_order_unmarked},
      {std::string("\xFF\xFF\xF2", 3), 1, byte_order_unmarked},
      {std::string(), 0, byte_order_unmarked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    write_file("data.bin", c.bytes);
    FILE* file = std::fopen("data.bin", "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, c.position, SEEK_SET), 0);
    EXPECT_EQ(read_byte_order_marker(file), c.marker);
    // Callers may be in the middle of reading, so the jump to the end has to be undone, for
    // unmarked and empty files too.
    EXPECT_EQ(std::ftell(file), c.position);
    std::fclose(file);
  }
  EXPECT_EQ(read_byte_order_marker(nullptr), byte_order_unmarked);
}

TEST_F(FileUtilsTest, SwapMemoryExchangesExactlyLengthBytes) {
  char first[] = "abcdef";
  char second[] = "uvwxyz";
  // The first four bytes change sides, while "ef" and "yz" stay where they were.
  swap_memory(first, second, 4);
  EXPECT_STREQ(first, "uvwxef");
  EXPECT_STREQ(second, "abcdyz");
  // A length of zero or less does nothing and is no error. Taken as unsigned, -3 would become a
  // huge length.
  swap_memory(first, second, 0);
  swap_memory(first, second, -3);
  EXPECT_STREQ(first, "uvwxef");
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
