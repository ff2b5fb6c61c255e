#pragma once
// The tests that tell whether an executable is the release the patch sets belong to, and how
// much of the patch it holds.

#include "exepatcher/executable.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {

// More than 0.6 of the main set's rows hold their patched byte.
bool is_already_patched(const Executable& exe, const ReleaseSets& sets);
// At least 0.6 of the main set's rows hold their unpatched byte.
bool is_applicable(const Executable& exe, const ReleaseSets& sets);
// At least 0.5 of the main set's rows hold their patched byte.
bool is_removable(const Executable& exe, const ReleaseSets& sets);

// Checks that every set and every fixed location fits inside the executable; a PatchError naming
// the executable otherwise. The patch operations check again; this gives one early message.
void check_fits(const Executable& exe, const ReleaseSets& sets);
// True when check_fits would pass.
bool fits(const Executable& exe, const ReleaseSets& sets);

// True when the executable fits the sets and is the release, unpatched or patched: what Detect
// can read options from.
bool is_release(const Executable& exe, const ReleaseSets& sets);

}  // namespace exepatcher
