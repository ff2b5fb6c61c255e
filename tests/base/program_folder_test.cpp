// The running program's own folder, from the system and from the name it was started by.

#include "base/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::write_file;

const fs::path test_folder = fs::canonical(TEST_PROGRAM_FOLDER);

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  EXPECT_EQ(program_folder(nullptr), test_folder);
  EXPECT_EQ(program_folder("no such name"), test_folder);  // the system knows better
}

#if !defined(_WIN32)  // the system names the running program there; argv[0] is not read
TEST(ProgramFolder, FromTheNameTheProgramWasStartedBy) {
  ScratchFolder scratch;
  fs::create_directories("bin/sub");
  write_file("bin/tool", "#!/bin/sh\n");
  fs::permissions("bin/tool", fs::perms::owner_all);
  write_file("bin/data", "not runnable");
  fs::permissions("bin/data", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory_symlink(fs::absolute("bin"), "linked");
  fs::create_symlink(fs::absolute("bin/tool"), "bin/sub/alias");
  const fs::path bin = fs::canonical("bin");
  const std::string search_path = "/nonexistent:" + bin.string();

  struct Case {
    std::string argv0;
    std::string search_path;
    fs::path folder;
  };
  const Case cases[] = {
      {"bin/tool", "", bin},               // relative to the current folder
      {"./bin/../bin/tool", "", bin},      // with dots
      {(bin / "tool").string(), "", bin},  // absolute
      {"linked/tool", "", bin},            // through a linked folder
      {"bin/sub/alias", "", bin},          // a link to the executable itself
      {"tool", search_path, bin},          // a bare name, found in the search path
      {"tool", "/nonexistent", {}},        // ... or not
      {"tool", "", {}},                    // an empty path is the current folder
      {"bin/data", "", {}},                // not runnable
      {"bin/sub", "", {}},                 // a folder
      {"bin/missing", search_path, {}},
      {"", search_path, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv0 + " in " + c.search_path);
    EXPECT_EQ(program_folder_from_argument(c.argv0, c.search_path), c.folder);
  }
  fs::current_path("bin");
  EXPECT_EQ(program_folder_from_argument("tool", "::"), bin);  // empty entries: current folder
}
#endif

}  // namespace
