#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dbtools/common/console.h"
#include "dbtools/common/system_dialogs.h"

namespace {

constexpr DWORD path_buffer_size = 260;

// Centres the dialog when it opens, and leaves every other message to the dialog.
UINT_PTR CALLBACK centring_hook(HWND hook_window, UINT message, WPARAM, LPARAM parameter) {
  if (message != WM_INITDIALOG) return 0;
  const auto* dialog = reinterpret_cast<const OPENFILENAMEA*>(parameter);
  const auto style = static_cast<FileDialogStyle>(dialog->lCustData);
  // An explorer-style dialog runs its hook in a child window of the dialog.
  HWND moved = style == FileDialogStyle::explorer ? GetParent(hook_window) : hook_window;
  RECT frame{};
  GetWindowRect(moved, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MoveWindow(moved, centred_start(GetSystemMetrics(SM_CXSCREEN), width),
             centred_start(GetSystemMetrics(SM_CYSCREEN), height), width, height, FALSE);
  return 1;
}

}  // namespace

bool system_dialogs_for(std::FILE* input) {
  return is_typed(input);
}

char* system_open_file_dialog(const char* title, const char* description, const char* pattern,
                              FileDialogStyle style) {
  // "description|pattern|All|*.*|" with every "|" a NUL: the list ends in two NULs.
  std::string filter = std::string(description) + '|' + pattern + "|All|*.*|";
  for (char& c : filter) c = c == '|' ? '\0' : c;
  char path[path_buffer_size] = {};
  std::string title_copy = title;

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = path_buffer_size;
  dialog.lpstrTitle = title_copy.c_str();
  dialog.lpfnHook = centring_hook;
  dialog.lCustData = static_cast<LPARAM>(style);
  dialog.Flags = OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
  if (style == FileDialogStyle::explorer)
    dialog.Flags |= OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NONETWORKBUTTON;
  if (!GetOpenFileNameA(&dialog)) return nullptr;
  return strdup(path);
}

bool system_ok_cancel(const char* title, const char* text) {
  return MessageBoxA(nullptr, text, title, MB_OKCANCEL) == IDOK;
}

void system_message_box(const char* title, const char* text) {
  MessageBoxA(nullptr, text, title, MB_OK);
}
