// Layout, state and input handling of the terminal dialog.

#include "exepatcher/terminal_dialog_model.h"

#include <algorithm>
#include <charconv>

#include "exepatcher/utf16.h"

namespace exepatcher {
namespace {

constexpr int kDluPerRow = 8;

// The cell a dialog-unit coordinate falls in, rounding to the nearest cell edge.
int to_cell(int dlu, int per_cell) {
  return (dlu + per_cell / 2) / per_cell;
}

// Single-line controls take one row whatever their height; group boxes keep theirs.
CellRect layout(const DialogItem& item, int dlu_per_column) {
  CellRect r;
  r.row = to_cell(item.y, kDluPerRow);
  r.col = to_cell(item.x, dlu_per_column);
  r.cols = std::max(1, to_cell(item.x + item.cx, dlu_per_column) - r.col);
  const int rows = to_cell(item.y + item.cy, kDluPerRow) - r.row;
  r.rows = item.kind == ControlKind::kGroupBox ? std::max(2, rows) : 1;
  return r;
}

// The number a text holds, if it is one.
std::optional<int> parse_int(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

TerminalDialogModel::TerminalDialogModel(const DialogView& view, DialogProcedure& procedure,
                                         int dlu_per_column)
    : procedure_(procedure), title_(view.title) {
  rows_ = std::max(1, to_cell(view.cy, kDluPerRow));
  cols_ = std::max(1, to_cell(view.cx, dlu_per_column));
  for (const DialogItem& item : view.items) {
    TerminalControl c;
    c.item = item;
    c.cell = layout(item, dlu_per_column);
    c.text = utf8_to_windows1252(item.text);
    if (item.kind == ControlKind::kUpDown && !controls_.empty()) {
      c.buddy = static_cast<int>(controls_.size()) - 1;  // the automatic buddy
    }
    controls_.push_back(std::move(c));
  }
}

void TerminalDialogModel::start() {
  procedure_.on_init(*this);
  if (!takes_focus(focus_)) move_focus(1);
}

void TerminalDialogModel::press(DialogKey key, char character) {
  if (ended_) return;
  if (open_list_ >= 0) return press_in_list(key);
  switch (key) {
    case DialogKey::kTab: return move_focus(1);
    case DialogKey::kBackTab: return move_focus(-1);
    case DialogKey::kEscape: return procedure_.on_escape(*this);
    default: break;
  }
  if (focus_ < 0) return;
  const ControlKind kind = controls_[static_cast<std::size_t>(focus_)].item.kind;
  const bool is_button = kind == ControlKind::kPushButton || kind == ControlKind::kCheckBox;
  if (key == DialogKey::kSpace && is_button) return activate(focus_);
  if (key == DialogKey::kEnter && kind == ControlKind::kPushButton) return activate(focus_);
  if (key == DialogKey::kEnter && kind == ControlKind::kComboBox) return activate(focus_);
  const int step = key == DialogKey::kUp ? -1 : key == DialogKey::kDown ? 1 : 0;
  if (kind == ControlKind::kComboBox && step != 0) return step_combo(focus_, step);
  if (kind == ControlKind::kEdit && step != 0 && up_down_of(focus_) >= 0) {
    return step_up_down(up_down_of(focus_), -step);
  }
  if (kind == ControlKind::kEdit) return type_into(focus_, key, character);
  if (key == DialogKey::kLeft || key == DialogKey::kUp) return move_focus(-1);
  if (key == DialogKey::kRight || key == DialogKey::kDown) return move_focus(1);
}

void TerminalDialogModel::click(int row, int col) {
  if (ended_) return;
  if (open_list_ >= 0) {
    const CellRect list = list_rect();
    if (list.contains(row, col)) {
      list_cursor_ = row - list.row;
      return press_in_list(DialogKey::kEnter);
    }
    open_list_ = -1;
  }
  for (int i = static_cast<int>(controls_.size()) - 1; i >= 0; --i) {
    const TerminalControl& c = controls_[static_cast<std::size_t>(i)];
    if (!c.cell.contains(row, col) || !c.enabled) continue;
    if (c.item.kind == ControlKind::kUpDown) return step_up_down(i, col == c.cell.col ? 1 : -1);
    if (!takes_focus(i)) continue;
    focus_ = i;
    if (c.item.kind != ControlKind::kEdit) activate(i);
    return;
  }
}

CellRect TerminalDialogModel::list_rect() const {
  if (open_list_ < 0) return {};
  const TerminalControl& c = controls_[static_cast<std::size_t>(open_list_)];
  const int height = std::max(1, to_cell(c.item.cy, kDluPerRow) - 1);
  const int shown = std::min<int>(height, static_cast<int>(c.entries.size()));
  return {c.cell.row + 1, c.cell.col, std::max(1, shown), c.cell.cols};
}

int TerminalDialogModel::index_of(std::uint16_t id) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].item.id == id) return static_cast<int>(i);
  }
  return -1;
}

// Whether the control at `index` can hold the focus.
bool TerminalDialogModel::takes_focus(int index) const {
  if (index < 0 || index >= static_cast<int>(controls_.size())) return false;
  const TerminalControl& c = controls_[static_cast<std::size_t>(index)];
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
  const int n = static_cast<int>(controls_.size());
  int i = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
  for (int tries = 0; tries < n; ++tries) {
    i = (i + step + n) % n;
    if (takes_focus(i)) {
      focus_ = i;
      return;
    }
  }
}

// Clicks a button, toggles a check box or opens a combo box's list.
void TerminalDialogModel::activate(int index) {
  TerminalControl& c = controls_[static_cast<std::size_t>(index)];
  if (c.item.kind == ControlKind::kComboBox) {
    if (c.entries.empty()) return;
    open_list_ = index;
    list_cursor_ = std::max(0, c.selection);
    return;
  }
  if (c.item.kind == ControlKind::kCheckBox) c.checked = !c.checked;
  command(index, Notification::kClicked);
}

// Moves a combo box's selection by `step` entries, staying within the list.
void TerminalDialogModel::step_combo(int index, int step) {
  TerminalControl& c = controls_[static_cast<std::size_t>(index)];
  if (c.entries.empty()) return;
  const int last = static_cast<int>(c.entries.size()) - 1;
  const int next = std::clamp(c.selection < 0 ? 0 : c.selection + step, 0, last);
  if (next == c.selection) return;
  c.selection = next;
  command(index, Notification::kSelectionChanged);
}

// Moves an up-down's position by `step` within its range.
void TerminalDialogModel::step_up_down(int up_down, int step) {
  TerminalControl& c = controls_[static_cast<std::size_t>(up_down)];
  const int low = std::min(c.lower, c.upper), high = std::max(c.lower, c.upper);
  const int direction = c.lower <= c.upper ? step : -step;
  write_position(c, std::clamp(position_of(c) + direction, low, high));
  if (c.buddy >= 0) command(c.buddy, Notification::kTextChanged);
}

// The up-down whose buddy is control `buddy`, or -1.
int TerminalDialogModel::up_down_of(int buddy) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].item.kind == ControlKind::kUpDown && controls_[i].buddy == buddy) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The position an up-down shows: its buddy's number when that is one within range.
int TerminalDialogModel::position_of(const TerminalControl& up_down) const {
  if (up_down.buddy < 0) return up_down.position;
  auto value = parse_int(controls_[static_cast<std::size_t>(up_down.buddy)].text);
  const int low = std::min(up_down.lower, up_down.upper);
  const int high = std::max(up_down.lower, up_down.upper);
  return value ? std::clamp(*value, low, high) : up_down.position;
}

// Stores an up-down's position and shows it in its buddy.
void TerminalDialogModel::write_position(TerminalControl& up_down, int position) {
  up_down.position = position;
  if (up_down.buddy >= 0) {
    controls_[static_cast<std::size_t>(up_down.buddy)].text = std::to_string(position);
  }
}

// Edits the focused edit: characters are appended, Backspace removes the last one.
void TerminalDialogModel::type_into(int index, DialogKey key, char character) {
  TerminalControl& c = controls_[static_cast<std::size_t>(index)];
  if (key == DialogKey::kBackspace && !c.text.empty()) {
    c.text.pop_back();
  } else if (key == DialogKey::kCharacter || key == DialogKey::kSpace) {
    if (key == DialogKey::kSpace) character = ' ';
    const bool digit = character >= '0' && character <= '9';
    if ((c.item.style & kEsNumber) && !digit) return;
    if (static_cast<unsigned char>(character) < 0x20) return;
    c.text += character;
  } else {
    return;
  }
  command(index, Notification::kTextChanged);
}

// Keys while a combo box's list is open.
void TerminalDialogModel::press_in_list(DialogKey key) {
  TerminalControl& c = controls_[static_cast<std::size_t>(open_list_)];
  const int last = static_cast<int>(c.entries.size()) - 1;
  if (key == DialogKey::kUp) list_cursor_ = std::max(0, list_cursor_ - 1);
  if (key == DialogKey::kDown) list_cursor_ = std::min(last, list_cursor_ + 1);
  if (key == DialogKey::kEscape || key == DialogKey::kTab || key == DialogKey::kBackTab) {
    open_list_ = -1;
  }
  if (key == DialogKey::kEnter || key == DialogKey::kSpace) {
    const int index = open_list_;
    open_list_ = -1;
    if (list_cursor_ != c.selection && list_cursor_ <= last) {
      c.selection = list_cursor_;
      command(index, Notification::kSelectionChanged);
    }
  }
}

// Sends a command for control `index` when it has an id.
void TerminalDialogModel::command(int index, Notification code) {
  const std::uint16_t id = controls_[static_cast<std::size_t>(index)].item.id;
  if (id != kNoControlId) procedure_.on_command(*this, id, code);
}

TerminalControl* TerminalDialogModel::find(std::uint16_t id) {
  const int i = index_of(id);
  return i < 0 ? nullptr : &controls_[static_cast<std::size_t>(i)];
}

const TerminalControl* TerminalDialogModel::find(std::uint16_t id) const {
  const int i = index_of(id);
  return i < 0 ? nullptr : &controls_[static_cast<std::size_t>(i)];
}

std::string TerminalDialogModel::text(std::uint16_t id) const {
  const TerminalControl* c = find(id);
  if (!c) return {};
  if (c->item.kind == ControlKind::kComboBox) {
    const bool selected = c->selection >= 0 && c->selection < static_cast<int>(c->entries.size());
    return selected ? c->entries[static_cast<std::size_t>(c->selection)] : std::string();
  }
  return c->text;
}

void TerminalDialogModel::set_text(std::uint16_t id, std::string_view text) {
  if (TerminalControl* c = find(id)) c->text = text;
}

bool TerminalDialogModel::checked(std::uint16_t id) const {
  const TerminalControl* c = find(id);
  return c && c->checked;
}

void TerminalDialogModel::set_checked(std::uint16_t id, bool checked) {
  if (TerminalControl* c = find(id)) c->checked = checked;
}

int TerminalDialogModel::insert_combo_entry(std::uint16_t id, int index, std::string_view text) {
  TerminalControl* c = find(id);
  if (!c || c->item.kind != ControlKind::kComboBox) return -1;
  const int size = static_cast<int>(c->entries.size());
  if (index > size) return -1;
  if (index < 0) index = size;
  c->entries.insert(c->entries.begin() + index, std::string(text));
  if (c->selection >= index) ++c->selection;
  return index;
}

int TerminalDialogModel::combo_entry_count(std::uint16_t id) const {
  const TerminalControl* c = find(id);
  return c ? static_cast<int>(c->entries.size()) : 0;
}

int TerminalDialogModel::combo_selection(std::uint16_t id) const {
  const TerminalControl* c = find(id);
  return c ? c->selection : -1;
}

void TerminalDialogModel::set_combo_selection(std::uint16_t id, int index) {
  TerminalControl* c = find(id);
  if (!c) return;
  c->selection = index >= 0 && index < static_cast<int>(c->entries.size()) ? index : -1;
}

void TerminalDialogModel::set_up_down_range(std::uint16_t id, int lower, int upper) {
  TerminalControl* c = find(id);
  if (!c) return;
  c->lower = lower;
  c->upper = upper;
}

void TerminalDialogModel::set_up_down_buddy(std::uint16_t id, std::uint16_t buddy_id) {
  if (TerminalControl* c = find(id)) c->buddy = index_of(buddy_id);
}

int TerminalDialogModel::up_down_position(std::uint16_t id) const {
  const TerminalControl* c = find(id);
  return c ? position_of(*c) : 0;
}

void TerminalDialogModel::set_up_down_position(std::uint16_t id, int position) {
  TerminalControl* c = find(id);
  if (!c) return;
  write_position(*c,
                 std::clamp(position, std::min(c->lower, c->upper), std::max(c->lower, c->upper)));
}

void TerminalDialogModel::enable(std::uint16_t id, bool enabled) {
  const int i = index_of(id);
  if (i < 0) return;
  controls_[static_cast<std::size_t>(i)].enabled = enabled;
  if (!enabled && focus_ == i) move_focus(1);
  if (!enabled && open_list_ == i) open_list_ = -1;
}

bool TerminalDialogModel::enabled(std::uint16_t id) const {
  const TerminalControl* c = find(id);
  return c && c->enabled;
}

void TerminalDialogModel::set_bold(std::uint16_t id, bool bold) {
  if (TerminalControl* c = find(id)) c->bold = bold;
}

void TerminalDialogModel::end_dialog(int result) {
  ended_ = true;
  result_ = result;
}

}  // namespace exepatcher
