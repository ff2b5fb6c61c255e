// Reads a dialog template (plain or extended) back into a view for renderers.

#include <algorithm>
#include <cctype>
#include <string>

#include "base/byte_io.h"
#include "base/windows_1252.h"
#include "exepatcher/dialog_template.h"

namespace exepatcher {
namespace {

// Sequential little-endian reader over the template bytes; any overrun marks it failed.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Reads a 16-bit word.
  std::uint16_t word() {
    if (pos_ + 2 > bytes_.size()) {
      failed_ = true;
      return 0;
    }
    const std::uint16_t v = get_le_u16(&bytes_[pos_]);
    pos_ += 2;
    return v;
  }
  // Reads a 32-bit word.
  std::uint32_t dword() {
    std::uint32_t low = word();
    return low | (static_cast<std::uint32_t>(word()) << 16);
  }
  // Reads a zero-terminated UTF-16 string as UTF-8.
  std::string text() {
    std::u16string units;
    for (std::uint16_t u = word(); u != 0 && !failed_; u = word())
      units += static_cast<char16_t>(u);
    return utf8_from_utf16(units);
  }
  // Reads a name-or-ordinal field: returns the ordinal (0 for a name, which goes to `name`).
  std::uint16_t name_or_ordinal(std::string& name) {
    std::uint16_t first = word();
    if (first == 0xFFFF) return word();
    if (first == 0) return 0;
    pos_ -= 2;
    name = text();
    return 0;
  }
  // Moves to the next multiple of `n` bytes.
  void align(std::size_t n) { pos_ = (pos_ + n - 1) / n * n; }
  void skip(std::size_t n) { pos_ += n; }
  bool failed() const { return failed_ || pos_ > bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Lower-case copy of an ASCII name.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Reads the rectangle fields x, y, cx, cy.
template <typename T>
void read_rect(Reader& r, T& t) {
  t.x = static_cast<std::int16_t>(r.word());
  t.y = static_cast<std::int16_t>(r.word());
  t.cx = static_cast<std::int16_t>(r.word());
  t.cy = static_cast<std::int16_t>(r.word());
}

// Reads one item; `extended` for DLGITEMTEMPLATEEX.
DialogItem read_item(Reader& r, bool extended) {
  DialogItem item;
  r.align(4);
  if (extended) {
    r.dword();  // help id
    item.extended_style = r.dword();
    item.style = r.dword();
  } else {
    item.style = r.dword();
    item.extended_style = r.dword();
  }
  read_rect(r, item);
  item.id = extended ? static_cast<std::uint16_t>(r.dword()) : r.word();
  item.class_atom = r.name_or_ordinal(item.class_name);
  std::string title;
  std::uint16_t title_ordinal = r.name_or_ordinal(title);
  item.text = title_ordinal ? std::string() : title;
  item.creation_data_size = r.word();
  r.skip(item.creation_data_size);
  item.kind = classify_item(item.class_atom, item.class_name, item.style);
  return item;
}

}  // namespace

ControlKind classify_item(std::uint16_t class_atom, std::string_view class_name,
                          std::uint32_t style) {
  const std::string name = lower(class_name);
  const std::uint32_t button_type = style & 0x0F;
  if (class_atom == kButtonAtom || name == "button") {
    if (button_type == 0x07) return ControlKind::kGroupBox;
    if (button_type == 0x02 || button_type == 0x03 || button_type == 0x05 || button_type == 0x06)
      return ControlKind::kCheckBox;
    return ControlKind::kPushButton;
  }
  if (class_atom == kStaticAtom || name == "static") return ControlKind::kStaticText;
  if (class_atom == kEditAtom || name == "edit") return ControlKind::kEdit;
  if (class_atom == kComboBoxAtom || name == "combobox") return ControlKind::kComboBox;
  if (name == "msctls_updown32") return ControlKind::kUpDown;
  return ControlKind::kOther;
}

std::optional<DialogView> parse_dialog_template(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  DialogView view;
  const bool extended =
      bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
  if (extended) {
    r.dword();  // version and signature
    r.dword();  // help id
    view.extended_style = r.dword();
    view.style = r.dword();
  } else {
    view.style = r.dword();
    view.extended_style = r.dword();
  }
  const std::uint16_t count = r.word();
  read_rect(r, view);
  std::string ignored;
  r.name_or_ordinal(ignored);  // menu
  r.name_or_ordinal(ignored);  // class
  view.title = r.text();
  if (view.style & kDsSetFont) {
    view.point_size = r.word();
    if (extended) r.skip(4);  // weight, italic, charset
    view.font_name = r.text();
  }
  for (std::uint16_t i = 0; i < count && !r.failed(); ++i)
    view.items.push_back(read_item(r, extended));
  if (r.failed()) return std::nullopt;
  return view;
}

}  // namespace exepatcher
