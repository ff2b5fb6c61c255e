#include "base/folder_lock.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <filesystem>

#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;
using State = FolderLock::State;

TEST(FolderLock, ASecondLockOfTheFolderIsRefusedAndToldWhoHoldsIt) {
  testing_support::ScratchFolder scratch;
  fs::create_directory("db");
  {
    FolderLock first("db", ".lock", "hollinify, process 4711");
    ASSERT_EQ(first.state(), State::held);
    FolderLock second("db", ".lock", "leaguediff, process 4712");
    EXPECT_EQ(second.state(), State::in_use);
#if !defined(_WIN32)  // where a locked file can still be read
    EXPECT_EQ(second.holder(), "hollinify, process 4711");
#endif
    FolderLock other_name("db", ".other.lock", "leaguediff, process 4712");
    EXPECT_EQ(other_name.state(), State::held);
  }
  // Let go: the file goes with the lock, and the next run takes the folder.
  EXPECT_FALSE(fs::exists("db/.lock"));
  FolderLock next("db", ".lock", "hollinify, process 4713");
  EXPECT_EQ(next.state(), State::held);
}

TEST(FolderLock, ALockFileLeftByAKilledRunIsTakenAgain) {
  testing_support::ScratchFolder scratch;
  testing_support::write_file(".lock", "hollinify, process 1\n");
  FolderLock lock("", ".lock", "hollinify, process 2");
  EXPECT_EQ(lock.state(), State::held);
  EXPECT_EQ(testing_support::read_file(".lock"), "hollinify, process 2\n");
}

#if !defined(_WIN32)  // where a folder's permissions keep its owner from writing
TEST(FolderLock, AFolderThatCannotBeWrittenCannotBeLocked) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  testing_support::ScratchFolder scratch;
  fs::create_directory("read-only");
  fs::permissions("read-only", fs::perms::owner_read | fs::perms::owner_exec);
  FolderLock lock("read-only", ".lock", "hollinify");
  EXPECT_EQ(lock.state(), State::unavailable);
  fs::permissions("read-only", fs::perms::owner_all);
  FolderLock missing("no such folder", ".lock", "hollinify");
  EXPECT_EQ(missing.state(), State::unavailable);
}
#endif

}  // namespace
