#pragma once
// The resolution patch: the window size written into the game executable, the values derived
// from it, and the names of the menubar and background pictures the game then loads.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "exepatcher/executable.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {

// Window sizes the resolution patch accepts: the picture names hold the height in three digits
// and the width in four, and every derived byte must fit.
inline constexpr int kMinWidth = 800;
inline constexpr int kMaxWidth = 1981;
inline constexpr int kMinHeight = 600;
inline constexpr int kMaxHeight = 999;

// One past the furthest byte that a fixed location of the game executable names: the menubar
// picture name at 0x65A7CC with its NUL. A smaller file cannot be the release.
inline constexpr std::size_t kFixedLocationsEnd = 0x65A7CC + 9;

// The values the resolution patch derives from a window size.
struct ResolutionValues {
  int width = 0;
  int height = 0;
  int c = 0;                                   // 127 above 1000 pixels wide, else 90
  bool narrow = true;                          // width <= 1100
  std::uint32_t scale_x = 0;                   // at 0x201E62
  std::uint32_t scale_y = 0;                   // at 0x201E7E
  std::uint32_t reciprocal_y = 0;              // at 0x201E8A
  std::uint32_t scale_c = 0;                   // at 0x201E57
  std::uint8_t rows_byte = 0;                  // at 0x41D6DD
  std::array<std::uint8_t, 5> layout_bytes{};  // 0x421D33, 0x421F62, 0x41D6EF, 0x4225B3, 0x42283E
  std::uint8_t list_byte_a = 0;                // at 0x059A3B
  std::uint8_t list_byte_b = 0;                // at 0x05C018
  std::uint32_t panel_x = 0;                   // at 0x38900F
  std::uint8_t column_byte = 0;                // at 0x201F4F
  std::uint8_t f = 0;                          // font-row byte; 10 * f at the 32-bit places
  std::uint8_t k = 0;                          // at 0x470CCE, 0x470F57; k - 10 at 0x4750E2
  std::string menubar_name;                    // at 0x65A7CC
  std::string background_name;                 // at 0x5C3720
  std::string match_name;                      // at 0x616448
};

// Throws a PatchError for a size outside the accepted ranges.
void check_resolution(int width, int height);
// The derived values and names for a window size (checked as above).
ResolutionValues derive_resolution(int width, int height);
// Writes the resolution patch; nothing is written when the size or a location is rejected.
void write_resolution(Executable& exe, const ReleaseSets& sets, int width, int height);
// The window size the executable holds: the size at the first width and height locations, when
// every width and height location and the three picture names agree with it; none otherwise.
std::optional<std::pair<int, int>> read_resolution(const Executable& exe);
// The three picture names the game loads for a window: background, menubar, match menubar.
std::array<std::string, 3> window_picture_names(int width, int height);

}  // namespace exepatcher
