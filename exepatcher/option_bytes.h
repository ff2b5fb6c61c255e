#pragma once
// The options of the patch: the bytes each writes into the game executable and how its state
// is read back from them.

#include <array>
#include <cstdint>

#include "exepatcher/executable.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {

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

// Throws a PatchError naming the executable unless the speed is one of the entries.
void check_game_speed(const Executable& exe, GameSpeed speed);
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

}  // namespace exepatcher
