// Layout, state and input handling of the terminal dialog.

#include "exepatcher/terminal_dialog_model.h"

#include <algorithm>

namespace exepatcher {
namespace {

// Keeps the dialog's cell layout, focus and open list, and turns keys and clicks into changes of
// the control states held by ControlStore. The constructor fixes the layout; start then lets the
// procedure set up the controls and finds a first focus, so it belongs before any input. press and
// click share the same helpers, which change the state first and then report it through command to
// the procedure. While a combo list is open, press hands its keys to press_in_list, and once the
// dialog has ended both ignore input.
constexpr int kDluPerRow = 8;

// The cell a dialog-unit coordinate falls in, rounding to the nearest cell edge.
int to_cell(int dlu, int per_cell) {
  // With 8 units per row, 11 falls in row 1 and 12 in row 2.
  return (dlu + per_cell / 2) / per_cell;
}

// Single-line controls take one row whatever their height; group boxes keep theirs.
CellRect layout(const DialogItem& item, int dlu_per_column) {
  CellRect r;
  r.row = to_cell(item.y, kDluPerRow);
  r.col = to_cell(item.x, dlu_per_column);
  // The width is the distance between two rounded edges, not a rounded width, so controls that
  // touch in dialog units also touch in cells. At 4 units per column, x = 6 and cx = 6 give edges
  // 2 and 3, one column wide.
  r.cols = std::max(1, to_cell(item.x + item.cx, dlu_per_column) - r.col);
  const int rows = to_cell(item.y + item.cy, kDluPerRow) - r.row;
  // A group box needs at least two rows, for its top and bottom border.
  r.rows = item.kind == ControlKind::kGroupBox ? std::max(2, rows) : 1;
  return r;
}

}  // namespace

TerminalDialogModel::TerminalDialogModel(const DialogView& view, DialogProcedure& procedure,
                                         int dlu_per_column)
    : ControlStore(view), procedure_(procedure), title_(view.title) {
  rows_ = std::max(1, to_cell(view.cy, kDluPerRow));
  cols_ = std::max(1, to_cell(view.cx, dlu_per_column));
  // One cell per item, in template order: the same index is used for cell and control_at.
  for (const DialogItem& item : view.items) cells_.push_back(layout(item, dlu_per_column));
}

void TerminalDialogModel::start() {
  // Runs before the focus is chosen, because the procedure may disable the control that would have
  // had it.
  procedure_.on_init(*this);
  if (!takes_focus(focus_)) move_focus(1);
}

void TerminalDialogModel::press(DialogKey key, char character) {
  if (ended()) return;
  if (open_list_ >= 0) return press_in_list(key);
  // These keys are handled before the focus test, so they work even when no control has the focus.
  switch (key) {
    case DialogKey::kTab: return move_focus(1);
    case DialogKey::kBackTab: return move_focus(-1);
    case DialogKey::kEscape: return procedure_.on_escape(*this);
    default: break;
  }
  if (focus_ < 0) return;
  const ControlKind kind = control_at(focus_).item.kind;
  const bool is_button = kind == ControlKind::kPushButton || kind == ControlKind::kCheckBox;
  if (key == DialogKey::kSpace && is_button) return activate(focus_);
  if (key == DialogKey::kEnter && kind == ControlKind::kPushButton) return activate(focus_);
  if (key == DialogKey::kEnter && kind == ControlKind::kComboBox) return activate(focus_);
  const int step = key == DialogKey::kUp ? -1 : key == DialogKey::kDown ? 1 : 0;
  // The arrows change a combo box's selection without opening its list; Enter and Space are not
  // alike here, as only Enter opens it.
  if (kind == ControlKind::kComboBox && step != 0) return step_combo(focus_, step);
  // The sign is turned because Up is step -1 in a list but has to raise an up-down's value.
  if (kind == ControlKind::kEdit && step != 0 && up_down_of(focus_) >= 0) {
    return step_up_down(up_down_of(focus_), -step);
  }
  // An edit takes the remaining keys, and type_into ignores the arrows, so from the keyboard Tab
  // and Shift-Tab are what move the focus off it.
  if (kind == ControlKind::kEdit) return type_into(focus_, key, character);
  if (key == DialogKey::kLeft || key == DialogKey::kUp) return move_focus(-1);
  if (key == DialogKey::kRight || key == DialogKey::kDown) return move_focus(1);
}

void TerminalDialogModel::click(int row, int col) {
  if (ended()) return;
  if (open_list_ >= 0) {
    const CellRect list = list_rect();
    if (list.contains(row, col)) {
      list_cursor_ = row - list.row;
      return press_in_list(DialogKey::kEnter);
    }
    // A click outside the list closes it and then goes on to act on whatever control lies under
    // it.
    open_list_ = -1;
  }
  // Searched backwards, so where controls overlap the later one, which is drawn on top, gets the
  // click. Disabled controls and those without focus, such as group boxes, let it through to the
  // ones beneath.
  for (int i = static_cast<int>(controls().size()) - 1; i >= 0; --i) {
    const ControlState& c = control_at(i);
    if (!cell(i).contains(row, col) || !c.enabled) continue;
    // The first column is the up arrow and the rest of the cell the down arrow.
    if (c.item.kind == ControlKind::kUpDown) return step_up_down(i, col == cell(i).col ? 1 : -1);
    if (!takes_focus(i)) continue;
    focus_ = i;
    if (c.item.kind != ControlKind::kEdit) activate(i);
    return;
  }
}

CellRect TerminalDialogModel::list_rect() const {
  if (open_list_ < 0) return {};
  const ControlState& c = control_at(open_list_);
  const CellRect& at = cell(open_list_);
  // A combo box's template height includes its dropped list, so one row is taken off for the
  // closed field: a height of 60 units gives 8 - 1 = 7 rows, fewer when there are fewer entries.
  const int height = std::max(1, to_cell(c.item.cy, kDluPerRow) - 1);
  const int shown = std::min<int>(height, static_cast<int>(c.entries.size()));
  return {at.row + 1, at.col, std::max(1, shown), at.cols};
}

// Whether the control at `index` can hold the focus.
bool TerminalDialogModel::takes_focus(int index) const {
  if (index < 0 || index >= static_cast<int>(controls().size())) return false;
  const ControlState& c = control_at(index);
  if (!c.enabled) return false;
  switch (c.item.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
    case ControlKind::kEdit:
    case ControlKind::kComboBox: return true;
    default: return false;
  }
}

// Moves the focus to the next (step 1) or previous (-1) control that takes it, wrapping.
void TerminalDialogModel::move_focus(int step) {
  const int n = static_cast<int>(controls().size());
  // Without a focus, a forward step tries control 0 first and a backward step the last one.
  int i = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the index from going negative. After n tries the search has come back to its
    // start; if nothing takes the focus, it stays as it was.
    i = (i + step + n) % n;
    if (takes_focus(i)) {
      focus_ = i;
      return;
    }
  }
}

// Clicks a button, toggles a check box or opens a combo box's list.
void TerminalDialogModel::activate(int index) {
  ControlState& c = control_at(index);
  if (c.item.kind == ControlKind::kComboBox) {
    if (c.entries.empty()) return;
    open_list_ = index;
    list_cursor_ = std::max(0, c.selection);
    return;
  }
  // Toggled before the command is sent, so the procedure reads the new state.
  if (c.item.kind == ControlKind::kCheckBox) c.checked = !c.checked;
  command(index, Notification::kClicked);
}

// Moves a combo box's selection by `step` entries, staying within the list.
void TerminalDialogModel::step_combo(int index, int step) {
  ControlState& c = control_at(index);
  if (c.entries.empty()) return;
  const int last = static_cast<int>(c.entries.size()) - 1;
  // With nothing selected, either direction picks entry 0. At the end of the list the clamp
  // returns the same entry and no command is sent.
  const int next = std::clamp(c.selection < 0 ? 0 : c.selection + step, 0, last);
  if (next == c.selection) return;
  c.selection = next;
  command(index, Notification::kSelectionChanged);
}

// Moves an up-down's position by `step` within its range.
void TerminalDialogModel::step_up_down(int up_down, int step) {
  ControlState& c = control_at(up_down);
  const int low = std::min(c.lower, c.upper), high = std::max(c.lower, c.upper);
  // The range may run downwards: with lower 10 and upper 0, a step of 1 takes position 5 to 4,
  // towards upper.
  const int direction = c.lower <= c.upper ? step : -step;
  write_position(c, std::clamp(position_of(c) + direction, low, high));
  // The command carries the buddy's id, as if its text had been edited, and is sent even when the
  // clamp left the position unchanged.
  if (c.buddy >= 0) command(c.buddy, Notification::kTextChanged);
}

// The up-down whose buddy is control `buddy`, or -1.
int TerminalDialogModel::up_down_of(int buddy) const {
  for (std::size_t i = 0; i < controls().size(); ++i) {
    if (controls()[i].item.kind == ControlKind::kUpDown && controls()[i].buddy == buddy) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Edits the focused edit: characters are appended, Backspace removes the last one.
void TerminalDialogModel::type_into(int index, DialogKey key, char character) {
  ControlState& c = control_at(index);
  if (key == DialogKey::kBackspace && !c.text.empty()) {
    c.text.pop_back();
  } else if (key == DialogKey::kCharacter || key == DialogKey::kSpace) {
    // A number-only edit refuses the space as well, since it is not a digit.
    if (key == DialogKey::kSpace) character = ' ';
    const bool digit = character >= '0' && character <= '9';
    if ((c.item.style & kEsNumber) && !digit) return;
    // Without the cast, Windows-1252 letters from 0x80 up would be negative where char is signed,
    // and would be refused as control characters.
    if (static_cast<unsigned char>(character) < 0x20) return;
    c.text += character;
  } else {
    // Reached by Backspace on an empty text too, so no change is reported when there was none.
    return;
  }
  command(index, Notification::kTextChanged);
}

// Keys while a combo box's list is open.
void TerminalDialogModel::press_in_list(DialogKey key) {
  ControlState& c = control_at(open_list_);
  const int last = static_cast<int>(c.entries.size()) - 1;
  if (key == DialogKey::kUp) list_cursor_ = std::max(0, list_cursor_ - 1);
  if (key == DialogKey::kDown) list_cursor_ = std::min(last, list_cursor_ + 1);
  // Closes the list and leaves the selection alone, as the cursor is separate from it until Enter
  // or Space.
  if (key == DialogKey::kEscape || key == DialogKey::kTab || key == DialogKey::kBackTab) {
    open_list_ = -1;
  }
  if (key == DialogKey::kEnter || key == DialogKey::kSpace) {
    const int index = open_list_;
    // Closed before the command, so the procedure does not run with the list still open; the index
    // is saved first because the command needs it.
    open_list_ = -1;
    if (list_cursor_ != c.selection && list_cursor_ <= last) {
      c.selection = list_cursor_;
      command(index, Notification::kSelectionChanged);
    }
  }
}

// Sends a command for control `index` when it has an id.
void TerminalDialogModel::command(int index, Notification code) {
  const std::uint16_t id = control_at(index).item.id;
  if (id != kNoControlId) procedure_.on_command(*this, id, code);
}

void TerminalDialogModel::enable(std::uint16_t id, bool enabled) {
  // Must come first: move_focus skips this control only once it is marked disabled.
  ControlStore::enable(id, enabled);
  const int i = index_of(id);
  if (i < 0 || enabled) return;
  if (focus_ == i) move_focus(1);
  if (open_list_ == i) open_list_ = -1;
}

}  // namespace exepatcher
