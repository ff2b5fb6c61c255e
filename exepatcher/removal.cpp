// The removal of the whole patch.

#include "exepatcher/removal.h"

#include "exepatcher/option_bytes.h"
#include "exepatcher/release_tests.h"
#include "exepatcher/resolution_patch.h"

namespace exepatcher {
namespace {

constexpr std::int64_t kRemovalFontRowAt = 0x1A4735;
constexpr std::uint8_t kRemovalFontRowByte = 43;

}  // namespace

void remove_everything(Executable& exe, const ReleaseSets& sets) {
  check_fits(exe, sets);
  // Nothing below can fail now: every location has been checked.
  write_unprotected_contracts(exe, false);
  remove_set(exe.bytes(), sets.start_year, exe.name());
  write_idle_sensitivity(exe, kIdleOff);
  write_game_speed(exe, GameSpeed::kDefault);
  remove_fixed_change(exe);
  write_coloured_attributes(exe, false);
  write_hide_bids(exe, false);
  // The plain tactics, as the release has them: removing the set would leave the harder
  // tactics at the offsets the main set does not cover.
  apply_set(exe.bytes(), sets.harder_ai, exe.name());
  remove_set(exe.bytes(), sets.main, exe.name());
  write_resolution(exe, sets, 800, 600);
  remove_set(exe.bytes(), sets.resolution, exe.name());
  exe.write_u8(kRemovalFontRowAt, kRemovalFontRowByte);
}

}  // namespace exepatcher
