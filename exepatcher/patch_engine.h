#pragma once
// The patch engine as a whole: the executable in memory, the release tests, every option, the
// start-year, resolution and editor-year patches, the whole patch and its removal. Include the
// part you need, or this header for all of them.

#include "exepatcher/editor_year_patch.h"
#include "exepatcher/executable.h"
#include "exepatcher/full_patch.h"
#include "exepatcher/option_bytes.h"
#include "exepatcher/patch_set.h"
#include "exepatcher/release_tests.h"
#include "exepatcher/removal.h"
#include "exepatcher/resolution_patch.h"
#include "exepatcher/start_year_patch.h"
