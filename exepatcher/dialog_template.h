#pragma once
// The patcher's dialog as an in-memory Windows dialog template (DLGTEMPLATE header followed by
// DLGITEMTEMPLATE items), written field by field, little-endian, and a parsed view of it for
// renderers that are not Windows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace exepatcher {

// Window and control style bits the builder combines.
inline constexpr std::uint32_t kWsChild = 0x40000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsBorder = 0x00800000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsVScroll = 0x00200000;
inline constexpr std::uint32_t kWsTabStop = 0x00010000;
inline constexpr std::uint32_t kDsSetFont = 0x00000040;
inline constexpr std::uint32_t kDsModalFrame = 0x00000080;
inline constexpr std::uint32_t kDsCenter = 0x00000800;
inline constexpr std::uint32_t kEsNumber = 0x00002000;
inline constexpr std::uint32_t kSsCenter = 0x00000001;
inline constexpr std::uint32_t kSsRight = 0x00000002;

// Styles of the dialog and of each kind of control, before the caller's extra style.
inline constexpr std::uint32_t kDialogStyle =
    kWsCaption | kWsSysMenu | kWsBorder | kDsModalFrame | kDsCenter | kDsSetFont;
inline constexpr std::uint32_t kPushButtonStyle = 0x50000000;
inline constexpr std::uint32_t kStaticTextStyle = 0x50000000;
inline constexpr std::uint32_t kGroupBoxStyle = 0x50000007;
inline constexpr std::uint32_t kUpDownStyle = 0x50800092;
inline constexpr std::uint32_t kEditStyle = 0x50800000;
inline constexpr std::uint32_t kCheckBoxStyle = 0x50010003;
inline constexpr std::uint32_t kComboBoxStyle = 0x50210002;

// Predefined class atoms (written after the word 0xFFFF).
inline constexpr std::uint16_t kButtonAtom = 0x0080;
inline constexpr std::uint16_t kEditAtom = 0x0081;
inline constexpr std::uint16_t kStaticAtom = 0x0082;
inline constexpr std::uint16_t kListBoxAtom = 0x0083;
inline constexpr std::uint16_t kScrollBarAtom = 0x0084;
inline constexpr std::uint16_t kComboBoxAtom = 0x0085;

inline constexpr std::uint16_t kNoControlId = 0xFFFF;  // id of labels that need none
inline constexpr std::uint16_t kDialogPointSize = 10;
inline constexpr std::string_view kDialogFontName = "MS Shell Dlg";

// What a template item is, as a renderer sees it.
enum class ControlKind {
  kPushButton,
  kStaticText,
  kGroupBox,
  kUpDown,
  kEdit,
  kCheckBox,
  kComboBox,
  kOther
};

// One control item of a parsed template. Texts are UTF-8.
struct DialogItem {
  std::uint32_t style = 0;
  std::uint32_t extended_style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint16_t id = kNoControlId;
  std::uint16_t class_atom = 0;  // 0 when the class is given by name
  std::string class_name;        // empty when the class is an atom
  std::string text;
  std::uint16_t creation_data_size = 0;
  ControlKind kind = ControlKind::kOther;
};

// A parsed template: the header and its items. Texts are UTF-8.
struct DialogView {
  std::uint32_t style = 0;
  std::uint32_t extended_style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string title;
  std::uint16_t point_size = 0;  // 0 when the style has no DS_SETFONT
  std::string font_name;
  std::vector<DialogItem> items;
};

// Writes a dialog template into one zero-filled block of 4096 bytes. Texts are Windows-1252 and
// are converted to UTF-16; a text longer than 49 characters is cut to its first 49.
class DialogTemplateBuilder {
 public:
  static constexpr std::size_t kBlockSize = 4096;
  static constexpr std::size_t kMaxTextUnits = 50;  // UTF-16 units including the zero

  // Writes the header with item count 0; none when the block cannot be obtained.
  static std::optional<DialogTemplateBuilder> begin(std::int16_t x, std::int16_t y, std::int16_t cx,
                                                    std::int16_t cy, std::string_view title,
                                                    std::uint32_t extra_style);

  // Each add returns false, leaving the template unchanged, when the item would not fit the block.
  bool add_push_button(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                       std::uint16_t id, std::string_view text);
  bool add_static_text(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                       std::uint16_t id, std::string_view text, std::uint32_t extra_style);
  bool add_group_box(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                     std::string_view text, std::uint32_t extra_style);
  bool add_up_down(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                   std::uint16_t id, std::uint32_t extra_style);
  bool add_edit(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy, std::uint16_t id,
                std::string_view text, std::uint32_t extra_style);
  bool add_check_box(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                     std::uint16_t id, std::string_view text, std::uint32_t extra_style);
  bool add_combo_box(std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
                     std::uint16_t id);

  // Number of controls added so far (the header's item count).
  std::uint16_t item_count() const;
  // The template: the block from its start up to the end of the last item written.
  std::span<const std::uint8_t> bytes() const;
  // The whole 4096-byte block.
  std::span<const std::uint8_t> block() const { return block_; }
  // The template parsed back into header and items.
  DialogView view() const;

 private:
  DialogTemplateBuilder() = default;
  bool add_item(std::uint32_t style, std::int16_t x, std::int16_t y, std::int16_t cx,
                std::int16_t cy, std::uint16_t id, std::uint16_t class_atom,
                std::string_view class_name, std::optional<std::string_view> text);
  bool write_word(std::uint16_t value);
  bool write_dword(std::uint32_t value);
  bool write_text(std::string_view windows1252);
  bool write_class_name(std::string_view ascii);

  std::vector<std::uint8_t> block_;
  std::size_t current_item_ = 0;  // start of the item most recently added
  std::size_t cursor_ = 0;        // where the next word is written
};

// Parses a template (DLGTEMPLATE or DLGTEMPLATEEX); none when it is cut short or malformed.
std::optional<DialogView> parse_dialog_template(std::span<const std::uint8_t> bytes);

// The kind of control an item is, from its class and style.
ControlKind classify_item(std::uint16_t class_atom, std::string_view class_name,
                          std::uint32_t style);

}  // namespace exepatcher
