// The patch engine on a synthetic release: options, start year, resolution, editor year,
// detection, the release tests and the complete removal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exepatcher/patch_engine.h"
#include "patch_fixture.h"
#include "tests/common/test_environment.h"
#include "tests/exepatcher/patcher_test_fixture.h"

namespace {

using exepatcher::Executable;
using exepatcher::GameSpeed;
using exepatcher::PatchError;
using patch_fixture::release;
using patch_fixture::release_exe;
using Bytes = std::vector<std::uint8_t>;

// Runs `f` and returns the PatchError text, or "" when nothing was thrown.
template <typename F>
std::string error_of(F f) {
  // Only PatchError is turned into text. Another exception type passes through and fails the test,
  // and an error with an empty text would look the same as no error, so callers compare the result
  // with "".
  try {
    f();
  } catch (const PatchError& e) {
    return e.what();
  }
  return "";
}

// The NUL-ended text at `at`.
std::string text_at(const Executable& exe, std::int64_t at) {
  // The loop has no length limit of its own: it stops at the first zero byte, or with the
  // PatchError that read_u8 throws once the offset leaves the file.
  std::string s;
  while (exe.read_u8(at) != 0) s.push_back(static_cast<char>(exe.read_u8(at++)));
  return s;
}

// Writes raw bytes to a file.
void write_raw(const std::filesystem::path& path, const Bytes& bytes) {
  // Binary mode keeps Windows from expanding 0x0A bytes. An existing file is truncated, so a test
  // can reuse a name, and the stream closes on return, so the bytes are written out before the
  // caller loads the file.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Offsets at which two byte arrays differ (at most `limit`).
std::vector<std::size_t> differences(const Bytes& a, std::span<const std::uint8_t> b,
                                     std::size_t limit = 10) {
  std::vector<std::size_t> out;
  // The length of `a` drives the loop, so `b` must be at least as long, and extra bytes at the end
  // of `b` go unnoticed. Stopping at `limit` keeps the failure message short when whole blocks
  // differ.
  for (std::size_t i = 0; i < a.size() && out.size() < limit; ++i)
    if (a[i] != b[i]) out.push_back(i);
  return out;
}

// ---- Executable ----

TEST(Executable, SaveReplacesThroughATemporaryFileAndKeepsTheMode) {
  testing_support::ScratchFolder scratch;
  write_raw("game.exe", Bytes(100, 1));
  // A newly created file does not normally get the execute bit, so this mode can tell permissions
  // carried over by save() from the defaults of a fresh temporary file.
  std::filesystem::permissions("game.exe", std::filesystem::perms::owner_all);
  Executable exe = Executable::load("game.exe");
  exe.write_u32(10, 0xDDCCBBAA);
  exe.save();
  const Executable again = Executable::load("game.exe");
  EXPECT_EQ(again.read_u32(10), 0xDDCCBBAAu);
  EXPECT_EQ(again.size(), 100u);
#if !defined(_WIN32)  // where files carry permissions of their own
  const auto perms = std::filesystem::status("game.exe").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
#endif
  // The scratch folder is the current directory and starts empty, so game.exe must be the one
  // entry left once save() has replaced it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// Both objects are changed at the same offset after the copy, exe first. With a shared buffer the
// later write of 2 would show up in exe, which must still read 1.
TEST(Executable, NothingReachesTheFileBeforeSaveAndCopiesAreIndependent) {
  testing_support::ScratchFolder scratch;
  write_raw("game.exe", Bytes(4096 * 3, 7));
  Executable exe = Executable::load("game.exe");
  Executable copy = exe;
  exe.write_u8(5000, 1);
  copy.write_u8(5000, 2);
  // This loads the file anew, so it sees the disk and not the changed memory: the 7 from write_raw
  // is still there until save().
  EXPECT_EQ(Executable::load("game.exe").read_u8(5000), 7);
  EXPECT_EQ(exe.read_u8(5000), 1);
  // Assignment has to replace changes the target already holds: the 2 written to copy gives way to
  // the 1 from exe.
  copy = exe;
  EXPECT_EQ(copy.read_u8(5000), 1);
  exe.save();
  EXPECT_EQ(Executable::load("game.exe").read_u8(5000), 1);
  // A file of no bytes loads as an empty image and is not an error. Reads from it would fail later
  // on their offset.
  write_raw("empty.exe", {});
  EXPECT_EQ(Executable::load("empty.exe").size(), 0u);
}

TEST(Executable, FailedSaveLeavesTheOriginalAndNamesIt) {
  testing_support::ScratchFolder scratch;
  // This constructor takes the bytes from memory and needs no file, so the first contact with the
  // missing folder is in save().
  Executable exe("missing-folder/game.exe", Bytes(4, 0));
  const std::string text = error_of([&] { exe.save(); });
  EXPECT_NE(text.find("missing-folder/game.exe"), std::string::npos) << text;
  // save() must not create missing parent folders to make the write succeed.
  EXPECT_FALSE(std::filesystem::exists("missing-folder"));
}

TEST(Executable, MissingFileIsNamed) {
  testing_support::ScratchFolder scratch;
  const std::string text = error_of([] { Executable::load("Mg0102.exe"); });
  EXPECT_NE(text.find("Mg0102.exe"), std::string::npos) << text;
}

TEST(Executable, ReadsAndWritesLittleEndianInsideTheFileOnly) {
  Executable exe("x.exe", Bytes(8, 0));
  // The two writes are adjacent: the 16-bit value fills bytes 0 and 1, the 32-bit value bytes 2 to
  // 5, which leaves 0xA1 in byte 5 for the check after the rejected write.
  exe.write_u16(0, 0x1234);
  exe.write_u32(2, 0xA1B2C3D4);
  EXPECT_EQ(Bytes(exe.bytes().begin(), exe.bytes().end()),
            (Bytes{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0}));
  EXPECT_EQ(exe.read_u16(0), 0x1234);
  // Four bytes from offset 5 would end at 9 in a file of 8. The range must be checked for the
  // whole value before the first byte is stored, because bytes 5 to 7 alone would still fit. The
  // message carries the file name and the offset in six hex digits.
  const std::string text = error_of([&] { exe.write_u32(5, 1); });
  EXPECT_NE(text.find("x.exe"), std::string::npos) << text;
  EXPECT_NE(text.find("0x000005"), std::string::npos) << text;
  EXPECT_EQ(exe.read_u8(5), 0xA1) << "a rejected write changed a byte";
  // The four letters alone would fit bytes 4 to 7 exactly. The write is refused because the ending
  // NUL needs one byte more.
  EXPECT_FALSE(error_of([&] { exe.write_string(4, "abcd"); }).empty());
  // Offsets are signed, so a negative one has to be refused explicitly and not only those past the
  // end.
  EXPECT_FALSE(error_of([&] { exe.read_u8(-1); }).empty());
}

// ---- Options ----

TEST(Options, GameSpeedValuesAndReadBack) {
  Executable exe = release_exe();
  // The stored number is 10000 divided by the speed factor, rounded down: x6 gives 10000 / 6 =
  // 1666 and half speed gives 20000. The smaller the number, the faster the game.
  const std::vector<std::pair<GameSpeed, std::uint16_t>> cases = {
      {GameSpeed::kHalf, 20000}, {GameSpeed::kDefault, 10000}, {GameSpeed::kX2, 5000},
      {GameSpeed::kX4, 2500},    {GameSpeed::kX6, 1666},       {GameSpeed::kX8, 1250},
      {GameSpeed::kX20, 500},    {GameSpeed::kX200, 50}};
  for (const auto& [speed, value] : cases) {
    exepatcher::write_game_speed(exe, speed);
    EXPECT_EQ(exe.read_u16(0x5472CE), value);
    EXPECT_EQ(exepatcher::read_game_speed(exe), speed);
  }
  // 1234 belongs to no speed in the table. Reading does not look for the nearest one but falls
  // back to the default.
  exe.write_u16(0x5472CE, 1234);
  EXPECT_EQ(exepatcher::read_game_speed(exe), GameSpeed::kDefault);
}

TEST(Options, IdleSensitivityTriples) {
  Executable exe = release_exe();
  struct Case {
    int selection;
    Bytes bytes;
    int read;
  };
  // Each case gives the selection, the three bytes it writes and the selection read back. The last
  // two differ from their input: 4 and -1 lie outside 0 to 3, are written like 0 and therefore
  // read back as 0.
  const std::vector<Case> cases = {{0, {0xEB, 0x21, 0x14}, 0}, {1, {0x75, 0x21, 0x01}, 1},
                                   {2, {0x75, 0x21, 0x14}, 2}, {3, {0x75, 0x03, 0x14}, 3},
                                   {4, {0xEB, 0x21, 0x14}, 0}, {-1, {0xEB, 0x21, 0x14}, 0}};
  for (const Case& c : cases) {
    exepatcher::write_idle_sensitivity(exe, c.selection);
    EXPECT_EQ((Bytes{exe.read_u8(0x240CC8), exe.read_u8(0x240CD0), exe.read_u8(0x240CD2)}), c.bytes)
        << c.selection;
    EXPECT_EQ(exepatcher::read_idle_sensitivity(exe), c.read);
  }
  // The loop ended with selection -1, so the bytes were EB 21 14. With 0x99 in the middle the
  // triple matches none of those written, and an unknown triple reads as off.
  exe.write_u8(0x240CD0, 0x99);
  EXPECT_EQ(exepatcher::read_idle_sensitivity(exe), exepatcher::kIdleOff);
}

TEST(Options, SixByteOptionsAndTheirReadBack) {
  Executable exe = release_exe();
  // The lambda holds exe by reference, so every call shows the bytes as they are at that moment,
  // after the writes made in between.
  const auto six = [&](std::int64_t at) {
    Bytes b;
    for (int i = 0; i < 6; ++i) b.push_back(exe.read_u8(at + i));
    return b;
  };
  exepatcher::write_coloured_attributes(exe, true);
  EXPECT_EQ(six(0x240CF7), (Bytes{0x0C, 0x55, 0xFE, 0x0C, 0x64, 0x00}));
  EXPECT_TRUE(exepatcher::read_coloured_attributes(exe));
  // 0x240CFC is the last of the six bytes (0x240CF7 + 5). Changing it from 0x00 to 0x01 leaves the
  // first five matching, which is not enough.
  exe.write_u8(0x240CFC, 0x01);
  EXPECT_FALSE(exepatcher::read_coloured_attributes(exe)) << "all six bytes must match";
  exepatcher::write_coloured_attributes(exe, false);
  EXPECT_EQ(six(0x240CF7), (Bytes{0x0D, 0xEC, 0xBD, 0xAE, 0x00, 0x90}));

  exepatcher::write_hide_bids(exe, true);
  EXPECT_EQ(six(0x4D1493), (Bytes{0xE9, 0x0A, 0x01, 0x00, 0x00, 0x90}));
  EXPECT_TRUE(exepatcher::read_hide_bids(exe));
  exepatcher::write_hide_bids(exe, false);
  EXPECT_EQ(six(0x4D1493), (Bytes{0x0F, 0x84, 0x09, 0x01, 0x00, 0x00}));
  EXPECT_FALSE(exepatcher::read_hide_bids(exe));
  // The other five bytes are still those of the off state, and 0x10 is neither the 0xE9 of on nor
  // the 0x0F of off. A first byte that is not the one for off thus reads as on.
  exe.write_u8(0x4D1493, 0x10);
  EXPECT_TRUE(exepatcher::read_hide_bids(exe)) << "only the first byte decides";
}

TEST(Options, UnprotectedContractsThresholds) {
  Executable exe = release_exe();
  exepatcher::write_unprotected_contracts(exe, true);
  // 2001 is 0x07D1, so the option changes only the high byte, from 0x07 to 0x77. The result,
  // 30673, lies far above the years that read as unchecked.
  EXPECT_EQ(exe.read_u16(0x124CD3), 0x77D1);
  exepatcher::write_unprotected_contracts(exe, false);
  EXPECT_EQ(exe.read_u16(0x124CD3), 2001);
  // Values from 2000 to 2100, both included, read as unchecked, and those on either side as
  // checked. The cases sit directly on both edges, so an edge moved by one fails here.
  const std::vector<std::pair<std::uint16_t, bool>> cases = {
      {1999, true}, {2000, false}, {2001, false}, {2100, false}, {2101, true}, {0x77D1, true}};
  for (const auto& [value, checked] : cases) {
    exe.write_u16(0x124CD3, value);
    EXPECT_EQ(exepatcher::read_unprotected_contracts(exe), checked) << value;
  }
}

TEST(Options, FixedChange) {
  Executable exe = release_exe();
  // Unlike the options, this change takes no flag: writing and removing are two functions, and the
  // removal puts a fixed byte back.
  exepatcher::write_fixed_change(exe);
  EXPECT_EQ(exe.read_u8(0x1A4208), 0x34);
  exepatcher::remove_fixed_change(exe);
  EXPECT_EQ(exe.read_u8(0x1A4208), 0x83);
}

TEST(Options, HarderAiWritesTheColumnsAndReadsAtThreeQuarters) {
  Executable exe = release_exe();
  const auto& set = release().sets.harder_ai;
  // The columns are the reverse of what their names suggest: switching harder AI on writes the
  // `unpatched` column and switching it off writes `patched`. Swapping them would turn the option
  // around.
  exepatcher::write_harder_ai(exe, release().sets, true);
  for (const auto& row : set.rows) ASSERT_EQ(exe.read_u8(row.offset), row.unpatched);
  EXPECT_TRUE(exepatcher::read_harder_ai(exe, release().sets));
  exepatcher::write_harder_ai(exe, release().sets, false);
  for (const auto& row : set.rows) ASSERT_EQ(exe.read_u8(row.offset), row.patched);
  EXPECT_FALSE(exepatcher::read_harder_ai(exe, release().sets));
  // 64 of 254 rows back to the harder bytes: 190/254 < 0.75, so the box reads checked.
  for (std::size_t i = 0; i < 64; ++i) exe.write_u8(set.rows[i].offset, set.rows[i].unpatched);
  // The share counted is that of rows holding the `patched` byte. Three quarters of 254 is 190.5,
  // so the answer flips between 190 and 191 rows, which is why a single row decides the next
  // check.
  EXPECT_TRUE(exepatcher::read_harder_ai(exe, release().sets));
  exe.write_u8(set.rows[0].offset, set.rows[0].patched);  // 191/254 >= 0.75
  EXPECT_FALSE(exepatcher::read_harder_ai(exe, release().sets));
}

// ---- Start year ----

TEST(StartYear, Year2010MovesEveryYearConstantByNine) {
  Executable exe = release_exe();
  exepatcher::write_start_year(exe, release().sets, 2010);
  for (const auto& y : patch_fixture::kYearConstants) {
    // Only values with the high byte 0x07, 1792 to 2047, count as years and move by 2010 - 2001 =
    // 9, such as 2001 (0x07D1) to 2010 (0x07DA). The other entries of the table must stay as they
    // are.
    const std::uint16_t expected = (y.value >> 8) == 7 ? y.value + 9 : y.value;
    EXPECT_EQ(exe.read_u16(y.at), expected) << std::hex << y.at;
  }
  EXPECT_EQ(exepatcher::read_start_year(exe), 2010);
}

TEST(StartYear, EveryYearOfTheRangeAndBack) {
  // The years move the constants both ways from 2001, down by 31 for 1970 and up by 15 for 2016.
  // There the constant 2031 becomes 2046 (0x07FE), which still keeps its high byte.
  for (int year : {1970, 1999, 2001, 2006, 2016}) {
    Executable exe = release_exe();
    exepatcher::write_start_year(exe, release().sets, year);
    EXPECT_EQ(exepatcher::read_start_year(exe), year);
    // This location holds 1999 in the release, two years before the start year, and must keep that
    // distance: for 1970 it becomes 1968.
    EXPECT_EQ(exe.read_u16(0x6C0020), 1999 + year - 2001);
    // The second write meets constants that have already moved, so the shift has to undo the first
    // one, for example -15 after 2016. One constant missed or moved twice would show up as a
    // difference from the release.
    exepatcher::write_start_year(exe, release().sets, 2001);
    EXPECT_EQ(differences(release().bytes, exe.bytes()), std::vector<std::size_t>{});
  }
}

TEST(StartYear, YearThatWouldCarryOrLeaveTheRangeWritesNothing) {
  // The constant 2031 (0x07EF) cannot move by 46 years without touching its high byte.
  for (int year : {2047, 1969, 2048}) {
    // The three years fail for two reasons: 1969 and 2048 lie just outside the range 1970 to 2047,
    // while 2047 is inside it but would turn 2031 into 2077 (0x081D). In both cases the refusal
    // must leave no constant moved.
    Executable exe = release_exe();
    const std::string text =
        error_of([&] { exepatcher::write_start_year(exe, release().sets, year); });
    EXPECT_NE(text.find("Mg0102.exe"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(year)), std::string::npos) << text;
    EXPECT_EQ(differences(release().bytes, exe.bytes()), std::vector<std::size_t>{});
  }
}

// ---- Resolution ----

TEST(Resolution, DerivedValuesFor1280x800) {
  const auto v = exepatcher::derive_resolution(1280, 800);
  EXPECT_EQ(v.c, 127);
  EXPECT_EQ(v.scale_x, 415u);
  EXPECT_EQ(v.scale_y, 341u);
  // This is 0xFFFFFFFF times 600 / 800, rounded down. At a height of 600 the factor is 1, and the
  // test for 800x600 expects the full 0xFFFFFFFF.
  EXPECT_EQ(v.reciprocal_y, 0xBFFFFFFFu);
  EXPECT_EQ(v.scale_c, 350u);
  EXPECT_EQ(v.rows_byte, 24);
  EXPECT_EQ(v.layout_bytes, (std::array<std::uint8_t, 5>{6, 5, 2, 9, 6}));
  EXPECT_EQ(v.list_byte_a, 12);
  EXPECT_EQ(v.list_byte_b, 8);
  EXPECT_EQ(v.panel_x, 1195u);
  EXPECT_EQ(v.column_byte, 53);
  EXPECT_EQ(v.f, 21);
  EXPECT_EQ(v.k, 139);
  EXPECT_EQ(v.menubar_name, "g800.mbr");
  EXPECT_EQ(v.background_name, "bkg1280_800.rgn");
  EXPECT_EQ(v.match_name, "m800.mbr");
}

TEST(Resolution, DerivedValuesFor800x600) {
  const auto v = exepatcher::derive_resolution(800, 600);
  EXPECT_EQ(v.c, 90);
  EXPECT_EQ(v.reciprocal_y, 0xFFFFFFFFu);
  EXPECT_EQ(v.f, 16);
  EXPECT_EQ(v.layout_bytes, (std::array<std::uint8_t, 5>{4, 3, 3, 6, 3}));
  EXPECT_EQ(v.menubar_name, "game.mbr");
  EXPECT_EQ(v.background_name, "DEFAULT_PIC.RGN");
  EXPECT_EQ(v.match_name, "match.mbr");
}

TEST(Resolution, NamesAcrossSizes) {
  struct Case {
    int w, h;
    const char* menubar;
    const char* background;
    const char* match;
  };
  // The menubar and match names depend on the height alone, and 600 keeps the release's names at
  // any accepted width. The background keeps its release name only at exactly 800x600. Its width
  // is padded with a blank to four places, so "bkg 800_768.rgn" has the same 15 characters as
  // "DEFAULT_PIC.RGN".
  const std::vector<Case> cases = {
      {1024, 600, "game.mbr", "bkg1024_600.rgn", "match.mbr"},
      {800, 768, "g768.mbr", "bkg 800_768.rgn", "m768.mbr"},
      {1920, 999, "g999.mbr", "bkg1920_999.rgn", "m999.mbr"},
      {900, 600, "game.mbr", "bkg 900_600.rgn", "match.mbr"},
  };
  for (const Case& c : cases) {
    const auto v = exepatcher::derive_resolution(c.w, c.h);
    EXPECT_EQ(v.menubar_name, c.menubar);
    EXPECT_EQ(v.background_name, c.background);
    EXPECT_EQ(v.match_name, c.match);
  }
}

TEST(Resolution, SizesOutsideTheRangeAreRejected) {
  // The first four sizes each break a single limit: width below 800, height below 600, width above
  // 1981, height above 999. Together with the two accepted corners below they pin both ranges
  // exactly.
  for (const auto& size : {std::pair{799, 600}, {800, 599}, {1982, 800}, {1280, 1000}, {0, 0}}) {
    EXPECT_FALSE(error_of([&] { exepatcher::check_resolution(size.first, size.second); }).empty())
        << size.first << "x" << size.second;
  }
  for (const auto& size : {std::pair{800, 600}, {1981, 999}}) {
    EXPECT_EQ(error_of([&] { exepatcher::check_resolution(size.first, size.second); }), "")
        << size.first << "x" << size.second;
  }
  // At the largest accepted width k reaches 255, the most its one-byte locations can hold. A wider
  // window would need a value that does not fit.
  EXPECT_EQ(exepatcher::derive_resolution(1981, 600).k, 255);
  Executable exe = release_exe();
  // write_resolution checks the size itself, before its first write: 1024 is above the limit of
  // 999 and the image stays equal to the release.
  EXPECT_FALSE(
      error_of([&] { exepatcher::write_resolution(exe, release().sets, 1280, 1024); }).empty());
  EXPECT_EQ(differences(release().bytes, exe.bytes()), std::vector<std::size_t>{});
}

TEST(Resolution, Patch1280x800WritesEveryLocation) {
  Executable exe = release_exe();
  exepatcher::write_resolution(exe, release().sets, 1280, 800);
  // Some locations take the size itself and others the last pixel, 1279 or 799. The rest come from
  // derive_resolution, with 210 being ten times f (21).
  const std::vector<std::pair<std::int64_t, std::uint32_t>> words = {
      {0x1D79F3, 1280}, {0x1D79EE, 800},  {0x28D8D5, 1280}, {0x060421, 1279},
      {0x4BAA60, 1279}, {0x00384D, 800},  {0x28D8E0, 800},  {0x35DC11, 799},
      {0x1612D2, 799},  {0x201E62, 415},  {0x201E7E, 341},  {0x201E8A, 0xBFFFFFFF},
      {0x201E57, 350},  {0x1E7B74, 1280}, {0x1E7EB3, 1280}, {0x38900F, 1195},
      {0x1A4D16, 210},  {0x1A472A, 210}};
  for (const auto& [at, value] : words) EXPECT_EQ(exe.read_u32(at), value) << std::hex << at;
  // These are the one-byte results: c (127), the layout and list bytes, f (21) three times and k
  // (139) twice, with 129 being k - 10. The value 2 at 0x49C626 depends on the height and is 1 in
  // the test with 700 rows.
  const std::vector<std::pair<std::int64_t, std::uint8_t>> bytes = {
      {0x201E68, 127}, {0x41D6DD, 24}, {0x421D33, 6},    {0x421F62, 5},   {0x41D6EF, 2},
      {0x4225B3, 9},   {0x42283E, 6},  {0x059A3B, 12},   {0x05C018, 8},   {0x201F4F, 53},
      {0x1A4376, 21},  {0x1A4735, 21}, {0x201F2B, 21},   {0x49C626, 2},   {0x49C73C, 2},
      {0x35E16C, 2},   {0x388A86, 2},  {0x201ED5, 0x74}, {0x470CCE, 139}, {0x470F57, 139},
      {0x4750E2, 129}};
  for (const auto& [at, value] : bytes) EXPECT_EQ(exe.read_u8(at), value) << std::hex << at;
  EXPECT_EQ(text_at(exe, 0x65A7CC), "g800.mbr");
  EXPECT_EQ(text_at(exe, 0x5C3720), "bkg1280_800.rgn");
  EXPECT_EQ(text_at(exe, 0x616448), "m800.mbr");
  for (const auto& row : release().sets.resolution.rows) {
    if (row.offset == patch_fixture::kWideAndTallAt) continue;  // step 9 writes it afterwards
    EXPECT_EQ(exe.read_u8(row.offset), row.patched);
  }
  for (const auto& row : release().sets.wide_screen.rows)
    EXPECT_EQ(exe.read_u8(row.offset), row.patched);
}

TEST(Resolution, NarrowWindowRemovesTheWideScreenSet) {
  Executable exe = release_exe();
  // The wide window comes first so that the set is really in the file. On a fresh release its rows
  // would not have to be removed, and the check below would prove little.
  exepatcher::write_resolution(exe, release().sets, 1280, 800);
  exepatcher::write_resolution(exe, release().sets, 900, 700);
  for (const auto& row : release().sets.wide_screen.rows)
    EXPECT_EQ(exe.read_u8(row.offset), row.unpatched);
  // The comparison is strict: exactly 700 still gets 1, while the height of 800 above got 2.
  EXPECT_EQ(exe.read_u8(0x49C626), 1) << "700 is not taller than 700";
  EXPECT_EQ(text_at(exe, 0x5C3720), "bkg 900_700.rgn");
}

TEST(Resolution, Patch800x600WritesTheReleaseNames) {
  Executable exe = release_exe();
  // Starting from 1280x800 shows that 800x600 is written out like other sizes. Were it skipped as
  // the release's own size, the names and bytes of the larger window would remain.
  exepatcher::write_resolution(exe, release().sets, 1280, 800);
  exepatcher::write_resolution(exe, release().sets, 800, 600);
  EXPECT_EQ(text_at(exe, 0x65A7CC), "game.mbr");
  EXPECT_EQ(text_at(exe, 0x5C3720), "DEFAULT_PIC.RGN");
  EXPECT_EQ(text_at(exe, 0x616448), "match.mbr");
  EXPECT_EQ(exe.read_u8(0x201E68), 90);
  EXPECT_EQ(exe.read_u8(0x1A4735), 16);
  // Ten times f again, which is 16 at this size.
  EXPECT_EQ(exe.read_u32(0x1A46A4), 160u);
}

// ---- Editor year ----

TEST(EditorYear, ValuesAtEveryLocation) {
  for (int year : {2010, 2001, 1970, 2047}) {
    // The image is just large enough to hold the last location, 0x09FDB2, and is filled with 0xCC
    // so that a location left unwritten cannot pass for a year.
    Executable editor("Mg0102ed.exe", Bytes(0xA0000, 0xCC));
    exepatcher::write_editor_year(editor, year);
    for (std::int64_t at : {0x03FE85, 0x03FEA5, 0x08072F, 0x0807AA, 0x0807C3})
      EXPECT_EQ(editor.read_u32(at), static_cast<std::uint32_t>(year));
    // These two locations follow the year at a fixed distance: 2010 gives 1999 here and 2029 in
    // the next one.
    EXPECT_EQ(editor.read_u32(0x080778), static_cast<std::uint32_t>(year - 11));
    EXPECT_EQ(editor.read_u32(0x0807DC), static_cast<std::uint32_t>(year + 19));
    // Only the low byte of year + 1 is stored: 2010 gives 2011 (0x07DB), so 0xDB, and 2047 gives
    // 2048, so 0.
    EXPECT_EQ(editor.read_u8(0x09FDB2), (year + 1) % 256);
  }
}

// The release's editor with its year locations moved to `year`.
Bytes editor_at(int year) {
  Executable editor("Mg0102ed.exe", patcher_fixture::editor_bytes());
  // write_editor_year does not check the range of the year. The table below relies on that to
  // build a file for 2048, which the reader must then refuse.
  exepatcher::write_editor_year(editor, year);
  return {editor.bytes().begin(), editor.bytes().end()};
}

TEST(EditorYear, OnlyTheYearValuesOfOneYearMakeAFileTheEditor) {
  const auto changed = [](Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  const Bytes release_editor = patcher_fixture::editor_bytes();
  // Cuts the release's editor to its first `size` bytes. The last location is the single byte at
  // 0x09FDB2, so 0x09FDB3 bytes are just enough and one fewer is not.
  const auto first = [&](std::size_t size) {
    return Bytes(release_editor.begin(),
                 release_editor.begin() + static_cast<std::ptrdiff_t>(size));
  };
  // A file counts as the editor only when its locations agree on one year from 1970 to 2047. For
  // 2001 the last byte must be 0xD2, the low byte of 2002, so 0xD4, which belongs to 2003, is
  // refused although the other locations still say 2001.
  const struct {
    const char* name;
    Bytes bytes;
    std::optional<int> year;
  } cases[] = {
      {"the release", patcher_fixture::editor_bytes(), 2001},
      {"patched to 2010", editor_at(2010), 2010},
      {"patched to 1970", editor_at(1970), 1970},
      {"patched to 2047", editor_at(2047), 2047},
      {"exactly as large as the locations need", first(0x09FDB3), 2001},
      {"one byte too short", first(0x09FDB2), std::nullopt},
      {"year - 11 off by one", changed(editor_at(2001), 0x080778, 0xE7), std::nullopt},
      {"the last byte of another year", changed(editor_at(2001), 0x09FDB2, 0xD4), std::nullopt},
      {"a year the patch does not write", editor_at(2048), std::nullopt},
      {"zeros", Bytes(0xA0000, 0), std::nullopt},
      {"a small program", patcher_fixture::foreign_executable(0x600, 1), std::nullopt},
      {"a program of the editor's size", patcher_fixture::foreign_executable(0xA0000, 2),
       std::nullopt},
      {"a larger program", patcher_fixture::foreign_executable(0x300000, 3), std::nullopt},
      {"a program holding 2001 at the first location",
       patcher_fixture::foreign_executable(0x100000, 4), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Executable file("file.exe", c.bytes);
    EXPECT_EQ(exepatcher::read_editor_year(file), c.year);
    // check_editor has to agree with read_editor_year: it throws exactly where no year is found.
    // When nothing is thrown, error_of returns "", which does not contain the file name, so a
    // missing error fails the check too.
    if (c.year) {
      EXPECT_NO_THROW(exepatcher::check_editor(file));
    } else {
      EXPECT_NE(error_of([&] { exepatcher::check_editor(file); }).find("file.exe: "),
                std::string::npos);
    }
  }
}

TEST(EditorYear, FileIsPatchedOrNamedAndLeftAsItWasWhenItCannotBe) {
  testing_support::ScratchFolder scratch;
  write_raw("Mg0102ed.exe", patcher_fixture::editor_bytes());
  exepatcher::patch_editor_year("Mg0102ed.exe", 2010);
  EXPECT_EQ(Executable::load("Mg0102ed.exe").read_u32(0x03FE85), 2010u);
  // A patched editor takes another year.
  exepatcher::patch_editor_year("Mg0102ed.exe", 2001);
  // Going to 2010 and back to 2001 must give the release's bytes again, which shows that the patch
  // touches nothing but values that follow from the year.
  const Bytes release_editor = patcher_fixture::editor_bytes();
  EXPECT_EQ(testing_support::read_file("Mg0102ed.exe"),
            std::string(release_editor.begin(), release_editor.end()));
  EXPECT_NE(error_of([] { exepatcher::patch_editor_year("none.exe", 2010); }).find("none.exe"),
            std::string::npos);
  // The first file is too short to hold the locations. The second is long enough, so it has to be
  // refused for its contents. Neither may be changed on disk.
  for (const Bytes& other : {Bytes(0x1000, 0), patcher_fixture::foreign_executable(0x200000, 9)}) {
    write_raw("other.exe", other);
    EXPECT_NE(error_of([] { exepatcher::patch_editor_year("other.exe", 2010); }).find("other.exe"),
              std::string::npos);
    EXPECT_EQ(testing_support::read_file("other.exe"), std::string(other.begin(), other.end()));
  }
}

// ---- Release tests, detection, apply and removal ----

// Every option on, harder AI checked, 1280 x 800.
exepatcher::PatchOptions all_options() {
  // What is not set here comes from the defaults of PatchOptions: coloured attributes, hidden bids
  // and disabled unprotected contracts on, and start year 2010. The detection test below relies on
  // them.
  exepatcher::PatchOptions o;
  o.harder_ai = true;
  o.width = 1280;
  o.height = 800;
  o.speed = GameSpeed::kX8;
  o.idle = exepatcher::kIdleLaptop;
  return o;
}

TEST(Release, ClassificationBeforeAndAfter) {
  Executable exe = release_exe();
  EXPECT_TRUE(exepatcher::is_applicable(exe, release().sets));
  EXPECT_FALSE(exepatcher::is_already_patched(exe, release().sets));
  EXPECT_FALSE(exepatcher::is_removable(exe, release().sets));
  exepatcher::apply_options(exe, release().sets, all_options());
  EXPECT_TRUE(exepatcher::is_already_patched(exe, release().sets));
  EXPECT_TRUE(exepatcher::is_removable(exe, release().sets));
  EXPECT_FALSE(exepatcher::is_applicable(exe, release().sets));

  // This file has the size of the release but other contents, and both tests say no. Not
  // applicable therefore does not mean already patched: a caller has to ask both to recognise a
  // foreign file.
  Executable other("other.exe", Bytes(patch_fixture::kExeSize, 0x5A));
  EXPECT_FALSE(exepatcher::is_applicable(other, release().sets));
  EXPECT_FALSE(exepatcher::is_already_patched(other, release().sets));
}

TEST(Release, DetectOnTheUnpatchedRelease) {
  const auto d = exepatcher::detect_options(release_exe(), release().sets);
  EXPECT_EQ(d.speed, GameSpeed::kDefault);
  EXPECT_EQ(d.idle, exepatcher::kIdleOff);
  EXPECT_FALSE(d.harder_ai);
  EXPECT_FALSE(d.coloured_attributes);
  EXPECT_FALSE(d.hide_bids);
  EXPECT_FALSE(d.disable_unprotected_contracts);
  EXPECT_FALSE(d.editor_year);
  EXPECT_EQ(d.start_year, 2001);
}

TEST(Release, DetectAfterPatchShowsTheOptions) {
  Executable exe = release_exe();
  exepatcher::apply_options(exe, release().sets, all_options());
  const auto d = exepatcher::detect_options(exe, release().sets);
  EXPECT_EQ(d.speed, GameSpeed::kX8);
  EXPECT_EQ(d.idle, exepatcher::kIdleLaptop);
  EXPECT_TRUE(d.harder_ai);
  EXPECT_TRUE(d.coloured_attributes);
  EXPECT_TRUE(d.hide_bids);
  EXPECT_TRUE(d.disable_unprotected_contracts);
  // apply_options leaves the editor probe bytes alone, so this stays off after a full patch.
  // DetectReadsTheEditorProbe puts those bytes in by hand to see it on.
  EXPECT_FALSE(d.editor_year);
  EXPECT_EQ(d.start_year, 2010);

  exepatcher::PatchOptions plain;  // the defaults: harder AI off, contracts on
  plain.disable_unprotected_contracts = false;
  plain.start_year = 1995;
  // This goes over the patched image without a removal in between, so options that are off must be
  // written as off, and the year has to move from 2010 to 1995.
  exepatcher::apply_options(exe, release().sets, plain);
  const auto e = exepatcher::detect_options(exe, release().sets);
  EXPECT_FALSE(e.harder_ai);
  EXPECT_FALSE(e.disable_unprotected_contracts);
  EXPECT_EQ(e.start_year, 1995);
}

TEST(Release, DetectReadsTheEditorProbe) {
  Executable exe = release_exe();
  exepatcher::apply_set(exe.bytes(), release().sets.editor_probe, exe.name());
  EXPECT_TRUE(exepatcher::detect_options(exe, release().sets).editor_year);
}

TEST(Release, RemovalRestoresTheReleaseByteForByte) {
  // remove_everything is not told which options were used. The two runs leave different columns of
  // the harder AI set in the file, and both must lead back to the same release bytes.
  for (bool harder : {true, false}) {
    Executable exe = release_exe();
    auto options = all_options();
    options.harder_ai = harder;
    exepatcher::apply_options(exe, release().sets, options);
    exepatcher::remove_everything(exe, release().sets);
    EXPECT_EQ(differences(release().bytes, exe.bytes()), std::vector<std::size_t>{})
        << "harder AI " << harder;
  }
}

TEST(Release, HarderAiOffsetsOutsideTheMainSetAreRestored) {
  Executable exe = release_exe();
  exepatcher::apply_options(exe, release().sets, all_options());
  // This first loop proves that the patch changed all of these offsets. Without it the comparison
  // after the removal would also pass if they had never been written.
  for (std::int32_t at : release().harder_only)
    EXPECT_NE(exe.read_u8(at), release().bytes[static_cast<std::size_t>(at)]);
  exepatcher::remove_everything(exe, release().sets);
  for (std::int32_t at : release().harder_only)
    EXPECT_EQ(exe.read_u8(at), release().bytes[static_cast<std::size_t>(at)]);
}

TEST(Release, ReapplyingAfterRemovalEqualsAFreshPatch) {
  // The second set of options differs from the first in window size, speed, idle setting and
  // harder AI, so a trace of the first patch that survives the removal shows up against the fresh
  // one.
  Executable fresh = release_exe();
  exepatcher::PatchOptions second;
  second.width = 1024;
  second.height = 768;
  exepatcher::apply_options(fresh, release().sets, second);

  Executable again = release_exe();
  exepatcher::apply_options(again, release().sets, all_options());
  exepatcher::remove_everything(again, release().sets);
  exepatcher::apply_options(again, release().sets, second);
  EXPECT_EQ(differences(Bytes(fresh.bytes().begin(), fresh.bytes().end()), again.bytes()),
            std::vector<std::size_t>{});
}

TEST(Release, DefaultWindowLeavesTheResolutionBytes) {
  Executable exe = release_exe();
  exepatcher::write_resolution(exe, release().sets, 1280, 800);
  // With the window at its default, apply_options does not write the resolution, so the 1280x800
  // patch stays. To get back to 800x600 one has to call write_resolution directly or remove
  // everything.
  exepatcher::apply_options(exe, release().sets, exepatcher::PatchOptions{});
  EXPECT_EQ(text_at(exe, 0x5C3720), "bkg1280_800.rgn");
  EXPECT_EQ(exe.read_u32(0x1D79F3), 1280u);
}

TEST(Release, TooSmallExecutableIsRejectedUnchanged) {
  // The cut at 0x600000 keeps many patch locations, such as 0x5C3720, but loses others, such as
  // 0x616448 and 0x65A7CC. Code that noticed the size only on reaching a missing location could
  // already have changed earlier bytes.
  Bytes small(release().bytes.begin(), release().bytes.begin() + 0x600000);
  Executable exe("short.exe", small);
  for (int op = 0; op < 3; ++op) {
    const std::string text = error_of([&] {
      if (op == 0) exepatcher::apply_options(exe, release().sets, all_options());
      if (op == 1) exepatcher::remove_everything(exe, release().sets);
      // Detection only reads, yet it has to refuse a short file with the same kind of error
      // instead of reporting options from the part that is there.
      if (op == 2) exepatcher::detect_options(exe, release().sets);
    });
    EXPECT_NE(text.find("short.exe"), std::string::npos) << op << ": " << text;
    EXPECT_EQ(differences(small, exe.bytes()), std::vector<std::size_t>{});
  }
}

TEST(Release, FailedApplyLeavesMemoryUnchanged) {
  Executable exe = release_exe();
  auto options = all_options();
  // The rest of these options are valid, so the failure comes from the year alone. The image must
  // equal the release afterwards, whatever the order in which apply_options handles the options.
  options.start_year = 2047;  // rejected by the year constant 2031
  EXPECT_FALSE(error_of([&] { exepatcher::apply_options(exe, release().sets, options); }).empty());
  EXPECT_EQ(differences(release().bytes, exe.bytes()), std::vector<std::size_t>{});
}

TEST(Release, PatchedFileOnDiskRoundTrip) {
  testing_support::ScratchFolder scratch;
  write_raw("Mg0102.exe", release().bytes);
  Executable exe = Executable::load("Mg0102.exe");
  exepatcher::apply_options(exe, release().sets, all_options());
  exe.save();
  // A fresh load takes the patched state from disk and not from the first object, so the removal
  // works on what save() really wrote. The last check reads the file once more for the same
  // reason.
  Executable loaded = Executable::load("Mg0102.exe");
  EXPECT_TRUE(exepatcher::is_already_patched(loaded, release().sets));
  exepatcher::remove_everything(loaded, release().sets);
  loaded.save();
  EXPECT_EQ(differences(release().bytes, Executable::load("Mg0102.exe").bytes()),
            std::vector<std::size_t>{});
}

}  // namespace
