#pragma once
// The removal of everything the patch and its options wrote.

#include "exepatcher/executable.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {

// Removes everything, in the order the removal requires. Every location is checked first: on a
// PatchError nothing has been written.
void remove_everything(Executable& exe, const ReleaseSets& sets);

}  // namespace exepatcher
