// Writes the dialog template field by field and parses it back.

#include "exepatcher/dialog_template.h"

#include <algorithm>
#include <new>

#include "base/byte_io.h"
#include "base/windows_1252.h"

namespace exepatcher {

// Builds a dialog template in one fixed block, moving a single cursor through the header and then
// through one item after another. The add methods differ only in the style, class and text they
// hand to add_item, which aligns, writes, counts or rolls back. The write helpers report a full
// block by returning false. The header must come first, because the item count at byte 8 is raised
// in place with each item. Header results go unchecked here: with the title cut to 49 characters
// it takes at most 150 of the 4096 bytes.
std::optional<DialogTemplateBuilder> DialogTemplateBuilder::begin(std::int16_t x, std::int16_t y,
                                                                  std::int16_t cx, std::int16_t cy,
                                                                  std::string_view title,
                                                                  std::uint32_t extra_style) {
  DialogTemplateBuilder builder;
  try {
    builder.block_.assign(kBlockSize, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  builder.write_dword(extra_style | kDialogStyle);
  builder.write_dword(0);  // extended style
  builder.write_word(0);   // item count
  // Negative coordinates keep their bit pattern: -1 is stored as 0xFFFF and the parser casts it
  // back to -1.
  for (std::int16_t v : {x, y, cx, cy}) builder.write_word(static_cast<std::uint16_t>(v));
  builder.write_word(0);  // menu
  builder.write_word(0);  // class
  builder.write_text(title);
  // Point size and font name belong here only because kDialogStyle contains kDsSetFont; without
  // that bit the parser would take them for the first item.
  builder.write_word(kDialogPointSize);
  builder.write_class_name(kDialogFontName);
  builder.current_item_ = 0;
  return builder;
}

bool DialogTemplateBuilder::add_push_button(std::int16_t x, std::int16_t y, std::int16_t cx,
                                            std::int16_t cy, std::uint16_t id,
                                            std::string_view text) {
  return add_item(kPushButtonStyle, x, y, cx, cy, id, kButtonAtom, {}, text);
}

bool DialogTemplateBuilder::add_static_text(std::int16_t x, std::int16_t y, std::int16_t cx,
                                            std::int16_t cy, std::uint16_t id,
                                            std::string_view text, std::uint32_t extra_style) {
  return add_item(extra_style | kStaticTextStyle, x, y, cx, cy, id, kStaticAtom, {}, text);
}

bool DialogTemplateBuilder::add_group_box(std::int16_t x, std::int16_t y, std::int16_t cx,
                                          std::int16_t cy, std::string_view text,
                                          std::uint32_t extra_style) {
  // The low four style bits select the button type, 7 for a group box, so extra_style must leave
  // them alone.
  return add_item(extra_style | kGroupBoxStyle, x, y, cx, cy, kNoControlId, 0, "Button", text);
}

bool DialogTemplateBuilder::add_up_down(std::int16_t x, std::int16_t y, std::int16_t cx,
                                        std::int16_t cy, std::uint16_t id,
                                        std::uint32_t extra_style) {
  // Add the up-down right after the control that shows its number, since the preceding item is its
  // default buddy.
  return add_item(extra_style | kUpDownStyle, x, y, cx, cy, id, 0, "msctls_updown32", std::nullopt);
}

bool DialogTemplateBuilder::add_edit(std::int16_t x, std::int16_t y, std::int16_t cx,
                                     std::int16_t cy, std::uint16_t id, std::string_view text,
                                     std::uint32_t extra_style) {
  return add_item(extra_style | kEditStyle, x, y, cx, cy, id, 0, "edit", text);
}

bool DialogTemplateBuilder::add_check_box(std::int16_t x, std::int16_t y, std::int16_t cx,
                                          std::int16_t cy, std::uint16_t id, std::string_view text,
                                          std::uint32_t extra_style) {
  // Shares the class "Button" with group boxes and is told apart by type 3. An extra style with
  // bit 4 would make that 7, a group box.
  return add_item(extra_style | kCheckBoxStyle, x, y, cx, cy, id, 0, "Button", text);
}

bool DialogTemplateBuilder::add_combo_box(std::int16_t x, std::int16_t y, std::int16_t cx,
                                          std::int16_t cy, std::uint16_t id) {
  // Entries are not part of the template; they are inserted once the dialog exists.
  return add_item(kComboBoxStyle, x, y, cx, cy, id, 0, "combobox", std::nullopt);
}

std::uint16_t DialogTemplateBuilder::item_count() const {
  return get_le_u16(&block_[8]);
}

std::span<const std::uint8_t> DialogTemplateBuilder::bytes() const {
  return std::span<const std::uint8_t>(block_).first(cursor_);
}

DialogView DialogTemplateBuilder::view() const {
  // Goes through the same parser as any other template, so the view reflects the bytes written,
  // including cut texts.
  return *parse_dialog_template(bytes());
}

// Writes one item at the next 4-byte boundary; on overflow restores the cursor and fails.
bool DialogTemplateBuilder::add_item(std::uint32_t style, std::int16_t x, std::int16_t y,
                                     std::int16_t cx, std::int16_t cy, std::uint16_t id,
                                     std::uint16_t class_atom, std::string_view class_name,
                                     std::optional<std::string_view> text) {
  // Taken before the alignment, so that a failed add gives back the padding too.
  const std::size_t saved_cursor = cursor_;
  // Rounds up to a multiple of 4: a cursor of 150 becomes 152, and 152 stays.
  cursor_ = (cursor_ + 3) & ~std::size_t{3};
  const std::size_t item_start = cursor_;
  bool ok = write_dword(style) && write_dword(0);
  for (std::int16_t v : {x, y, cx, cy}) ok = ok && write_word(static_cast<std::uint16_t>(v));
  ok = ok && write_word(id);
  if (class_atom != 0) {
    // The word 0xFFFF tells a reader that an atom follows instead of the characters of a name.
    ok = ok && write_word(0xFFFF) && write_word(class_atom);
  } else {
    ok = ok && write_class_name(class_name);
  }
  // No text and an empty text give the same single zero word.
  ok = ok && (text ? write_text(*text) : write_word(0));
  ok = ok && write_word(0);  // creation data
  if (!ok) {
    // Words of the unfinished item may already be in the block, and block() exposes all of it, so
    // they are cleared.
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(saved_cursor), block_.end(), 0);
    cursor_ = saved_cursor;
    return false;
  }
  current_item_ = item_start;
  // Counted only after the whole item is written, so the header never announces a partial one.
  const std::uint16_t count = item_count() + 1;
  put_le_u16(&block_[8], count);
  return true;
}

// Writes a little-endian 16-bit word at the cursor.
bool DialogTemplateBuilder::write_word(std::uint16_t value) {
  // The last word may start at byte 4094 and end exactly at the block's end.
  if (cursor_ + 2 > block_.size()) return false;
  put_le_u16(&block_[cursor_], value);
  cursor_ += 2;
  return true;
}

// Writes a little-endian 32-bit word at the cursor.
bool DialogTemplateBuilder::write_dword(std::uint32_t value) {
  // Low word first. If only the high word fails, the low one stays written until add_item clears
  // it.
  return write_word(static_cast<std::uint16_t>(value & 0xFFFF)) &&
         write_word(static_cast<std::uint16_t>(value >> 16));
}

// Writes a Windows-1252 text as zero-terminated UTF-16 of at most 50 units.
bool DialogTemplateBuilder::write_text(std::string_view windows1252) {
  for (char16_t unit : utf16_from_windows_1252(windows1252, kMaxTextUnits)) {
    if (!write_word(unit)) return false;
  }
  return write_word(0);
}

// Writes an ASCII class or font name as zero-terminated UTF-16.
bool DialogTemplateBuilder::write_class_name(std::string_view ascii) {
  for (char c : ascii) {
    // The cast through unsigned char prevents sign extension into the upper byte.
    if (!write_word(static_cast<unsigned char>(c))) return false;
  }
  return write_word(0);
}

}  // namespace exepatcher
