#pragma once
// What a dialog procedure sees of a dialog, whichever way the dialog is shown (the system's own
// dialog from the template, or the terminal's stand-in), and what a message box offers.
// Texts passed to and from the procedure are Windows-1252, as in the rest of the program.

#include <cstdint>
#include <string>
#include <string_view>

namespace exepatcher {

// Notification that comes with a command, as BN_CLICKED / CBN_SELCHANGE / EN_CHANGE would.
enum class Notification { kClicked, kSelectionChanged, kTextChanged };

// What a dialog procedure can do with the controls of the shown dialog. Calls naming an id that
// no control has do nothing (getters return empty, false, -1 or 0).
class DialogControls {
 public:
  virtual ~DialogControls() = default;

  // Text of a control (edit contents, label, button caption), Windows-1252.
  virtual std::string text(std::uint16_t id) const = 0;
  virtual void set_text(std::uint16_t id, std::string_view text) = 0;
  // Check state of a check box.
  virtual bool checked(std::uint16_t id) const = 0;
  virtual void set_checked(std::uint16_t id, bool checked) = 0;
  // Inserts a combo box entry at `index` (-1: at the end); returns its index or -1.
  virtual int insert_combo_entry(std::uint16_t id, int index, std::string_view text) = 0;
  virtual int combo_entry_count(std::uint16_t id) const = 0;
  // Selected entry of a combo box, -1 for none; setting an index out of range clears it.
  virtual int combo_selection(std::uint16_t id) const = 0;
  virtual void set_combo_selection(std::uint16_t id, int index) = 0;
  // Range and position of an up-down; its buddy (by default the control just before it in the
  // template) shows the position as a number, and typing into the buddy moves the position.
  virtual void set_up_down_range(std::uint16_t id, int lower, int upper) = 0;
  virtual void set_up_down_buddy(std::uint16_t id, std::uint16_t buddy_id) = 0;
  virtual int up_down_position(std::uint16_t id) const = 0;
  virtual void set_up_down_position(std::uint16_t id, int position) = 0;
  // Disabled controls are drawn dimmed and take neither focus nor input.
  virtual void enable(std::uint16_t id, bool enabled) = 0;
  virtual bool enabled(std::uint16_t id) const = 0;
  // Shows a label in the bold font (the terminal draws it bold).
  virtual void set_bold(std::uint16_t id, bool bold) = 0;
  // Ends the dialog after the current message; show returns `result`.
  virtual void end_dialog(int result) = 0;
};

// The dialog's behaviour. Check boxes toggle themselves (auto check boxes) before their command.
class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  // Once, before the dialog is first drawn.
  virtual void on_init(DialogControls& controls) { (void)controls; }
  // A push button or check box was clicked, a combo selection or an edit text changed.
  virtual void on_command(DialogControls& controls, std::uint16_t id, Notification code) {
    (void)controls, (void)id, (void)code;
  }
  // The dialog is being closed (the window's close box): ends it with 0 unless overridden.
  virtual void on_close(DialogControls& controls) { controls.end_dialog(0); }
  // Escape was pressed: the same as closing unless overridden.
  virtual void on_escape(DialogControls& controls) { on_close(controls); }
};

// Buttons and icons of a message box, and which button closed it.
enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class MessageIcon { kNone, kError, kWarning, kInformation, kQuestion };
enum class MessageResult { kOk, kCancel, kYes, kNo, kRetry };

}  // namespace exepatcher
