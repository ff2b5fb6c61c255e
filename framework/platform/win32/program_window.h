#pragma once
// The window that the system's own dialogs and devices belong to: this program's top-level
// window, found without asking the video back end, so that sound and printing work whichever
// back end shows the screens, and in a program with no window at all.

#include <windows.h>

namespace platform {

// This process's first top-level window without an owner; null when it has none.
HWND program_window();

// The program's window, else its console's, else the desktop: never null.
HWND program_or_desktop_window();

}  // namespace platform
