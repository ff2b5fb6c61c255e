#pragma once
// The whole patch as the dialog's OK writes it, and every option as Detect reads it back.

#include <optional>
#include <utility>

#include "exepatcher/executable.h"
#include "exepatcher/option_bytes.h"
#include "exepatcher/patch_set.h"
#include "exepatcher/start_year_patch.h"

namespace exepatcher {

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
// dialog's OK. Does not remove an earlier patch and does not touch the editor. Every location is
// checked first: on a PatchError nothing has been written.
void apply_options(Executable& exe, const ReleaseSets& sets, const PatchOptions& options);

// What Detect reads back.
struct DetectedOptions {
  int start_year = kReleaseStartYear;
  GameSpeed speed = GameSpeed::kDefault;
  int idle = kIdleOff;
  bool harder_ai = false;
  bool coloured_attributes = false;
  bool disable_unprotected_contracts = false;
  bool hide_bids = false;
  bool editor_year = false;
  std::optional<std::pair<int, int>> window;  // none when the bytes match no size
};
DetectedOptions detect_options(const Executable& exe, const ReleaseSets& sets);

}  // namespace exepatcher
