// The resolution patch.

#include "exepatcher/resolution_patch.h"

#include <algorithm>
#include <initializer_list>

#include "exepatcher/printf_text.h"

namespace exepatcher {
namespace {

// Turns one window size into every number, flag and file name that depends on it and stores them
// at fixed offsets of the executable. Both writing and reading go through derive_resolution, so a
// size is recognised by recomputing what a write would have stored and comparing. Writing
// validates the size and the file's length first, then stores the first width and height, applies
// or removes the byte sets, and finishes with the fixed locations. Reading starts from the first
// width and height locations and trusts them only when the lists and the picture names agree.
constexpr std::int64_t kWidthFirstAt = 0x1D79F3;
// read_resolution takes the height from here. Unlike the first width location, this offset is not
// repeated in the lists below, so write_resolution stores it separately.
constexpr std::int64_t kHeightFirstAt = 0x1D79EE;

// A list of 32-bit locations that receive one value plus an addend.
struct ValueList {
  // Either 0 or -1 in the tables below: at width 1024 the first width list receives 1024 and the
  // second 1023, the index of the last column.
  int addend;
  std::initializer_list<std::int64_t> at;
};

constexpr std::array<ValueList, 2> kWidthLists = {{
    {0, {0x1D79F3, 0x1E830A, 0x1E78E6, 0x1E78BC, 0x1D864B, 0x1D868B, 0x4AEED9, 0x4AEF01, 0x28D8D5}},
    {-1, {0x060421, 0x070FB3, 0x072ADC, 0x15F2D0, 0x15F2ED, 0x15F393, 0x15F571, 0x15F593,
          0x15F5F1, 0x408E7C, 0x41BD17, 0x002B7E, 0x002B85, 0x003B02, 0x003B65, 0x1612A2,
          0x1612A9, 0x1EE1F6, 0x190F2B, 0x1F14D0, 0x4B9A7C, 0x4BAA60}},
}};

constexpr std::array<ValueList, 2> kHeightLists = {{
    {0,
     {0x00384D, 0x003924, 0x0039B7, 0x1E82F5, 0x1E8305, 0x1E78EE, 0x1D8646, 0x1D8686, 0x4AEED4,
      0x4AEEFC, 0x28D8E0}},
    {-1, {0x35DC11, 0x408E77, 0x1EE20B, 0x06041C, 0x070FAE, 0x072AD7, 0x15F2E8, 0x15F2CB,
          0x15F38E, 0x15F56C, 0x15F58E, 0x15F5EC, 0x190F23, 0x1F14C8, 0x319346, 0x41BD12,
          0x4B9A74, 0x4BAA58, 0x002B8E, 0x003BDE, 0x003C41, 0x1612CB, 0x1612D2}},
}};

// Paired by index with ResolutionValues::layout_bytes, so the two must keep the same order and
// length.
constexpr std::array<std::int64_t, 5> kLayoutAt = {0x421D33, 0x421F62, 0x41D6EF, 0x4225B3,
                                                   0x42283E};
constexpr std::array<std::int64_t, 8> kWidthCopiesAt = {0x1E7B74, 0x1E7BDC, 0x1E7C39, 0x1E7CAB,
                                                        0x1E7D6B, 0x1E7DDA, 0x1E7E3C, 0x1E7EB3};
// Removal writes 800 x 600 through this table, which puts 16 at each entry, and afterwards sets
// 0x1A4735 to its own value.
constexpr std::array<std::int64_t, 17> kFontRowBytesAt = {
    0x1A4376, 0x1A4D82, 0x1A4DEF, 0x1A4E72, 0x1A38AB, 0x1A482C, 0x1A4850, 0x1A4889, 0x1A3E06,
    0x1A4AD2, 0x1A4B3F, 0x1A4BC2, 0x1A33F5, 0x1A46D4, 0x1A46F8, 0x1A4735, 0x201F2B};
constexpr std::array<std::int64_t, 8> kFontRowWordsAt = {0x1A4D16, 0x1A4E64, 0x1A47FF, 0x1A487E,
                                                         0x1A4A66, 0x1A4BB4, 0x1A46A4, 0x1A472A};
constexpr std::array<std::int64_t, 3> kTallAt = {0x49C626, 0x49C69E, 0x49C73C};
constexpr std::array<std::int64_t, 3> kWideAt = {0x35E16C, 0x388A33, 0x388A86};
constexpr std::int64_t kWideAndTallAt = 0x201ED5;
constexpr std::uint8_t kWideAndTallByte = 0x74;
constexpr std::int64_t kMenubarNameAt = 0x65A7CC;
constexpr std::int64_t kBackgroundNameAt = 0x5C3720;
constexpr std::int64_t kMatchNameAt = 0x616448;
// Nine bytes hold an eight-character name such as "game.mbr" or "g768.mbr" plus its NUL. A longer
// menubar name would need a larger kFixedLocationsEnd, as the range checks rely on it.
static_assert(static_cast<std::int64_t>(kFixedLocationsEnd) == kMenubarNameAt + 9);

}  // namespace

void check_resolution(int width, int height) {
  if (width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= kMaxHeight) {
    return;
  }
  throw PatchError("window size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not supported: the width must be " + std::to_string(kMinWidth) + "-" +
                   std::to_string(kMaxWidth) + " and the height " + std::to_string(kMinHeight) +
                   "-" + std::to_string(kMaxHeight));
}

namespace {

// The scale values that depend on c and the size.
void derive_scales(ResolutionValues& v) {
  const int w = v.width, h = v.height, c = v.c;
  // Integer division drops the fraction: 1024 wide with c = 127 gives 897 * 256 / 711 = 322.
  v.scale_x = static_cast<std::uint32_t>(((w - c) * 256) / 711);
  v.scale_y = static_cast<std::uint32_t>((h * 256) / 600);
  // Unsigned arithmetic is essential. At height 600 the quotient is 4194304, and times 1024 that
  // is 2^32, which wraps to 0; subtracting 1 then gives 0xFFFFFFFF. Greater heights do not wrap:
  // 768 gives 3355443199.
  v.reciprocal_y = (2516582400u / static_cast<std::uint32_t>(h)) * 1024u - 1u;
  // 256 when c is 90, and 31513 / 90 = 350 when c is 127.
  v.scale_c = static_cast<std::uint32_t>((256 * c - 27 * (c - 90)) / 90);
  // 770 at width 800; at 1024 it is 985 + 90 - 127 = 948.
  v.panel_x = static_cast<std::uint32_t>(w * 770 / 800 + 90 - c);
}

// The bytes that depend on whether the window is narrow (width <= 1100).
void derive_layout(ResolutionValues& v) {
  const bool g = v.narrow;
  // Runs from 16 at height 600 to 31 at height 999.
  v.rows_byte = static_cast<std::uint8_t>((v.height - 200) / 25);
  v.layout_bytes = {static_cast<std::uint8_t>(g ? 4 : 6), static_cast<std::uint8_t>(g ? 3 : 5),
                    static_cast<std::uint8_t>(g ? 3 : 2), static_cast<std::uint8_t>(g ? 6 : 9),
                    static_cast<std::uint8_t>(g ? 3 : 6)};
  v.list_byte_a = static_cast<std::uint8_t>(g ? 8 : 12);
  v.list_byte_b = static_cast<std::uint8_t>(g ? 4 : 8);
  v.column_byte = static_cast<std::uint8_t>((v.width - 800) / 9);
  // One step for each full 40 pixels above 600, so 16 to 25 over the accepted heights.
  v.f = static_cast<std::uint8_t>((v.height - 600) / 40 + 16);
  // This byte sets the width limit: at 1981 it is 127 + 196 - 68 = 255, and at 1982 it would be
  // 256 and wrap to 0. The smallest value, 22 at width 800, still leaves room for the k - 10
  // written later.
  v.k = static_cast<std::uint8_t>(v.c + (v.width - 800) / 6 - 68);
}

// The three picture names for the size.
void derive_names(ResolutionValues& v) {
  // The menubar and match names depend on height alone, while the background changes with either
  // dimension: 1024 x 600 keeps "game.mbr" but uses "bkg1024_600.rgn".
  const bool tall = v.height > 600;
  const bool large = v.width > 800 || tall;
  v.menubar_name = tall ? printf_text("g%03i.mbr", v.height % 1000) : "game.mbr";
  v.background_name =
      large ? printf_text("bkg%4i_%03i.rgn", v.width, v.height % 1000) : "DEFAULT_PIC.RGN";
  v.match_name = tall ? printf_text("m%03i.mbr", v.height % 1000) : "match.mbr";
}

// Writes `value + addend` at every location of the lists.
void write_value_lists(Executable& exe, const std::array<ValueList, 2>& lists, int value) {
  for (const ValueList& list : lists) {
    for (std::int64_t at : list.at)
      exe.write_u32(at, static_cast<std::uint32_t>(value + list.addend));
  }
}

// Step 6: the derived values.
void write_derived(Executable& exe, const ResolutionValues& v) {
  exe.write_u32(0x201E62, v.scale_x);
  exe.write_u32(0x201E7E, v.scale_y);
  exe.write_u32(0x201E8A, v.reciprocal_y);
  exe.write_u8(0x201E68, static_cast<std::uint8_t>(v.c));
  exe.write_u32(0x201E57, v.scale_c);
  exe.write_u8(0x41D6DD, v.rows_byte);
  for (std::size_t i = 0; i < kLayoutAt.size(); ++i) exe.write_u8(kLayoutAt[i], v.layout_bytes[i]);
  for (std::int64_t at : kWidthCopiesAt) exe.write_u32(at, static_cast<std::uint32_t>(v.width));
  exe.write_u8(0x059A3B, v.list_byte_a);
  exe.write_u8(0x05C018, v.list_byte_b);
  exe.write_u32(0x38900F, v.panel_x);
  exe.write_u8(0x201F4F, v.column_byte);
}

// Steps 7-10: font rows, picture names, size flags and k.
void write_rows_names_flags(Executable& exe, const ResolutionValues& v) {
  for (std::int64_t at : kFontRowBytesAt) exe.write_u8(at, v.f);
  // The 32-bit places hold ten rows' worth, 160 to 250, and must change together with the byte
  // places.
  for (std::int64_t at : kFontRowWordsAt) exe.write_u32(at, 10u * v.f);
  exe.write_string(kMenubarNameAt, v.menubar_name);
  exe.write_string(kBackgroundNameAt, v.background_name);
  exe.write_string(kMatchNameAt, v.match_name);
  for (std::int64_t at : kTallAt) exe.write_u8(at, v.height > 700 ? 2 : 1);
  for (std::int64_t at : kWideAt) exe.write_u8(at, v.width > 1000 ? 2 : 1);
  // There is no other branch: for smaller sizes the byte stays as the preceding steps left it.
  if (v.width > 900 && v.height > 700) exe.write_u8(kWideAndTallAt, kWideAndTallByte);
  exe.write_u8(0x470CCE, v.k);
  exe.write_u8(0x470F57, v.k);
  exe.write_u8(0x4750E2, static_cast<std::uint8_t>(v.k - 10));
}

}  // namespace

ResolutionValues derive_resolution(int width, int height) {
  check_resolution(width, height);
  ResolutionValues v;
  v.width = width;
  v.height = height;
  // c and narrow must be set before the helpers run, since derive_scales reads c and derive_layout
  // reads both. Their thresholds differ, so a width of 1050 has c = 127 and is still narrow.
  v.c = width > 1000 ? 127 : 90;
  v.narrow = width <= 1100;
  derive_scales(v);
  derive_layout(v);
  derive_names(v);
  return v;
}

void write_resolution(Executable& exe, const ReleaseSets& sets, int width, int height) {
  const ResolutionValues v = derive_resolution(width, height);
  exe.check_range(0, kFixedLocationsEnd);
  // Both sets are measured even though one may only be removed, so a short file is rejected before
  // the first write.
  exe.check_range(0, std::max(sets.resolution.extent(), sets.wide_screen.extent()));
  exe.write_u32(kWidthFirstAt, static_cast<std::uint32_t>(width));
  exe.write_u32(kHeightFirstAt, static_cast<std::uint32_t>(height));
  // The sets go in before the fixed values, so where a set row covers one of those locations the
  // value computed for this size wins.
  apply_set(exe.bytes(), sets.resolution, exe.name());
  if (width > 900) {
    apply_set(exe.bytes(), sets.wide_screen, exe.name());
  } else {
    // Going from a wide window back to 900 or less has to undo the wide-screen rows an earlier
    // write may have applied.
    remove_set(exe.bytes(), sets.wide_screen, exe.name());
  }
  write_value_lists(exe, kWidthLists, width);
  write_value_lists(exe, kHeightLists, height);
  write_derived(exe, v);
  write_rows_names_flags(exe, v);
}

namespace {

// True when every location of the lists holds `value + addend`.
bool holds_value_lists(const Executable& exe, const std::array<ValueList, 2>& lists, int value) {
  for (const ValueList& list : lists) {
    for (std::int64_t at : list.at)
      if (exe.read_u32(at) != static_cast<std::uint32_t>(value + list.addend)) return false;
  }
  return true;
}

// True when the NUL-terminated text at `at` is `text`.
bool holds_string(const Executable& exe, std::int64_t at, const std::string& text) {
  // The extra byte is the terminating NUL; comparing it keeps a longer stored name that merely
  // begins with the text from matching.
  exe.check_range(at, text.size() + 1);
  const auto bytes = exe.bytes().subspan(static_cast<std::size_t>(at), text.size() + 1);
  return std::equal(text.begin(), text.end(), bytes.begin()) && bytes[text.size()] == 0;
}

}  // namespace

std::optional<std::pair<int, int>> read_resolution(const Executable& exe) {
  // Every location read below lies before this end, so a short file yields none here instead of an
  // error from a read.
  if (exe.size() < kFixedLocationsEnd) return std::nullopt;
  // The 64-bit type keeps a stored value above the int range positive, so it fails the limits
  // below instead of turning negative.
  const std::int64_t width = exe.read_u32(kWidthFirstAt);
  const std::int64_t height = exe.read_u32(kHeightFirstAt);
  // Tested here because derive_resolution throws for such sizes, whereas an unrecognised
  // executable should simply give none.
  if (width < kMinWidth || width > kMaxWidth || height < kMinHeight || height > kMaxHeight)
    return std::nullopt;
  const ResolutionValues v = derive_resolution(static_cast<int>(width), static_cast<int>(height));
  const bool agree = holds_value_lists(exe, kWidthLists, v.width) &&
                     holds_value_lists(exe, kHeightLists, v.height) &&
                     holds_string(exe, kMenubarNameAt, v.menubar_name) &&
                     holds_string(exe, kBackgroundNameAt, v.background_name) &&
                     holds_string(exe, kMatchNameAt, v.match_name);
  if (!agree) return std::nullopt;
  return std::make_pair(v.width, v.height);
}

// Derived the same way as the names written into the executable, so the two cannot differ; an
// unsupported size throws a PatchError.
std::array<std::string, 3> window_picture_names(int width, int height) {
  const ResolutionValues v = derive_resolution(width, height);
  return {v.background_name, v.menubar_name, v.match_name};
}

}  // namespace exepatcher
