// The values of a dialog's controls.

#include "exepatcher/control_store.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/windows_1252.h"

namespace exepatcher {
namespace {

// The number a text holds, if it is one.
std::optional<int> parse_int(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "-5" gives -5, while "12a", " 12", "+12", an empty text and a
  // value too large for int all give nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

ControlStore::ControlStore(const DialogView& view) {
  for (const DialogItem& item : view.items) {
    ControlState c;
    c.item = item;
    c.text = windows_1252_from_utf8(item.text, '?');
    if (item.kind == ControlKind::kUpDown && !controls_.empty()) {
      // Buddies are kept as indices, which stay valid while controls_ grows and moves its
      // elements. An up-down that is third in the view gets index 1, the control just before it.
      c.buddy = static_cast<int>(controls_.size()) - 1;  // the automatic buddy
    }
    controls_.push_back(std::move(c));
  }
}

// Searches in view order, so the first control wins when an id occurs twice.
int ControlStore::index_of(std::uint16_t id) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].item.id == id) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into controls_, so it must not be kept across anything that adds controls.
ControlState* ControlStore::find(std::uint16_t id) {
  const int i = index_of(id);
  return i < 0 ? nullptr : &controls_[static_cast<std::size_t>(i)];
}

const ControlState* ControlStore::find(std::uint16_t id) const {
  const int i = index_of(id);
  return i < 0 ? nullptr : &controls_[static_cast<std::size_t>(i)];
}

// The buddy's text takes precedence over the stored position, which counts only when there is no
// buddy or its text is not a number. With a range of 1 to 10, "25" reads as 10 and "abc" as the
// stored position.
int ControlStore::position_of(const ControlState& up_down) const {
  if (up_down.buddy < 0) return up_down.position;
  auto value = parse_int(controls_[static_cast<std::size_t>(up_down.buddy)].text);
  // The range may run backwards, such as lower 100 and upper 0, but std::clamp needs its bounds in
  // order.
  const int low = std::min(up_down.lower, up_down.upper);
  const int high = std::max(up_down.lower, up_down.upper);
  return value ? std::clamp(*value, low, high) : up_down.position;
}

// Stores the clamped position and overwrites the buddy's text with it, so that position_of reads
// the same number back.
void ControlStore::write_position(ControlState& up_down, int position) {
  const int low = std::min(up_down.lower, up_down.upper);
  const int high = std::max(up_down.lower, up_down.upper);
  up_down.position = std::clamp(position, low, high);
  if (up_down.buddy >= 0) {
    controls_[static_cast<std::size_t>(up_down.buddy)].text = std::to_string(up_down.position);
  }
}

std::string ControlStore::text(std::uint16_t id) const {
  const ControlState* c = find(id);
  if (!c) return {};
  // A combo box answers with its selected entry rather than its text field, and with an empty
  // string when nothing is selected.
  if (c->item.kind == ControlKind::kComboBox) return combo_entry(id, c->selection);
  return c->text;
}

void ControlStore::set_text(std::uint16_t id, std::string_view text) {
  if (ControlState* c = find(id)) c->text = text;
}

bool ControlStore::checked(std::uint16_t id) const {
  const ControlState* c = find(id);
  return c && c->checked;
}

void ControlStore::set_checked(std::uint16_t id, bool checked) {
  if (ControlState* c = find(id)) c->checked = checked;
}

// A negative index appends. Returns the index used, or -1 when the control is no combo box or the
// index lies past the end.
int ControlStore::insert_combo_entry(std::uint16_t id, int index, std::string_view text) {
  ControlState* c = find(id);
  if (!c || c->item.kind != ControlKind::kComboBox) return -1;
  const int size = static_cast<int>(c->entries.size());
  if (index > size) return -1;
  if (index < 0) index = size;
  c->entries.insert(c->entries.begin() + index, std::string(text));
  // Keeps the same entry selected: with selection 2, inserting at 1 makes it 3, and inserting at 3
  // leaves it. A selection of -1 stays -1.
  if (c->selection >= index) ++c->selection;
  return index;
}

int ControlStore::combo_entry_count(std::uint16_t id) const {
  const ControlState* c = find(id);
  return c ? static_cast<int>(c->entries.size()) : 0;
}

int ControlStore::combo_selection(std::uint16_t id) const {
  const ControlState* c = find(id);
  return c ? c->selection : -1;
}

void ControlStore::set_combo_selection(std::uint16_t id, int index) {
  ControlState* c = find(id);
  if (!c) return;
  // An index outside the entries clears the selection.
  c->selection = index >= 0 && index < static_cast<int>(c->entries.size()) ? index : -1;
}

std::string ControlStore::combo_entry(std::uint16_t id, int index) const {
  const ControlState* c = find(id);
  if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return {};
  return c->entries[static_cast<std::size_t>(index)];
}

// Leaves the stored position alone; the new range applies from the next write, or when a buddy's
// number is read.
void ControlStore::set_up_down_range(std::uint16_t id, int lower, int upper) {
  ControlState* c = find(id);
  if (!c) return;
  c->lower = lower;
  c->upper = upper;
}

void ControlStore::set_up_down_buddy(std::uint16_t id, std::uint16_t buddy_id) {
  // An unknown buddy_id gives -1, which detaches the up-down from its buddy.
  if (ControlState* c = find(id)) c->buddy = index_of(buddy_id);
}

int ControlStore::up_down_position(std::uint16_t id) const {
  const ControlState* c = find(id);
  return c ? position_of(*c) : 0;
}

void ControlStore::set_up_down_position(std::uint16_t id, int position) {
  if (ControlState* c = find(id)) write_position(*c, position);
}

void ControlStore::enable(std::uint16_t id, bool enabled) {
  if (ControlState* c = find(id)) c->enabled = enabled;
}

bool ControlStore::enabled(std::uint16_t id) const {
  const ControlState* c = find(id);
  return c && c->enabled;
}

void ControlStore::set_bold(std::uint16_t id, bool bold) {
  if (ControlState* c = find(id)) c->bold = bold;
}

bool ControlStore::bold(std::uint16_t id) const {
  const ControlState* c = find(id);
  return c && c->bold;
}

// Only records the outcome; a later call replaces the result.
void ControlStore::end_dialog(int result) {
  ended_ = true;
  result_ = result;
}

}  // namespace exepatcher
