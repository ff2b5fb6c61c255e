#pragma once
// The editor's pointer shapes and its icon, drawn by code.

#include <vector>

#include "tools/cursormake/pointer_files.h"

// The normal pointer: an arrow pointing up and left, its tip the hotspot.
PointerImage arrow_pointer();
// The pointer over something that acts: a hand whose raised finger points.
PointerImage pointing_pointer();
// The pointer while the editor works: an hourglass, the hotspot in its waist.
PointerImage busy_pointer();
// The program's icon, a framed picture of a pitch, at `size` pixels square.
IconImage editor_icon(int size);
