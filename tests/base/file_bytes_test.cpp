/*
 * Checks two ways of reading a file against small files in a scratch folder: read_file_bytes,
 * which fills a vector, and PrivateFileCopy, whose bytes may be altered freely. Failures are told
 * apart by the errno value stored through the last pointer.
 */
#include "base/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/common/test_environment.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

TEST(FileBytes, ReadsWholeFilesAndSaysWhyNot) {
  ScratchFolder scratch;
  // The length of 4 keeps the embedded zero and the byte after it.
  write_file("game.exe", std::string("MZ\0\x90", 4));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(read_file_bytes("game.exe", &bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'M', 'Z', 0, 0x90}));

  int error = 0;
  EXPECT_FALSE(read_file_bytes("missing.exe", &bytes, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(read_file_bytes(".", &bytes, &error));
  EXPECT_EQ(error, EISDIR);
}

TEST(FileBytes, APrivateCopyNeverChangesTheFile) {
  ScratchFolder scratch;
  // The empty string makes a file of no bytes, which must open as well.
  for (const std::string& content : {std::string("unpatched bytes"), std::string()}) {
    write_file("game.exe", content);
    PrivateFileCopy copy;
    ASSERT_TRUE(copy.open("game.exe"));
    ASSERT_EQ(copy.bytes().size(), content.size());
    for (uint8_t& byte : copy.bytes()) byte = 'X';
    PrivateFileCopy moved = std::move(copy);
    EXPECT_EQ(std::string(moved.bytes().begin(), moved.bytes().end()),
              std::string(content.size(), 'X'));
    EXPECT_EQ(read_file("game.exe"), content);
  }
  PrivateFileCopy missing;
  int error = 0;
  EXPECT_FALSE(missing.open("missing.exe", &error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
