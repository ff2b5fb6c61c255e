// The release tests on the main set, and the size check.

#include "exepatcher/release_tests.h"

#include "exepatcher/resolution_patch.h"

namespace exepatcher {

// Judges an executable by the share of the main set it holds patched or unpatched, and by whether
// it is long enough for the sets; is_release joins both tests.
bool is_already_patched(const Executable& exe, const ReleaseSets& sets) {
  return fraction_patched(exe.bytes(), sets.main, exe.name()) > 0.6f;
}

bool is_applicable(const Executable& exe, const ReleaseSets& sets) {
  return fraction_unpatched(exe.bytes(), sets.main, exe.name()) >= 0.6f;
}

// The bar is lower than in is_already_patched: a patched share of 0.55 is removable yet does not
// count as already patched.
bool is_removable(const Executable& exe, const ReleaseSets& sets) {
  return fraction_patched(exe.bytes(), sets.main, exe.name()) >= 0.5f;
}

void check_fits(const Executable& exe, const ReleaseSets& sets) {
  exe.check_range(0, kFixedLocationsEnd);
  for (const PatchSet* set : {&sets.main, &sets.harder_ai, &sets.start_year, &sets.resolution,
                              &sets.wide_screen, &sets.editor_probe}) {
    // The start-year patch reads the byte after each of its rows.
    const std::size_t need = set->extent() + (set == &sets.start_year ? 1 : 0);
    // An exact fit passes: a start-year extent of 1000 needs 1001 bytes, so a file of 1001 is
    // enough.
    if (need <= exe.size()) continue;
    throw PatchError(exe.name() + ": too small for patch set " + set->name + " (" +
                     std::to_string(exe.size()) + " bytes, the set needs " + std::to_string(need) +
                     ")");
  }
}

bool fits(const Executable& exe, const ReleaseSets& sets) {
  try {
    check_fits(exe, sets);
    return true;
  } catch (const PatchError&) {
    return false;
  }
}

bool is_release(const Executable& exe, const ReleaseSets& sets) {
  // The size test comes first, so a file that is too short never reaches the share tests.
  return fits(exe, sets) && (is_applicable(exe, sets) || is_removable(exe, sets));
}

}  // namespace exepatcher
