#pragma once
// The patch engine: an executable held in memory, every option's bytes and how each is read
// back, the start-year patch, the resolution patch with its derived values and picture names,
// the editor-year patch, the complete removal and the release tests.
//
// Nothing touches a file on disk until Executable::save(), which writes a temporary file in the
// executable's folder and renames it over the original, so an interrupted run leaves either the
// old file or the new one. Every operation checks all its locations against the file's size
// before it writes a byte; on any PatchError the in-memory bytes are unchanged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "exepatcher/patch_set.h"

namespace exepatcher {

// An executable file loaded whole into memory.
class Executable {
 public:
  // Reads the file; a missing or unreadable file is a PatchError naming it.
  static Executable load(const std::filesystem::path& path);
  // An executable not backed by a file yet (tests, make-set); save() needs a path.
  Executable(std::filesystem::path path, std::vector<std::uint8_t> bytes);
  Executable(const Executable& other);
  Executable& operator=(const Executable& other);
  Executable(Executable&&) noexcept = default;
  Executable& operator=(Executable&&) noexcept = default;
  ~Executable() = default;

  // Writes the bytes back to path() through a temporary file and a rename.
  void save() const;
  // Writes the bytes to `path` through a temporary file beside it and a rename.
  void save_as(const std::filesystem::path& path) const;

  const std::filesystem::path& path() const { return path_; }
  // The file name used in error texts.
  std::string name() const { return path_.string(); }
  std::span<std::uint8_t> bytes() { return bytes_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

  // Throws a PatchError naming the file unless [offset, offset + length) lies inside it.
  void check_range(std::int64_t offset, std::size_t length) const;
  std::uint8_t read_u8(std::int64_t offset) const;
  std::uint16_t read_u16(std::int64_t offset) const;
  std::uint32_t read_u32(std::int64_t offset) const;
  void write_u8(std::int64_t offset, std::uint8_t value);
  void write_u16(std::int64_t offset, std::uint16_t value);
  void write_u32(std::int64_t offset, std::uint32_t value);
  void write_bytes(std::int64_t offset, std::span<const std::uint8_t> data);
  // Writes the text and its terminating NUL.
  void write_string(std::int64_t offset, const std::string& text);

 private:
  struct Mapping;  // a private (copy-on-write) mapping of the loaded file
  Executable(std::filesystem::path path, std::shared_ptr<Mapping> mapping);

  std::filesystem::path path_;
  std::vector<std::uint8_t> owned_;   // the bytes when they are not mapped
  std::shared_ptr<Mapping> mapping_;  // never shared between two executables
  std::span<std::uint8_t> bytes_;     // owned_ or the mapping
};

// Writes `bytes` to `path` through a temporary file in the same folder and a rename.
void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// ---- Release tests on the main set ----

// More than 0.6 of the main set's rows hold their patched byte.
bool is_already_patched(const Executable& exe, const ReleaseSets& sets);
// At least 0.6 of the main set's rows hold their unpatched byte.
bool is_applicable(const Executable& exe, const ReleaseSets& sets);
// At least 0.5 of the main set's rows hold their patched byte.
bool is_removable(const Executable& exe, const ReleaseSets& sets);

// ---- Options ----

// Game speed, in the order of the dialog's entries ("x0.5", "default", "x2", ... "x200").
enum class GameSpeed { kHalf, kDefault, kX2, kX4, kX6, kX8, kX20, kX200 };
inline constexpr std::array<std::uint16_t, 8> kGameSpeedValues = {20000, 10000, 5000, 2500,
                                                                  1666,  1250,  500,  50};
inline constexpr std::array<const char*, 8> kGameSpeedNames = {"x0.5", "default", "x2",  "x4",
                                                               "x6",   "x8",      "x20", "x200"};

// Idle sensitivity: 0 "off", 1 "desktop", 2 "laptop", 3 the fourth value the dialog omits.
inline constexpr int kIdleOff = 0;
inline constexpr int kIdleDesktop = 1;
inline constexpr int kIdleLaptop = 2;
inline constexpr int kIdleFourth = 3;
inline constexpr std::array<const char*, 3> kIdleNames = {"off", "desktop", "laptop"};

inline constexpr int kReleaseStartYear = 2001;
inline constexpr int kMinStartYear = 1970;
inline constexpr int kMaxStartYear = 2047;

void write_game_speed(Executable& exe, GameSpeed speed);
// The entry whose value is at the location; "default" when none is.
GameSpeed read_game_speed(const Executable& exe);

// A selection outside 0-3 writes "off".
void write_idle_sensitivity(Executable& exe, int selection);
// 0-3 for the matching triple; "off" (0) when none matches.
int read_idle_sensitivity(const Executable& exe);

// Checked writes the harder tactics (remove of the set), unchecked the plain ones (apply).
void write_harder_ai(Executable& exe, const ReleaseSets& sets, bool checked);
// Checked unless at least 0.75 of the rows hold their plain (second-column) byte.
bool read_harder_ai(const Executable& exe, const ReleaseSets& sets);

void write_coloured_attributes(Executable& exe, bool checked);
bool read_coloured_attributes(const Executable& exe);

void write_hide_bids(Executable& exe, bool checked);
bool read_hide_bids(const Executable& exe);

// Checked ("disable unprotected contracts") writes 0x77D1, unchecked 2001.
void write_unprotected_contracts(Executable& exe, bool checked);
// Checked when the value is below 2000 or above 2100.
bool read_unprotected_contracts(const Executable& exe);

// The fixed one-byte change: written on every apply, put back on removal.
void write_fixed_change(Executable& exe);
void remove_fixed_change(Executable& exe);

// Moves every year constant of the start-year set by (year - 2001) years. Throws a PatchError,
// writing nothing, for a year outside 1970-2047 or one that would carry a constant's low byte
// past 0x00/0xFF (its high byte is never written).
void write_start_year(Executable& exe, const ReleaseSets& sets, int year);
// The 16-bit start year the executable holds.
int read_start_year(const Executable& exe);

// ---- Resolution ----

// Window sizes the resolution patch accepts: the picture names hold the height in three digits
// and the width in four, and every derived byte must fit.
inline constexpr int kMinWidth = 800;
inline constexpr int kMaxWidth = 1981;
inline constexpr int kMinHeight = 600;
inline constexpr int kMaxHeight = 999;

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

// ---- Editor year ----

// Writes the year into the database editor executable held in memory.
void write_editor_year(Executable& editor, int year);
// Loads the editor at `path`, writes the year and saves it; errors name the editor file.
void patch_editor_year(const std::filesystem::path& path, int year);

// ---- Everything ----

// The options of one OK: the dialog's defaults.
struct PatchOptions {
  int start_year = 2010;
  GameSpeed speed = GameSpeed::kX4;
  int idle = kIdleDesktop;
  bool disable_unprotected_contracts = true;
  bool harder_ai = false;
  bool coloured_attributes = true;
  bool hide_bids = true;
  bool patch_editor_year = false;
  int width = 800;
  int height = 600;
};

// Writes the resolution (unless 800 x 600), the main set and every option, in the order of the
// dialog's OK. Does not remove an earlier patch and does not touch the editor.
void apply_options(Executable& exe, const ReleaseSets& sets, const PatchOptions& options);

// What Detect reads back (the window size is not detected).
struct DetectedOptions {
  int start_year = kReleaseStartYear;
  GameSpeed speed = GameSpeed::kDefault;
  int idle = kIdleOff;
  bool harder_ai = false;
  bool coloured_attributes = false;
  bool disable_unprotected_contracts = false;
  bool hide_bids = false;
  bool editor_year = false;
};
DetectedOptions detect_options(const Executable& exe, const ReleaseSets& sets);

// Removes everything the patch and its options wrote, in the order the removal requires.
void remove_everything(Executable& exe, const ReleaseSets& sets);

// Checks that every set and every fixed location fits inside the executable; a PatchError naming
// the executable otherwise. The operations above check again; this gives one early message.
void check_fits(const Executable& exe, const ReleaseSets& sets);

}  // namespace exepatcher
