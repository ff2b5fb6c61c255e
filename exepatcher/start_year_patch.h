#pragma once
// The start-year patch: every year constant of the start-year set moves by as many years as the
// game's start year moves from the release's own.

#include "exepatcher/executable.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {

inline constexpr int kReleaseStartYear = 2001;
inline constexpr int kMinStartYear = 1970;
inline constexpr int kMaxStartYear = 2047;

// Throws a PatchError, before anything is written, for a year outside 1970-2047 or one that
// would carry a constant's low byte past 0x00/0xFF (its high byte is never written).
void check_start_year(const Executable& exe, const ReleaseSets& sets, int year);
// Moves every year constant of the start-year set by (year - 2001) years; checked as above.
void write_start_year(Executable& exe, const ReleaseSets& sets, int year);
// The 16-bit start year the executable holds.
int read_start_year(const Executable& exe);

}  // namespace exepatcher
