// The start-year patch.

#include "exepatcher/start_year_patch.h"

#include "exepatcher/printf_text.h"

namespace exepatcher {
namespace {

constexpr std::int64_t kStartYearAt = 0x41B93D;
// The year the set's second column holds.
constexpr int kStartYearColumnYear = 2006;
// The high byte of a year from 1792 to 2047: only constants with it are moved.
constexpr std::uint8_t kYearHighByte = 7;

// The low byte the start-year patch writes for `row`, or an error when it leaves 0-255.
std::uint8_t moved_low_byte(const Executable& exe, const PatchRow& row, int year) {
  const int low = row.patched + year - kStartYearColumnYear;
  if (low >= 0 && low <= 255) return static_cast<std::uint8_t>(low);
  throw PatchError(exe.name() + ": start year " + std::to_string(year) +
                   " would move the year constant at " + printf_text("0x%06X", row.offset) +
                   " out of its low byte (" + std::to_string(0x700 + row.unpatched) + " to " +
                   std::to_string(0x700 + low) + "); nothing was written");
}

}  // namespace

void check_start_year(const Executable& exe, const ReleaseSets& sets, int year) {
  if (year < kMinStartYear || year > kMaxStartYear) {
    throw PatchError(exe.name() + ": start year " + std::to_string(year) + " is outside " +
                     std::to_string(kMinStartYear) + "-" + std::to_string(kMaxStartYear));
  }
  const PatchSet& set = sets.start_year;
  if (set.extent() + 1 > exe.size()) exe.check_range(0, set.extent() + 1);
  for (const PatchRow& row : set.rows) {
    if (exe.read_u8(row.offset + 1) == kYearHighByte) moved_low_byte(exe, row, year);
  }
}

void write_start_year(Executable& exe, const ReleaseSets& sets, int year) {
  check_start_year(exe, sets, year);
  for (const PatchRow& row : sets.start_year.rows) {
    if (exe.read_u8(row.offset + 1) != kYearHighByte) continue;
    exe.write_u8(row.offset, moved_low_byte(exe, row, year));
  }
}

int read_start_year(const Executable& exe) {
  return exe.read_u16(kStartYearAt);
}

}  // namespace exepatcher
