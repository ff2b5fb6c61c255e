// Writes the synthetic release, its editor and its patch sets into a folder, as the tests' scratch
// install holds them: FOLDER/patch-data, FOLDER/Mg0102.exe and FOLDER/Editor/Mg0102ed.exe. For
// the tests that run a build of the patcher made elsewhere (for Windows, under Wine) on them.

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/program_help.h"
#include "exepatcher/executable_file.h"
#include "exepatcher/patch_set.h"
#include "tests/exepatcher/patch_fixture.h"
#include "tests/exepatcher/patcher_test_fixture.h"

namespace {

constexpr const char* kUsage =
    "usage: exepatcher_fixture FOLDER\n"
    "       exepatcher_fixture --help\n";

constexpr const char* kHelp =
    "\n"
    "Writes a synthetic game release for trying the patcher: FOLDER/Mg0102.exe, its database\n"
    "editor FOLDER/Editor/Mg0102ed.exe and the patch sets that belong to them in\n"
    "FOLDER/patch-data. FOLDER is made when it does not exist; files of those names in it are\n"
    "replaced.\n"
    "\n"
    "Exit codes:\n"
    "  0  written\n"
    "  1  a wrong argument, or a file that could not be written\n";

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (const auto code = answer_help(argc, argv, kUsage, kHelp)) return *code;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const fs::path folder = argv[1];
  try {
    fs::create_directories(folder / "patch-data");
    fs::create_directories(folder / "Editor");
    exepatcher::save_release_sets(folder / "patch-data", patch_fixture::release().sets);
    exepatcher::write_file_atomically(folder / "Mg0102.exe", patch_fixture::release().bytes);
    exepatcher::write_file_atomically(folder / "Editor" / "Mg0102ed.exe",
                                      patcher_fixture::editor_bytes());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "exepatcher_fixture: %s\n", failure.what());
    return 1;
  }
  return 0;
}
