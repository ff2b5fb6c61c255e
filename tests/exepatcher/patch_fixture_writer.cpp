// Writes the synthetic release, its editor and its patch sets into a folder, as the tests' scratch
// install holds them: FOLDER/patch-data, FOLDER/Mg0102.exe and FOLDER/Editor/Mg0102ed.exe. For
// the tests that run a build of the patcher made elsewhere (for Windows, under Wine) on them.

#include <cstdio>
#include <filesystem>
#include <vector>

#include "exepatcher/executable_file.h"
#include "exepatcher/patch_set.h"
#include "tests/exepatcher/patch_fixture.h"
#include "tests/exepatcher/patcher_test_fixture.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: exepatcher_fixture FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  try {
    fs::create_directories(folder / "patch-data");
    fs::create_directories(folder / "Editor");
    exepatcher::save_release_sets(folder / "patch-data", patch_fixture::release().sets);
    exepatcher::write_file_atomically(folder / "Mg0102.exe", patch_fixture::release().bytes);
    exepatcher::write_file_atomically(folder / "Editor" / "Mg0102ed.exe",
                                      std::vector<std::uint8_t>(patcher_fixture::kEditorSize, 0));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "exepatcher_fixture: %s\n", failure.what());
    return 1;
  }
  return 0;
}
