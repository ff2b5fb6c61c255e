// Reads a control of a window that another program shows, for the tests that drive the patcher's
// dialog under Wine: where it is on the screen (to click it there) and what it holds.
//   dialog_probe TITLE ID where      -> "X Y", the centre of the control in screen pixels
//   dialog_probe TITLE ID text       -> the control's text
//   dialog_probe TITLE ID checked    -> 1 or 0
//   dialog_probe TITLE ID selection  -> the selected entry of a combo box, -1 for none
// Exit code 1 when there is no such window or control.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/program_help.h"

int main(int argc, char** argv) {
  static const char* const usage = "usage: dialog_probe TITLE ID where|text|checked|selection\n";
  static const char* const help =
      "\n"
      "Reads control ID of the window titled TITLE that another program shows:\n"
      "  where      the centre of the control in screen pixels, as \"X Y\"\n"
      "  text       the control's text\n"
      "  checked    1 or 0\n"
      "  selection  the selected entry of a combo box, -1 for none\n"
      "\n"
      "Exit codes:\n"
      "  0  read\n"
      "  1  no such window or control\n"
      "  2  a wrong argument\n";
  if (const auto code = answer_help(argc, argv, usage, help)) return *code == 1 ? 2 : *code;
  if (argc != 4) {
    std::fputs(usage, stderr);
    return 2;
  }
  const HWND window = FindWindowA(nullptr, argv[1]);
  const HWND control = window ? GetDlgItem(window, std::atoi(argv[2])) : nullptr;
  if (!control) return 1;
  const std::string what = argv[3];
  if (what == "where") {
    RECT r;
    GetWindowRect(control, &r);
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  } else if (what == "text") {
    // GetWindowText would give another program's edit box's caption, not what it holds.
    char text[512] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", text);
  } else if (what == "checked") {
    std::printf("%d\n", SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
  } else if (what == "selection") {
    std::printf("%d\n", static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
  } else {
    return 2;
  }
  return 0;
}
