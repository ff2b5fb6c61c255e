/*
 * Exercises the writing of files through a temporary that takes the target's place only on commit.
 * Each test runs with a scratch folder and the owner name tester, writes through AtomicFile or
 * write_file_atomically, and checks what is then on disk, such as contents, permissions, room
 * taken or leftover temporaries. The owner name outlives a single test, which is why the fixture
 * sets it both before and after.
 */
#include "base/atomic_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/native_file.h"
#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// A view, not a copy: the string must outlive it. A literal passed inside a call becomes a
// temporary string that lasts until the full expression ends.
std::span<const uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A temporary as an interrupted run of `owner` would leave it, written `age` ago.
fs::path leave_temporary(const std::string& owner, const std::string& digits,
                         std::chrono::seconds age) {
  const fs::path path = "." + owner + "-" + digits + ".tmp";
  write_file(path, "half a picture");
  // Set after the write, which would itself stamp the file with the present time.
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
  return path;
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override { set_temporary_owner("tester"); }
  void TearDown() override { set_temporary_owner("kit"); }
  ScratchFolder scratch_;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileKeepingItsPermissions) {
  write_file("picture.rgn", "old picture");
  // This is 0640, unlikely to be what a new file gets by default, so a match shows that the old
  // file's permissions were carried over.
  const auto kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions("picture.rgn", kept);
  ASSERT_TRUE(write_file_atomically("picture.rgn", bytes_of("new")));
  EXPECT_EQ(read_file("picture.rgn"), "new");
#if !defined(_WIN32)  // where files carry permissions of their own
  EXPECT_EQ(fs::status("picture.rgn").permissions(), kept);
#endif
  EXPECT_EQ(names_in("."), std::vector<std::string>{"picture.rgn"});
}

TEST_F(AtomicFileTest, AnUnfinishedWriteLeavesTheOldFileAndNoTemporary) {
  write_file("index.dat", "old index");
  {
    AtomicFile file("index.dat");
    ASSERT_TRUE(file.created());
    ASSERT_TRUE(file.write(bytes_of("new index, but the run ends here")));
    // Even a finished file does not replace the target without commit; leaving the scope must drop
    // the temporary.
    ASSERT_TRUE(file.finish());
  }
  EXPECT_EQ(read_file("index.dat"), "old index");
  EXPECT_EQ(names_in("."), std::vector<std::string>{"index.dat"});
}

TEST_F(AtomicFileTest, LargeWritesArriveWholeAndInOrder) {
  std::string expected;
  AtomicFile file("table.dat");
  // Twenty pieces of 1000 bytes and twenty of 300000 make 6020000 bytes; neighbours differ in
  // letter, so a swap or a loss shows up.
  for (int piece = 0; piece < 40; ++piece) {
    // Pieces below and above the buffer's size.
    const std::string text(static_cast<size_t>(piece % 2 ? 300000 : 1000),
                           static_cast<char>('a' + piece % 26));
    ASSERT_TRUE(file.write(bytes_of(text)));
    expected += text;
  }
  EXPECT_EQ(file.length(), static_cast<int64_t>(expected.size()));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read_file("table.dat"), expected);
}

TEST_F(AtomicFileTest, SparseWritesReadBackAsWrittenAndLeaveTheZerosUnstored) {
  // 12388 bytes, three blocks of 4096 and 100 more, so at least two whole blocks of zeros remain
  // wherever the run starts.
  const std::string zeros(3 * 4096 + 100, '\0');
  const std::string picture(5000, 'p');
  // Zeros at the start, between bytes, at the end, and a tail too short for a whole block;
  // each case after a 48-byte header, so that no piece starts on a block.
  const std::vector<std::vector<std::string>> cases = {
      {zeros, picture},         {picture, zeros, picture},
      {picture, zeros},         {picture, zeros, zeros, "x"},
      {std::string(100, '\0')}, {picture, std::string(4095, '\0')},
  };
  for (const auto& pieces : cases) {
    std::string expected(48, 'h');
    AtomicFile file("picture.rgn");
    ASSERT_TRUE(file.write(bytes_of(expected)));
    for (const std::string& piece : pieces) {
      ASSERT_TRUE(file.write_sparse(piece.data(), piece.size()));
      expected += piece;
    }
    EXPECT_EQ(file.length(), static_cast<int64_t>(expected.size()));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read_file("picture.rgn"), expected);
  }

  // A picture whose lower half is black takes half the room of one written whole.
  const std::string half_black = std::string(512 * 1024, 'p') + std::string(512 * 1024, '\0');
  for (const bool sparse : {false, true}) {
    AtomicFile file(sparse ? "sparse.rgn" : "whole.rgn");
    ASSERT_TRUE(sparse ? file.write_sparse(half_black.data(), half_black.size())
                       : file.write(bytes_of(half_black)));
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(fs::file_size("sparse.rgn"), fs::file_size("whole.rgn"));
  EXPECT_EQ(read_file("sparse.rgn"), half_black);
#if !defined(_WIN32)  // where the file system keeps holes for any file
  struct stat sparse_status {};
  struct stat whole_status {};
  ASSERT_EQ(::stat("sparse.rgn", &sparse_status), 0);
  ASSERT_EQ(::stat("whole.rgn", &whole_status), 0);
  // st_blocks counts the room really allotted. Half the picture is zeros, so about 50% is
  // expected, and the bound of 75% leaves slack for the file system's own rounding.
  EXPECT_LT(sparse_status.st_blocks, whole_status.st_blocks * 3 / 4);
#endif
}

TEST_F(AtomicFileTest, ATargetNamedAsLongAsTheFileSystemAllowsCanBeReplaced) {
  // 251 + 4 = 255 bytes, the usual limit for one name, so a temporary named after the target with
  // anything added could not be created.
  const std::string name = std::string(251, 'p') + ".RGN";
  write_file(name, "old");
  ASSERT_TRUE(write_file_atomically(name, bytes_of("new")));
  EXPECT_EQ(read_file(name), "new");
}

TEST_F(AtomicFileTest, AFailureSaysWhichStepFailedAndWhy) {
  AtomicFile file(fs::path("no such folder") / "picture.rgn");
  EXPECT_FALSE(file.created());
  // After a failed creation the later calls fail too, and failed_step still names the first
  // failure.
  EXPECT_FALSE(file.write(bytes_of("x")));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.failed_step(), AtomicFile::Step::create);
  EXPECT_EQ(file.failure(), "cannot create a temporary file beside it (No such file or directory)");
  EXPECT_FALSE(fs::exists("no such folder"));
}

TEST_F(AtomicFileTest, TheNextWriteRemovesOnlyItsOwnAbandonedTemporaries) {
  fs::create_directory("db");
  fs::current_path("db");
  const fs::path abandoned = leave_temporary("tester", "0123abcd", std::chrono::hours(1));
  const fs::path just_made = leave_temporary("tester", "4567abcd", std::chrono::seconds(0));
  const fs::path other_program = leave_temporary("plateshop", "89abcdef", std::chrono::hours(1));
  // As old as the abandoned one, so only the lock can save it.
  const fs::path locked = leave_temporary("tester", "00000000", std::chrono::hours(1));
  // Eight characters, but not hexadecimal digits, so the name must not be taken for a temporary.
  const fs::path lookalike = leave_temporary("tester", "notours!", std::chrono::hours(1));
  const int held = native_file::open_for_reading(locked);
  ASSERT_TRUE(native_file::try_lock(held));  // a run that is still writing it

  ASSERT_TRUE(write_file_atomically("index.dat", bytes_of("index")));
  // Held until the write is over, since closing the file gives up the lock.
  native_file::close(held);

  EXPECT_FALSE(fs::exists(abandoned));
  for (const fs::path& kept : {just_made, other_program, locked, lookalike})
    EXPECT_TRUE(fs::exists(kept)) << kept;
  fs::current_path("..");
}

TEST_F(AtomicFileTest, OwnerNamesAreShortAndSafe) {
  set_temporary_owner("../evil name that is far too long");
  AtomicFile file("x.dat");
  ASSERT_TRUE(file.created());
  std::vector<std::string> names = names_in(".");
  ASSERT_EQ(names.size(), 1u);
  // The dots, slash and spaces are dropped and 12 characters kept, giving 1 + 12 + 1 + 8 + 4 = 26.
  // The eight digits vary, so only the length is compared.
  EXPECT_EQ(names[0].size(), std::string(".evilnamethat-01234567.tmp").size()) << names[0];
  EXPECT_EQ(names[0].find('/'), std::string::npos);
}

}  // namespace
