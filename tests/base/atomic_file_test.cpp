#include "base/atomic_file.h"

#include <sys/stat.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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

// Makes `link` a symbolic link holding `target`; false where this user may not make links.
bool make_link(const fs::path& target, const fs::path& link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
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

TEST_F(AtomicFileTest, ALinkStaysALinkAndTheFileBehindItGetsTheNewBytes) {
  fs::create_directories("game/data");
  fs::create_directory("kit");
  write_file("game/Mg0102.exe", "old game");
  write_file("game/data/index.dat", "old index");
  struct Case {
    const char* about;
    std::vector<std::pair<fs::path, fs::path>> links;  // (held, link), made in order
    fs::path written;                                  // the name the writer is given
    fs::path behind;                                   // the file that must hold the new bytes
  };
  const Case cases[] = {
      {"a link holding an absolute path",
       {{fs::absolute("game/Mg0102.exe"), "kit/Mg0102.exe"}},
       "kit/Mg0102.exe",
       "game/Mg0102.exe"},
      {"a relative link into another folder",
       {{"../game/data/index.dat", "kit/index.dat"}},
       "kit/index.dat",
       "game/data/index.dat"},
      {"a chain of links, each relative to its own folder",
       {{"data/index.dat", "game/current.dat"}, {"../game/current.dat", "kit/chain.dat"}},
       "kit/chain.dat",
       "game/data/index.dat"},
      {"a link to a file that is not there yet",
       {{"../game/data/new.league", "kit/new.league"}},
       "kit/new.league",
       "game/data/new.league"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    std::vector<fs::path> links;
    for (const auto& [held, link] : c.links) {
      if (!make_link(held, link)) GTEST_SKIP() << "this user may not make symbolic links";
      links.push_back(link);
    }
    std::string failure;
    ASSERT_TRUE(write_file_atomically(c.written, bytes_of(c.about), &failure)) << failure;
    for (const fs::path& link : links) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(read_file(link), c.about) << link;
    }
    EXPECT_EQ(read_file(c.behind), c.about);
    AtomicFile file(c.written);
    EXPECT_EQ(fs::weakly_canonical(file.replaced()), fs::weakly_canonical(c.behind));
    EXPECT_EQ(fs::weakly_canonical(file.folder()), fs::weakly_canonical(c.behind.parent_path()));
  }
  // No temporary left beside a link or beside a file behind one.
  for (const char* folder : {"kit", "game", "game/data"})
    for (const std::string& name : names_in(folder)) EXPECT_NE(name.front(), '.') << name;
}

TEST_F(AtomicFileTest, ALinkThatLeadsBackToItselfIsRefusedWithItsReason) {
  if (!make_link("b.dat", "a.dat") || !make_link("a.dat", "b.dat"))
    GTEST_SKIP() << "this user may not make symbolic links";
  AtomicFile file("a.dat");
  EXPECT_FALSE(file.created());
  EXPECT_FALSE(file.write(bytes_of("x")));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.failed_step(), AtomicFile::Step::follow_link);
  EXPECT_EQ(file.failure(),
            "cannot follow the link to the file (" + std::string(strerror(ELOOP)) + ")");
  EXPECT_EQ(refusal_to_replace("a.dat"), file.failure());
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST_F(AtomicFileTest, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  // Even where this user could write to it (the superuser), nobody has the permission to.
  fs::create_directory("real");
  write_file("real/clubs.dat", "old clubs");
  fs::permissions("real/clubs.dat", fs::perms::owner_read | fs::perms::group_read);
  std::vector<fs::path> names = {"real/clubs.dat"};
  if (make_link("real/clubs.dat", "linked.dat")) names.push_back("linked.dat");
  for (const fs::path& name : names) {
    SCOPED_TRACE(name);
    AtomicFile file(name);
    EXPECT_FALSE(file.created());
    EXPECT_FALSE(file.write(bytes_of("new clubs")));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.failed_step(), AtomicFile::Step::check_target);
    EXPECT_EQ(file.failure(), "the file is read-only");
    std::string failure;
    EXPECT_FALSE(write_file_atomically(name, bytes_of("new clubs"), &failure));
    EXPECT_EQ(failure, "the file is read-only");
    EXPECT_EQ(refusal_to_replace(name), "the file is read-only");
  }
  EXPECT_EQ(read_file("real/clubs.dat"), "old clubs");
  EXPECT_EQ(names_in("real"), std::vector<std::string>{"clubs.dat"});
  EXPECT_EQ(refusal_to_replace("real/missing.dat"), std::nullopt);

  // For a writer that may write to any file, any permission to write is enough. Windows has
  // no such writer: its read-only attribute alone decides.
#if !defined(_WIN32)
  if (geteuid() != 0) return;
  fs::permissions("real/clubs.dat", fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::add);
  std::string failure;
  EXPECT_TRUE(write_file_atomically("real/clubs.dat", bytes_of("new clubs"), &failure)) << failure;
  EXPECT_EQ(read_file("real/clubs.dat"), "new clubs");
#endif
}

TEST_F(AtomicFileTest, AFolderInThePlaceOfTheFileIsRefusedBeforeAnythingIsWritten) {
  // Found only at the rename, it would cut short a step that replaces several files.
  fs::create_directories("league/England.league");
  std::vector<fs::path> names = {"league/England.league"};
  if (make_link("league/England.league", "linked.league")) names.push_back("linked.league");
  for (const fs::path& name : names) {
    SCOPED_TRACE(name);
    AtomicFile file(name);
    EXPECT_FALSE(file.created());
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.failed_step(), AtomicFile::Step::check_target);
    EXPECT_EQ(file.failure(), "it is a folder");
    EXPECT_EQ(refusal_to_replace(name), "it is a folder");
  }
  EXPECT_TRUE(fs::is_directory("league/England.league"));
  EXPECT_EQ(names_in("league"), std::vector<std::string>{"England.league"});
}

#if !defined(_WIN32)  // where files carry an owner and a group of their own
// A group this process belongs to other than its own, or none.
std::optional<gid_t> another_group_of_mine() {
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[static_cast<size_t>(i)] != getegid()) return groups[static_cast<size_t>(i)];
  return std::nullopt;
}

TEST_F(AtomicFileTest, TheReplacementKeepsTheOwnerAndGroupWhereThisUserMayGiveThem) {
  // The superuser may give a file to anyone; another user only to the groups it is in.
  const bool superuser = geteuid() == 0;
  const uid_t owner = superuser ? 4321 : geteuid();
  const std::optional<gid_t> group =
      superuser ? std::optional<gid_t>(4322) : another_group_of_mine();
  if (!group) GTEST_SKIP() << "this user belongs to no group but its own, so none can be kept";
  write_file("Mg0102.exe", "old game");
  ASSERT_EQ(::chown("Mg0102.exe", owner, *group), 0) << strerror(errno);
  // Set after the owner, as a change of owner clears it, and so does a write by a user without
  // the privilege: the replacement must keep it all the same.
  const mode_t mode = S_ISGID | S_IRWXU | S_IRGRP | S_IXGRP;
  ASSERT_EQ(::chmod("Mg0102.exe", mode), 0);

  std::string failure;
  ASSERT_TRUE(write_file_atomically("Mg0102.exe", bytes_of("new game"), &failure)) << failure;
  struct stat status {};
  ASSERT_EQ(::stat("Mg0102.exe", &status), 0);
  EXPECT_EQ(status.st_uid, owner);
  EXPECT_EQ(status.st_gid, *group);
  EXPECT_EQ(status.st_mode & 07777, mode);
  EXPECT_EQ(read_file("Mg0102.exe"), "new game");
}
#endif

}  // namespace
