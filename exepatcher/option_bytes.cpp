// The options' bytes and their read-back.

#include "exepatcher/option_bytes.h"

#include "exepatcher/start_year_patch.h"

namespace exepatcher {
namespace {

// Stores patch options as bytes at fixed offsets of the executable and reads their state back from
// the same places. The harder tactics differ: they go through a patch set, with apply and remove
// swapped. When the bytes match no known state the readers still give an answer, such as the
// default speed or idle off. No state is kept here, and a file that is too short fails in the
// range checks.
constexpr std::int64_t kGameSpeedAt = 0x5472CE;
constexpr std::array<std::int64_t, 3> kIdleAt = {0x240CC8, 0x240CD0, 0x240CD2};
// The row is the selection and column i belongs at kIdleAt[i], so both tables must keep their
// order.
constexpr std::array<std::array<std::uint8_t, 3>, 4> kIdleBytes = {
    {{0xEB, 0x21, 0x14}, {0x75, 0x21, 0x01}, {0x75, 0x21, 0x14}, {0x75, 0x03, 0x14}}};
constexpr std::int64_t kColouredAt = 0x240CF7;
constexpr std::array<std::uint8_t, 6> kColouredOn = {0x0C, 0x55, 0xFE, 0x0C, 0x64, 0x00};
constexpr std::array<std::uint8_t, 6> kColouredOff = {0x0D, 0xEC, 0xBD, 0xAE, 0x00, 0x90};
constexpr std::int64_t kHideBidsAt = 0x4D1493;
constexpr std::array<std::uint8_t, 6> kHideBidsOn = {0xE9, 0x0A, 0x01, 0x00, 0x00, 0x90};
constexpr std::array<std::uint8_t, 6> kHideBidsOff = {0x0F, 0x84, 0x09, 0x01, 0x00, 0x00};
constexpr std::int64_t kContractsAt = 0x124CD3;
constexpr std::uint16_t kContractsOn = 0x77D1;
constexpr std::int64_t kFixedChangeAt = 0x1A4208;
constexpr std::uint8_t kFixedChangeOn = 0x34;
constexpr std::uint8_t kFixedChangeOff = 0x83;

// True when the six bytes at `at` equal `expected`.
bool holds(const Executable& exe, std::int64_t at, const std::array<std::uint8_t, 6>& expected) {
  // Checked as a whole first, so a file ending inside the six bytes throws even when an early byte
  // already differs.
  exe.check_range(at, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (exe.read_u8(at + static_cast<std::int64_t>(i)) != expected[i]) return false;
  }
  return true;
}

}  // namespace

void check_game_speed(const Executable& exe, GameSpeed speed) {
  // A negative value becomes a huge index here, so one comparison catches both ends.
  const auto index = static_cast<std::size_t>(speed);
  if (index < kGameSpeedValues.size()) return;
  throw PatchError(exe.name() + ": unknown game speed " + std::to_string(index));
}

void write_game_speed(Executable& exe, GameSpeed speed) {
  check_game_speed(exe, speed);
  exe.write_u16(kGameSpeedAt, kGameSpeedValues[static_cast<std::size_t>(speed)]);
}

GameSpeed read_game_speed(const Executable& exe) {
  const std::uint16_t value = exe.read_u16(kGameSpeedAt);
  for (std::size_t i = 0; i < kGameSpeedValues.size(); ++i) {
    // The table follows the order of GameSpeed, so the index is the entry: 2500 is at index 3,
    // kX4.
    if (kGameSpeedValues[i] == value) return static_cast<GameSpeed>(i);
  }
  return GameSpeed::kDefault;
}

void write_idle_sensitivity(Executable& exe, int selection) {
  if (selection < kIdleOff || selection > kIdleFourth) selection = kIdleOff;
  // One check spans the three locations, 11 bytes in all, so a short file does not receive part of
  // a triple.
  exe.check_range(kIdleAt.front(), static_cast<std::size_t>(kIdleAt.back() - kIdleAt.front() + 1));
  const auto& triple = kIdleBytes[static_cast<std::size_t>(selection)];
  for (std::size_t i = 0; i < kIdleAt.size(); ++i) exe.write_u8(kIdleAt[i], triple[i]);
}

int read_idle_sensitivity(const Executable& exe) {
  for (std::size_t v = 0; v < kIdleBytes.size(); ++v) {
    bool same = true;
    for (std::size_t i = 0; i < kIdleAt.size(); ++i)
      same &= exe.read_u8(kIdleAt[i]) == kIdleBytes[v][i];
    if (same) return static_cast<int>(v);
  }
  return kIdleOff;
}

void write_harder_ai(Executable& exe, const ReleaseSets& sets, bool checked) {
  if (checked) {
    remove_set(exe.bytes(), sets.harder_ai, exe.name());
  } else {
    apply_set(exe.bytes(), sets.harder_ai, exe.name());
  }
}

bool read_harder_ai(const Executable& exe, const ReleaseSets& sets) {
  // The set's patched column holds the plain tactics, so a largely patched set means the option is
  // off.
  return !(fraction_patched(exe.bytes(), sets.harder_ai, exe.name()) >= 0.75f);
}

void write_coloured_attributes(Executable& exe, bool checked) {
  exe.write_bytes(kColouredAt, checked ? kColouredOn : kColouredOff);
}

bool read_coloured_attributes(const Executable& exe) {
  return holds(exe, kColouredAt, kColouredOn);
}

void write_hide_bids(Executable& exe, bool checked) {
  exe.write_bytes(kHideBidsAt, checked ? kHideBidsOn : kHideBidsOff);
}

bool read_hide_bids(const Executable& exe) {
  // The first byte alone decides: anything but 0x0F counts as on.
  return exe.read_u8(kHideBidsAt) != 0x0F;
}

void write_unprotected_contracts(Executable& exe, bool checked) {
  exe.write_u16(kContractsAt, checked ? kContractsOn : std::uint16_t{kReleaseStartYear});
}

bool read_unprotected_contracts(const Executable& exe) {
  const std::uint16_t value = exe.read_u16(kContractsAt);
  // 0x77D1 is 30673 and lies above the range, 2001 lies inside it; 2000 and 2100 themselves count
  // as off.
  return value < 2000 || value > 2100;
}

void write_fixed_change(Executable& exe) {
  exe.write_u8(kFixedChangeAt, kFixedChangeOn);
}

void remove_fixed_change(Executable& exe) {
  exe.write_u8(kFixedChangeAt, kFixedChangeOff);
}

}  // namespace exepatcher
