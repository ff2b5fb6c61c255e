// Writes the starters of the patcher's targets: into SETS, folder images of patch-data folders for
// the synthetic release of the patcher's tests (a few rows of each of its sets; and the same
// sets turned round, so that the release looks patched already); into DIALOG, the patcher's own
// dialog template after a few steps of a player (tabbing, ticking, opening a list, a click).
//
//   make_patcher_starters SETS DIALOG

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "exepatcher/patch_set.h"
#include "exepatcher/patcher_dialog.h"
#include "fuzz/common/folder_image.h"
#include "tests/exepatcher/patch_fixture.h"

#include "base/program_help.h"

namespace {

using namespace exepatcher;

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  if (!file) std::fprintf(stderr, "make_patcher_starters: cannot write %s\n", path.c_str());
  return bool(file);
}

// The first `count` rows of `set`, and its last row (the resolution set's one fixed location).
PatchSet first_rows(const PatchSet& set, size_t count) {
  PatchSet small{set.name, {}};
  small.rows.assign(set.rows.begin(), set.rows.begin() + std::min(count, set.rows.size()));
  if (set.rows.size() > count) small.rows.push_back(set.rows.back());
  return small;
}

PatchSet turned_round(PatchSet set) {
  for (PatchRow& row : set.rows) std::swap(row.patched, row.unpatched);
  return set;
}

std::vector<uint8_t> sets_image(const ReleaseSets& sets) {
  std::vector<fuzz::ImageFile> files;
  for (const PatchSet* set : {&sets.main, &sets.harder_ai, &sets.start_year, &sets.resolution,
                              &sets.wide_screen, &sets.editor_probe})
    files.push_back({set->name, serialise_patch_set(*set)});
  return fuzz::make_folder_image(files);
}

std::vector<uint8_t> dialog_starter() {
  // Tab, Tab, Space, Tab, Down, Enter, Backtab, a typed "2", a click on the second row.
  std::vector<uint8_t> starter = {9, 0, 0, 7, 0, 3, 6, 1, 10 + 11 * 2, 0xC9};
  const auto dialog = build_patcher_template("C:\\Games\\Matchgrid 01-02\\Mg0102.exe");
  starter.insert(starter.end(), dialog->bytes().begin(), dialog->bytes().end());
  return starter;
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const usage = "usage: make_patcher_starters SETS DIALOG\n";
  static const char* const help =
      "\n"
      "Writes the starters of the patcher's fuzz targets: patch-data folder images into the\n"
      "folder SETS, the patcher's dialog template after a few steps of a player into DIALOG.\n"
      "\n"
      "Exit codes:\n"
      "  0  written\n"
      "  1  a wrong argument, or a file that could not be written\n";
  if (const auto code = answer_help(argc, argv, usage, help)) return *code;
  if (argc != 3) {
    std::fputs(usage, stderr);
    return 1;
  }
  const ReleaseSets& full = patch_fixture::release().sets;
  ReleaseSets small;
  small.main = first_rows(full.main, 12);
  small.harder_ai = first_rows(full.harder_ai, 3);
  small.start_year = full.start_year;
  small.resolution = first_rows(full.resolution, 3);
  small.wide_screen = full.wide_screen;
  small.editor_probe = full.editor_probe;
  ReleaseSets patched = small;
  patched.main = turned_round(small.main);

  const std::string sets = argv[1], dialog = argv[2];
  return write_file(sets + "/release.sets", sets_image(small)) &&
                 write_file(sets + "/patched_release.sets", sets_image(patched)) &&
                 write_file(dialog + "/patcher_dialog.template", dialog_starter())
             ? 0
             : 1;
}
