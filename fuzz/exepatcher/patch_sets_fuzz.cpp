// A patch-data folder as exepatcher loads it (main.set, harder_ai.set, start_year.set,
// resolution.set, wide_screen.set, editor_probe.set), used as the dialog's buttons use it on the
// game executable held in memory: Detect, then OK (taking an earlier patch out first when the
// executable holds one) with a larger window and the harder AI tactics, Detect again, then
// Uninstall. The executable is the synthetic release of the patcher's tests. The input is a
// folder image (fuzz/common/folder_image.h) of the set files; the starters are small sets that
// belong to that release.
//
// A patch that fails must leave the executable as it was.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "exepatcher/patch_engine.h"
#include "fuzz/common/folder_image.h"
#include "fuzz/common/fuzz_support.h"
#include "fuzz/common/memory_scratch.h"
#include "tests/exepatcher/patch_fixture.h"

namespace {

using namespace exepatcher;

const std::vector<uint8_t>& release_bytes() {
  return patch_fixture::release().bytes;
}

// The release as a file, written once: each input loads it as the patcher loads an executable.
const std::string& release_path() {
  static const std::string path =
      fuzz::write_scratch_file("Mg0102.exe", std::span<const uint8_t>(release_bytes()));
  return path;
}

PatchOptions ok_options() {
  PatchOptions options;
  options.width = 1280;
  options.height = 800;
  options.harder_ai = true;
  return options;
}

void detect(const Executable& exe, const ReleaseSets& sets) {
  if (!is_release(exe, sets)) return;
  try {
    detect_options(exe, sets);
  } catch (const PatchError&) {
  }
}

// OK as the dialog presses it, on a release or one that holds an earlier patch; false when
// nothing was patched.
bool press_ok(Executable& exe, const ReleaseSets& sets) {
  const bool fitting = fits(exe, sets);
  const bool already = fitting && is_already_patched(exe, sets);
  if (!already && (!fitting || !is_applicable(exe, sets))) return false;
  try {
    if (already) remove_everything(exe, sets);
    apply_options(exe, sets, ok_options());
    return true;
  } catch (const PatchError&) {
    // The patch writes only once everything is checked.
    if (!already && !std::equal(exe.bytes().begin(), exe.bytes().end(), release_bytes().begin()))
      std::abort();
    return false;
  }
}

void press_uninstall(Executable& exe, const ReleaseSets& sets) {
  if (!fits(exe, sets) || !is_removable(exe, sets)) return;
  try {
    remove_everything(exe, sets);
  } catch (const PatchError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::keep_scratch_in_memory();
  release_path();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::scratch_folder() + "/patch-data";
  fuzz::unpack_folder_image(fuzz::bytes_of(data, size), folder);
  ReleaseSets sets;
  try {
    sets = load_release_sets(folder);
  } catch (const PatchError&) {
    return 0;
  }
  Executable exe = Executable::load(release_path());
  detect(exe, sets);
  if (!press_ok(exe, sets)) return 0;
  detect(exe, sets);
  press_uninstall(exe, sets);
  return 0;
}
