#include "dbtools/common/text_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A temporary file holding `content`, positioned at its start.
std::FILE* file_with(const std::string& content) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return file;
}

std::string take(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

TEST(TextFile, ReadLineDropsFormFeedsAndTheLineFeedOnly) {
  std::FILE* file = file_with("ab\fc\n\f\nsecond\r\nlast");
  EXPECT_EQ(take(read_line(file)), "abc");
  EXPECT_EQ(take(read_line(file)), "");
  EXPECT_EQ(take(read_line(file)), "second\r");
  EXPECT_FALSE(std::feof(file));
  // The last line needs no line feed; after it there is nothing more.
  EXPECT_EQ(take(read_line(file)), "last");
  EXPECT_EQ(take(read_line(file)), "");
  EXPECT_TRUE(std::feof(file));
  close_file(file);
}

TEST(TextFile, ReadLineTakesLinesOfAnyLength) {
  // Around the first buffer size and its doublings.
  for (std::size_t length : {127u, 128u, 129u, 255u, 256u, 1000u}) {
    std::string line(length, 'x');
    line.back() = 'y';
    std::FILE* file = file_with(line + "\nnext\n");
    EXPECT_EQ(take(read_line(file)), line) << length;
    EXPECT_EQ(take(read_line(file)), "next");
    close_file(file);
  }
}

// Every line read_limited_line gives from `content` with a buffer of `size` bytes.
std::vector<std::string> limited_lines(const std::string& content, int size) {
  std::FILE* file = file_with(content);
  std::vector<char> buffer(static_cast<std::size_t>(size));
  std::vector<std::string> lines;
  while (read_limited_line(buffer.data(), size, file)) lines.emplace_back(buffer.data());
  close_file(file);
  return lines;
}

TEST(TextFile, ReadLimitedLineCutsAtLineEndsAndAtTheSize) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(limited_lines("Arsenal\r\nLeeds\rjunk\nlast", 64), (Lines{"Arsenal", "Leeds", "last"}));
  // A line longer than the buffer comes in pieces; its line feed ends up alone.
  EXPECT_EQ(limited_lines("abcdefgh\nij\n", 5), (Lines{"abcd", "efgh", "", "ij"}));
  EXPECT_EQ(limited_lines("", 64), Lines{});
}

TEST(TextFile, FileLengthKeepsThePosition) {
  std::FILE* file = file_with("0123456789");
  std::fseek(file, 3, SEEK_SET);
  EXPECT_EQ(file_length(file), 10);
  EXPECT_EQ(std::ftell(file), 3);
  EXPECT_EQ(std::fgetc(file), '3');
  EXPECT_EQ(close_file(file), 0);
}

TEST(TextFile, ClosingNoFileFails) {
  EXPECT_EQ(close_file(nullptr), -1);
}

}  // namespace
