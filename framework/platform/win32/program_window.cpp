/*
 * Finds a window handle for calls that need one by searching the top-level windows for one of this
 * process, with the console's and then the desktop's window as substitutes.
 */
#include "framework/platform/win32/program_window.h"

namespace platform {
namespace {

struct WindowSearch {
  DWORD process = 0;
  HWND found = nullptr;
};

BOOL CALLBACK take_own_window(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<WindowSearch*>(search_address);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Passes over windows owned by another, such as dialogs; TRUE continues the search.
  if (owner != search->process || GetWindow(window, GW_OWNER)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND program_window() {
  WindowSearch search{GetCurrentProcessId(), nullptr};
  EnumWindows(take_own_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND program_or_desktop_window() {
  if (HWND own = program_window()) return own;
  if (HWND console = GetConsoleWindow()) return console;
  return GetDesktopWindow();
}

}  // namespace platform
