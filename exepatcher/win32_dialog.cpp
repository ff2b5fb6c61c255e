// The dialog shown by the system from its in-memory template, with the system's own controls.

#include "exepatcher/win32_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/ascii_case.h"
#include "exepatcher/patcher_shell.h"

namespace exepatcher {
namespace {

// The dialog on screen; the program shows one at a time.
HWND g_shown_dialog = nullptr;

// The bold label font: height 16, weight 700, the rest left to the system.
HFONT create_bold_font() {
  LOGFONTA font{};
  font.lfHeight = 16;
  font.lfWeight = FW_BOLD;
  std::strcpy(font.lfFaceName, "Microsoft Sans Serif");
  return CreateFontIndirectA(&font);
}

// The controls of a shown dialog, used through the messages the system's controls answer.
class WindowControls : public DialogControls {
 public:
  explicit WindowControls(HWND dialog) : dialog_(dialog) {}
  ~WindowControls() override {
    if (bold_font_) DeleteObject(bold_font_);
  }
  WindowControls(const WindowControls&) = delete;
  WindowControls& operator=(const WindowControls&) = delete;

  std::string text(std::uint16_t id) const override {
    const HWND item = control(id);
    if (!item) return {};
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1, '\0');
    const int copied = GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
  }
  void set_text(std::uint16_t id, std::string_view text) override {
    if (const HWND item = control(id)) SetWindowTextA(item, std::string(text).c_str());
  }
  bool checked(std::uint16_t id) const override {
    return control(id) && IsDlgButtonChecked(dialog_, id) == BST_CHECKED;
  }
  void set_checked(std::uint16_t id, bool checked) override {
    if (control(id)) CheckDlgButton(dialog_, id, checked ? BST_CHECKED : BST_UNCHECKED);
  }
  int insert_combo_entry(std::uint16_t id, int index, std::string_view text) override {
    const std::string entry(text);
    const LRESULT at = send(id, CB_INSERTSTRING, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(entry.c_str()));
    return at < 0 ? -1 : static_cast<int>(at);
  }
  int combo_entry_count(std::uint16_t id) const override {
    return static_cast<int>(std::max<LRESULT>(0, send(id, CB_GETCOUNT, 0, 0)));
  }
  int combo_selection(std::uint16_t id) const override {
    return control(id) ? static_cast<int>(send(id, CB_GETCURSEL, 0, 0)) : -1;
  }
  void set_combo_selection(std::uint16_t id, int index) override {
    send(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  void set_up_down_range(std::uint16_t id, int lower, int upper) override {
    send(id, UDM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
  }
  void set_up_down_buddy(std::uint16_t id, std::uint16_t buddy_id) override {
    send(id, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control(buddy_id)), 0);
  }
  // The buddy's number when it holds one within range, else the last position.
  int up_down_position(std::uint16_t id) const override {
    BOOL failed = FALSE;
    return static_cast<int>(send(id, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
  }
  void set_up_down_position(std::uint16_t id, int position) override {
    send(id, UDM_SETPOS32, 0, static_cast<LPARAM>(position));
  }
  void enable(std::uint16_t id, bool enabled) override {
    if (const HWND item = control(id)) EnableWindow(item, enabled ? TRUE : FALSE);
  }
  bool enabled(std::uint16_t id) const override {
    const HWND item = control(id);
    return item && IsWindowEnabled(item);
  }
  void set_bold(std::uint16_t id, bool bold) override {
    if (!control(id)) return;
    if (bold && !bold_font_) bold_font_ = create_bold_font();
    const LRESULT normal = SendMessageA(dialog_, WM_GETFONT, 0, 0);
    const HFONT font = bold && bold_font_ ? bold_font_ : reinterpret_cast<HFONT>(normal);
    send(id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  void end_dialog(int result) override { EndDialog(dialog_, result); }

 private:
  HWND control(std::uint16_t id) const { return GetDlgItem(dialog_, id); }
  // Sends a message to a control; 0 when the dialog has no control with the id.
  LRESULT send(std::uint16_t id, UINT message, WPARAM w, LPARAM l) const {
    const HWND item = control(id);
    return item ? SendMessageA(item, message, w, l) : 0;
  }

  HWND dialog_;
  HFONT bold_font_ = nullptr;
};

// What the dialog procedure keeps between messages.
struct Session {
  DialogProcedure& procedure;
  std::optional<WindowControls> controls;
};

// Whether a control is of the window class `name`.
bool is_class(HWND control, const char* name) {
  char found[32] = {};
  return GetClassNameA(control, found, sizeof found) > 0 && equal_ignoring_case(found, name);
}

// The notification a control's command stands for, if the procedure takes it.
std::optional<Notification> notification_of(HWND control, WORD code) {
  if (code == BN_CLICKED && is_class(control, "Button")) return Notification::kClicked;
  if (code == CBN_SELCHANGE && is_class(control, "ComboBox"))
    return Notification::kSelectionChanged;
  if (code == EN_CHANGE && is_class(control, "Edit")) return Notification::kTextChanged;
  return std::nullopt;
}

// Passes a command on to the procedure: Escape as such, a control's notification by its id.
void dispatch_command(Session& session, WORD id, WORD code, HWND control) {
  if (!control) {
    // Keys the dialog turns into commands: Escape, and Enter, which presses no button here.
    if (id == IDCANCEL) session.procedure.on_escape(*session.controls);
    return;
  }
  if (const auto notification = notification_of(control, code))
    session.procedure.on_command(*session.controls, id, *notification);
}

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_INITDIALOG) {
    auto* session = reinterpret_cast<Session*>(l);
    SetWindowLongPtrA(dialog, DWLP_USER, l);
    session->controls.emplace(dialog);
    g_shown_dialog = dialog;
    session->procedure.on_init(*session->controls);
    return TRUE;
  }
  auto* session = reinterpret_cast<Session*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!session || !session->controls) return FALSE;
  switch (message) {
    case WM_COMMAND:
      dispatch_command(*session, LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
      return TRUE;
    case WM_CLOSE: session->procedure.on_close(*session->controls); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

HWND shown_dialog_window() {
  return g_shown_dialog;
}

int show_dialog(const DialogTemplateBuilder& dialog_template, DialogProcedure& procedure) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&classes);
  Session session{procedure, std::nullopt};
  const INT_PTR result = DialogBoxIndirectParamA(
      GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(dialog_template.bytes().data()),
      nullptr, dialog_procedure, reinterpret_cast<LPARAM>(&session));
  g_shown_dialog = nullptr;
  return result < 0 ? -1 : static_cast<int>(result);
}

}  // namespace exepatcher
