// The whole patch in the order of OK, and Detect.

#include "exepatcher/full_patch.h"

#include "exepatcher/release_tests.h"
#include "exepatcher/resolution_patch.h"

namespace exepatcher {

// Checks everything the options touch, then writes, so a bad size, speed, year or release throws
// while the bytes are still unchanged. A new option that can fail needs its check among the first
// calls. The writes keep their order, so where two of them share a location the later one stays.
void apply_options(Executable& exe, const ReleaseSets& sets, const PatchOptions& options) {
  // 800 x 600 means leaving the size as the executable has it: an earlier resize is not undone
  // here.
  const bool resize = options.width != 800 || options.height != 600;
  check_fits(exe, sets);
  if (resize) check_resolution(options.width, options.height);
  check_game_speed(exe, options.speed);
  check_start_year(exe, sets, options.start_year);
  // Nothing below can fail now: every location has been checked.
  if (resize) write_resolution(exe, sets, options.width, options.height);
  apply_set(exe.bytes(), sets.main, exe.name());
  write_harder_ai(exe, sets, options.harder_ai);
  write_coloured_attributes(exe, options.coloured_attributes);
  write_hide_bids(exe, options.hide_bids);
  write_fixed_change(exe);
  write_game_speed(exe, options.speed);
  write_idle_sensitivity(exe, options.idle);
  write_start_year(exe, sets, options.start_year);
  write_unprotected_contracts(exe, options.disable_unprotected_contracts);
}

DetectedOptions detect_options(const Executable& exe, const ReleaseSets& sets) {
  check_fits(exe, sets);
  DetectedOptions d;
  d.start_year = read_start_year(exe);
  d.speed = read_game_speed(exe);
  d.idle = read_idle_sensitivity(exe);
  d.harder_ai = read_harder_ai(exe, sets);
  d.coloured_attributes = read_coloured_attributes(exe);
  d.disable_unprotected_contracts = read_unprotected_contracts(exe);
  d.hide_bids = read_hide_bids(exe);
  // Probes the game executable, not the editor. Equal shares of patched and unpatched bytes read
  // as false.
  d.editor_year = mostly_patched(exe.bytes(), sets.editor_probe, exe.name());
  d.window = read_resolution(exe);
  return d;
}

}  // namespace exepatcher
