#pragma once
// The Win32 dialog's window, for the message boxes that belong to it.

#include <windows.h>

namespace exepatcher {

// The dialog window being shown, or null when none is.
HWND shown_dialog_window();

}  // namespace exepatcher
