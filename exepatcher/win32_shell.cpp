// The patcher on Windows: its standard streams, the file-open dialog that picks the executable,
// and what the help says of the dialog.

#include <windows.h>
// After windows.h, whose types it uses.
#include <commdlg.h>

#include <cstdio>

#include "exepatcher/patcher_dialog.h"
#include "exepatcher/patcher_shell.h"
#include "exepatcher/registry.h"

namespace exepatcher {
namespace {

// Whether a standard handle leads anywhere (a console, a file, a pipe).
bool connected(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Centres the file-open dialog on the screen, kept within it.
void centre_on_screen(HWND window) {
  RECT frame;
  if (!GetWindowRect(window, &frame)) return;
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  int x = screen_w / 2 < w / 2 ? 0 : screen_w / 2 - w / 2;
  if (x + w > screen_w) x = screen_w - w;
  int y = screen_h / 2 < h / 2 ? 0 : screen_h / 2 - h / 2;
  if (y + h > screen_h) y = screen_h - h;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

// The hook of the file-open dialog. In the explorer style the hook's window is a child of the
// dialog, so the dialog itself is what is centred.
UINT_PTR CALLBACK picker_hook(HWND hook, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  const HWND parent = GetParent(hook);
  centre_on_screen(parent ? parent : hook);
  return 1;
}

}  // namespace

void connect_standard_streams() {
  if (connected(STD_OUTPUT_HANDLE) && connected(STD_ERROR_HANDLE)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!connected(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
  if (!connected(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

std::optional<std::string> pick_executable() {
  char path[MAX_PATH] = {};
  OPENFILENAMEA picker{};
  picker.lStructSize = sizeof picker;
  picker.lpstrFilter = "Executables\0*.EXE\0All\0*.*\0";
  picker.nFilterIndex = 1;
  picker.lpstrFile = path;
  picker.nMaxFile = sizeof path;
  picker.lpstrTitle = kPickerTitle;
  picker.Flags = OFN_ENABLEHOOK | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  picker.lpfnHook = picker_hook;
  if (!GetOpenFileNameA(&picker)) return std::nullopt;
  return std::string(path);
}

std::string dialog_help_intro() {
  return "Without a command the dialog is shown; a command does what the dialog's\n"
         "button does, prints every message and asks nothing.\n";
}

std::string dialog_help_settings() {
  return std::string("Settings:\n") + "  The game's folder is the value " + kLocationValue +
         " of the registry key\n  " + kGameKey +
         ", under HKEY_LOCAL_MACHINE, else under\n  HKEY_CURRENT_USER.\n";
}

std::string dialog_unavailable_text() {
  return "the dialog cannot be shown; give a command (apply, detect, uninstall) instead. "
         "'exepatcher --help' says more.\n";
}

}  // namespace exepatcher
