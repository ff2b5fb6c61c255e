#pragma once
// A synthetic game release and synthetic patch sets built in code: pseudo-random bytes with the
// release's option bytes, window values and year constants in place, and sets whose unpatched
// column matches the release.

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "exepatcher/patch_engine.h"
#include "exepatcher/patch_set.h"

namespace patch_fixture {

using exepatcher::PatchRow;
using exepatcher::PatchSet;

// Size of the synthetic executable: past the largest location the engine writes.
inline constexpr std::size_t kExeSize = 0x6E0000;
// Free room for the set rows: above every fixed location.
inline constexpr std::int32_t kFreeFirst = 0x660000;
inline constexpr std::int32_t kFreeEnd = 0x6D5700;
inline constexpr std::int64_t kStartYearAt = 0x41B93D;
inline constexpr std::int64_t kWideAndTallAt = 0x201ED5;

// A start-year row written into the release: the constant and whether its high byte is 7.
struct YearConstant {
  std::int32_t at;
  std::uint16_t value;
};

// Year constants of the synthetic release; the last one is not a year (high byte 0x12).
inline const std::vector<YearConstant> kYearConstants = {
    {static_cast<std::int32_t>(kStartYearAt), 2001},
    {0x6C0010, 2002},
    {0x6C0020, 1999},
    {0x6C0030, 2005},
    {0x6C0040, 2031},
    {0x6C0050, 0x1234}};

// The release and its sets.
struct Release {
  std::vector<std::uint8_t> bytes;
  exepatcher::ReleaseSets sets;
  // Offsets of harder-AI rows that the main set does not cover.
  std::vector<std::int32_t> harder_only;
};

// Builds sets and release deterministically.
class Builder {
 public:
  explicit Builder(std::uint32_t stream = 7) : random_(stream) {}

  Release build() {
    Release r;
    r.bytes.resize(kExeSize);
    for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random_());
    write_release_values(r.bytes);
    r.sets.main = rows_set("main.set", r.bytes, 3000);
    add_repeat_and_equal_rows(r.sets.main, r.bytes);
    r.sets.harder_ai = harder_ai_set(r);
    r.sets.start_year = start_year_set(r.bytes);
    r.sets.resolution = rows_set("resolution.set", r.bytes, 700);
    r.sets.resolution.rows.push_back(row_at(static_cast<std::int32_t>(kWideAndTallAt), r.bytes));
    r.sets.wide_screen = rows_set("wide_screen.set", r.bytes, 5);
    r.sets.editor_probe = rows_set("editor_probe.set", r.bytes, 4);
    return r;
  }

 private:
  // The option bytes, 800 x 600 window and year constants of an unpatched release.
  void write_release_values(std::vector<std::uint8_t>& bytes) {
    exepatcher::Executable exe("release.exe", std::move(bytes));
    exepatcher::ReleaseSets none;
    exepatcher::write_unprotected_contracts(exe, false);
    exepatcher::write_idle_sensitivity(exe, exepatcher::kIdleOff);
    exepatcher::write_game_speed(exe, exepatcher::GameSpeed::kDefault);
    exepatcher::remove_fixed_change(exe);
    exepatcher::write_coloured_attributes(exe, false);
    exepatcher::write_hide_bids(exe, false);
    exepatcher::write_resolution(exe, none, 800, 600);
    exe.write_u8(0x1A4735, 43);
    exe.write_u8(kWideAndTallAt, 0x75);
    for (const YearConstant& y : kYearConstants) exe.write_u16(y.at, y.value);
    bytes.assign(exe.bytes().begin(), exe.bytes().end());
  }

  // A fresh offset in the free room, never used before by any set.
  std::int32_t fresh_offset() {
    std::uniform_int_distribution<std::int32_t> pick(kFreeFirst, kFreeEnd - 1);
    for (;;) {
      const std::int32_t at = pick(random_);
      if (used_.insert(at).second && !near_year_constant(at)) return at;
    }
  }

  static bool near_year_constant(std::int32_t at) {
    for (const YearConstant& y : kYearConstants)
      if (at >= y.at - 1 && at <= y.at + 2) return true;
    return false;
  }

  // A row at `at` whose unpatched byte is the release's and whose patched byte differs.
  PatchRow row_at(std::int32_t at, const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t was = bytes[static_cast<std::size_t>(at)];
    return {at, was, static_cast<std::uint8_t>(was ^ (1 + random_() % 255))};
  }

  PatchSet rows_set(const char* name, const std::vector<std::uint8_t>& bytes, int count) {
    PatchSet set{name, {}};
    for (int i = 0; i < count; ++i) set.rows.push_back(row_at(fresh_offset(), bytes));
    return set;
  }

  // A location listed twice (the later row wins on apply) and rows with equal columns.
  void add_repeat_and_equal_rows(PatchSet& main, const std::vector<std::uint8_t>& bytes) {
    const PatchRow first = main.rows[10];
    main.rows.push_back({first.offset, static_cast<std::uint8_t>(first.patched ^ 0x55),
                         static_cast<std::uint8_t>(first.patched ^ 0x0F)});
    for (int i = 0; i < 20; ++i) {
      const std::int32_t at = fresh_offset();
      const std::uint8_t b = bytes[static_cast<std::size_t>(at)];
      main.rows.push_back({at, b, b});
    }
  }

  // 249 rows over main-set offsets (harder = patched, plain = unpatched) and 5 of their own.
  PatchSet harder_ai_set(Release& r) {
    PatchSet set{"harder_ai.set", {}};
    for (int i = 0; i < 249; ++i) {
      const PatchRow& m = r.sets.main.rows[static_cast<std::size_t>(100 + i)];
      set.rows.push_back({m.offset, m.patched, m.unpatched});
    }
    for (int i = 0; i < 5; ++i) {
      const PatchRow plain = row_at(fresh_offset(), r.bytes);
      set.rows.push_back({plain.offset, plain.patched, plain.unpatched});
      r.harder_only.push_back(plain.offset);
    }
    return set;
  }

  // One row per year constant: the release's low byte and that byte for 2006.
  static PatchSet start_year_set(const std::vector<std::uint8_t>& bytes) {
    PatchSet set{"start_year.set", {}};
    for (const YearConstant& y : kYearConstants) {
      const std::uint8_t low = bytes[static_cast<std::size_t>(y.at)];
      set.rows.push_back({y.at, low, static_cast<std::uint8_t>(low + 5)});
    }
    return set;
  }

  std::mt19937 random_;
  std::set<std::int32_t> used_;
};

// The synthetic release, built once per process.
inline const Release& release() {
  static const Release r = Builder().build();
  return r;
}

// A fresh in-memory copy of the release.
inline exepatcher::Executable release_exe() {
  return exepatcher::Executable("Mg0102.exe", release().bytes);
}

}  // namespace patch_fixture
