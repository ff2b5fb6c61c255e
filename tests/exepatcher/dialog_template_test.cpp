// The dialog template builder: header and item bytes, alignment, texts, count and overflow.

#include "exepatcher/dialog_template.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/exepatcher/dialog_layout_fixture.h"

namespace exepatcher {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends a little-endian word.
void put_word(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Appends a little-endian double word.
void put_dword(Bytes& out, std::uint32_t v) {
  put_word(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put_word(out, static_cast<std::uint16_t>(v >> 16));
}

// Appends an ASCII text as zero-terminated UTF-16.
void put_text(Bytes& out, std::string_view s) {
  // Going through unsigned char stops sign extension, which could turn a byte like 0xE9 into
  // 0xFFE9. Bytes are only widened, not converted, so this fits ASCII alone.
  for (char c : s) put_word(out, static_cast<unsigned char>(c));
  put_word(out, 0);
}

// The header a begin call with these values must write.
Bytes expected_header(std::uint16_t count, std::int16_t x, std::int16_t y, std::int16_t cx,
                      std::int16_t cy, std::string_view title, std::uint32_t extra) {
  Bytes out;
  put_dword(out, extra | 0x00C808C0);
  put_dword(out, 0);
  put_word(out, count);
  for (std::int16_t v : {x, y, cx, cy}) put_word(out, static_cast<std::uint16_t>(v));
  // No menu and the default window class, one zero word each. The title therefore starts at byte
  // 22: 4 + 4 + 2 + 8 + 2 + 2.
  put_word(out, 0);
  put_word(out, 0);
  put_text(out, title);
  put_word(out, 10);
  put_text(out, "MS Shell Dlg");
  return out;
}

// Pads to a multiple of four bytes.
void align4(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

Bytes as_vector(std::span<const std::uint8_t> s) {
  // Spans have no equality operator, and the copy also keeps the old bytes when the builder is
  // changed later.
  return Bytes(s.begin(), s.end());
}

TEST(DialogTemplateHeader, EmptyTemplateIsHeaderWithFontAndNoItems) {
  auto b = DialogTemplateBuilder::begin(100, 100, 222, 102, "Title", 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(as_vector(b->bytes()), expected_header(0, 100, 100, 222, 102, "Title", 0));
  EXPECT_EQ(b->item_count(), 0);
  EXPECT_EQ(b->block().size(), 4096u);
}

TEST(DialogTemplateHeader, ExtraStyleAndNegativeCoordinatesAreKept) {
  // The -5 must be stored as the word 0xFFFB, and the extra bit joins the fixed style to give
  // 0x10C808C0.
  auto b = DialogTemplateBuilder::begin(-5, 7, 1, -2, "", 0x10000000);
  ASSERT_TRUE(b);
  EXPECT_EQ(as_vector(b->bytes()), expected_header(0, -5, 7, 1, -2, "", 0x10000000));
}

TEST(DialogTemplateHeader, ParsedEmptyTemplateHasTitleAndFont) {
  auto b = DialogTemplateBuilder::begin(1, 2, 3, 4, "Empty", 0);
  DialogView v = b->view();
  EXPECT_EQ(v.title, "Empty");
  EXPECT_EQ(v.point_size, 10);
  EXPECT_EQ(v.font_name, "MS Shell Dlg");
  EXPECT_EQ(v.style, 0x00C808C0u);
  EXPECT_EQ(v.cx, 3);
  EXPECT_TRUE(v.items.empty());
}

// One add call and the item it must write.
struct ItemCase {
  std::string name;
  std::function<bool(DialogTemplateBuilder&)> add;
  std::uint32_t style;
  std::uint16_t id;
  std::uint16_t atom;                // 0: by name
  std::string class_name;            // when by name
  // No value marks the add calls that take no text; the expected bytes are the same as for an
  // empty text.
  std::optional<std::string> title;  // none: a single zero word
  ControlKind kind;
};

std::vector<ItemCase> item_cases() {
  // Each style is the complete value after merging: the group's extra 0x100 must leave the low 7
  // in place and give 0x50000107. The group call takes no id, so 0xFFFF is expected.
  return {
      {"push", [](auto& b) { return b.add_push_button(1, 2, 3, 4, 100, "OK"); }, 0x50000000, 100,
       0x80, "", "OK", ControlKind::kPushButton},
      {"static", [](auto& b) { return b.add_static_text(1, 2, 3, 4, 121, "Lbl", 0x2); }, 0x50000002,
       121, 0x82, "", "Lbl", ControlKind::kStaticText},
      {"group", [](auto& b) { return b.add_group_box(1, 2, 3, 4, "Grp", 0x100); }, 0x50000107,
       0xFFFF, 0, "Button", "Grp", ControlKind::kGroupBox},
      {"updown", [](auto& b) { return b.add_up_down(1, 2, 3, 4, 104, 0x20); }, 0x508000B2, 104, 0,
       "msctls_updown32", std::nullopt, ControlKind::kUpDown},
      {"edit", [](auto& b) { return b.add_edit(1, 2, 3, 4, 105, "2001", 0x2000); }, 0x50802000, 105,
       0, "edit", "2001", ControlKind::kEdit},
      {"check", [](auto& b) { return b.add_check_box(1, 2, 3, 4, 110, "Chk", 0); }, 0x50010003, 110,
       0, "Button", "Chk", ControlKind::kCheckBox},
      {"combo", [](auto& b) { return b.add_combo_box(1, 2, 3, 4, 108); }, 0x50210002, 108, 0,
       "combobox", std::nullopt, ControlKind::kComboBox},
  };
}

// The bytes of an item at (1, 2, 3, 4) for a case.
Bytes expected_item(const ItemCase& c) {
  Bytes out;
  put_dword(out, c.style);
  put_dword(out, 0);
  for (std::uint16_t v : {1, 2, 3, 4}) put_word(out, v);
  put_word(out, c.id);
  // The word 0xFFFF says that a class atom follows instead of a name.
  if (c.atom) {
    put_word(out, 0xFFFF);
    put_word(out, c.atom);
  } else {
    put_text(out, c.class_name);
  }
  put_text(out, c.title.value_or(""));
  put_word(out, 0);
  return out;
}

TEST(DialogTemplateItems, EachKindWritesItsStyleClassAndTitle) {
  for (const ItemCase& c : item_cases()) {
    SCOPED_TRACE(c.name);
    // With "T" the header is 54 bytes (22 + 4 title + 2 point size + 26 font name) and needs two
    // bytes of padding; with "Tt" it is 56 and needs none.
    for (std::string title : {"T", "Tt"}) {  // odd and even header lengths
      auto b = DialogTemplateBuilder::begin(0, 0, 10, 10, title, 0);
      ASSERT_TRUE(c.add(*b));
      // The count is 1 although begin wrote 0, so the add has to update the header too. Padding
      // goes before the item, and nothing may follow it.
      Bytes expected = expected_header(1, 0, 0, 10, 10, title, 0);
      align4(expected);
      Bytes item = expected_item(c);
      expected.insert(expected.end(), item.begin(), item.end());
      EXPECT_EQ(as_vector(b->bytes()), expected);
      ASSERT_EQ(b->view().items.size(), 1u);
      // Group and check boxes share the class name "Button", so the parser can tell them apart
      // only by style.
      EXPECT_EQ(b->view().items[0].kind, c.kind);
      EXPECT_EQ(b->view().items[0].id, c.id);
    }
  }
}

TEST(DialogTemplateItems, ItemsStartOnFourByteBoundariesWithTwoBytesPaddingAfterOddWords) {
  // The empty title gives a 52-byte header. The items then run 52-80, 80-110, 112-144, 144-170 and
  // 172-206, so both a gap of zero and a gap of two occur.
  auto b = DialogTemplateBuilder::begin(0, 0, 10, 10, "", 0);
  std::size_t previous_end = b->bytes().size();
  for (const char* text : {"A", "AB", "ABC", "", "ABCD"}) {
    b->add_push_button(0, 0, 1, 1, 1, text);
    const std::size_t end = b->bytes().size();
    // The item is 18 fixed bytes + 4 class + text + zero + 2 creation data.
    const std::size_t item_size = 18 + 4 + 2 * std::string_view(text).size() + 2 + 2;
    // The builder does not report where an item starts, so this counts back from the end, which
    // works only while no padding is written after an item.
    const std::size_t start = end - item_size;
    EXPECT_EQ(start % 4, 0u) << text;
    // After an end at 110 this gives (4 - 2) % 4 = 2; the outer remainder turns a 4 into 0 when
    // the end is already aligned.
    EXPECT_EQ(start - previous_end, (4 - previous_end % 4) % 4) << text;
    EXPECT_TRUE(start - previous_end == 0 || start - previous_end == 2) << text;
    previous_end = end;
  }
}

TEST(DialogTemplateItems, ItemCountEqualsNumberOfAdds) {
  auto b = DialogTemplateBuilder::begin(0, 0, 10, 10, "x", 0);
  const std::vector<ItemCase> cases = item_cases();
  for (int i = 1; i <= 30; ++i) {
    // Going round the kinds mixes item sizes, so count and parsing are checked with and without
    // padding between neighbours.
    const auto& c = cases[static_cast<std::size_t>(i) % cases.size()];
    ASSERT_TRUE(c.add(*b));
    EXPECT_EQ(b->item_count(), i);
    EXPECT_EQ(b->view().items.size(), static_cast<std::size_t>(i));
  }
}

TEST(DialogTemplateTexts, Windows1252IsConvertedToUtf16) {
  auto b = DialogTemplateBuilder::begin(0, 0, 1, 1, "caf\xE9 \x80\x96", 0);
  Bytes expected;
  // 0xE9 keeps its value in UTF-16, but 0x80 and 0x96 become U+20AC and U+2013, so plain widening
  // of the bytes would fail here.
  for (std::uint16_t u : {u'c', u'a', u'f', u'\u00E9', u' ', u'\u20AC', u'\u2013', u'\0'}) {
    put_word(expected, u);
  }
  Bytes header = as_vector(b->bytes());
  Bytes title(header.begin() + 22, header.begin() + 22 + static_cast<long>(expected.size()));
  EXPECT_EQ(title, expected);
  EXPECT_EQ(b->view().title, "caf\u00E9 \u20AC\u2013");
}

TEST(DialogTemplateTexts, TextsAreCutToFortyNineCharacters) {
  struct Case {
    std::size_t length, written;
  };
  // 49 is the longest text kept whole and 50 the first to lose a character.
  for (Case c : {Case{0, 0}, Case{48, 48}, Case{49, 49}, Case{50, 49}, Case{200, 49}}) {
    std::string text(c.length, 'x');
    auto b = DialogTemplateBuilder::begin(0, 0, 1, 1, text, 0);
    b->add_static_text(0, 0, 1, 1, 1, text, 0);
    DialogView v = b->view();
    EXPECT_EQ(v.title, std::string(c.written, 'x')) << c.length;
    EXPECT_EQ(v.items.at(0).text, std::string(c.written, 'x')) << c.length;
    // The font name lies behind the title, so a cut title without its closing zero would spoil it.
    EXPECT_EQ(v.font_name, "MS Shell Dlg");
  }
}

TEST(DialogTemplateBlock, AddThatWouldOverflowTheBlockFailsAndChangesNothing) {
  auto b = DialogTemplateBuilder::begin(0, 0, 1, 1, "full", 0);
  const std::string text(49, 'y');
  // Each item takes 134 bytes, 136 with padding, after a 60-byte header. Filled to its end, the
  // block holds 29: the last ends at 4002, and another would run from 4004 to 4138, past 4096.
  int added = 0;
  while (b->add_check_box(0, 0, 1, 1, 1, text, 0)) ++added;
  EXPECT_GT(added, 25);
  // Takes the whole block, not just the used part, so that a refused add that left bytes behind
  // the end would show.
  const Bytes before = as_vector(b->block());
  const std::size_t used = b->bytes().size();
  EXPECT_FALSE(b->add_check_box(0, 0, 1, 1, 1, text, 0));
  EXPECT_EQ(b->item_count(), added);
  EXPECT_EQ(as_vector(b->block()), before);
  EXPECT_EQ(b->bytes().size(), used);
  EXPECT_LE(used, 4096u);
  EXPECT_TRUE(b->add_push_button(0, 0, 1, 1, 1, ""));  // a smaller item still fits
  EXPECT_EQ(b->view().items.size(), static_cast<std::size_t>(added + 1));
}

TEST(DialogTemplateParse, PatcherDialogParsesBackControlByControl) {
  // The builder is a temporary that is gone after this statement, so the view must not refer to
  // its bytes.
  DialogView v = dialog_fixture::build_patcher_dialog().view();
  const auto controls = dialog_fixture::patcher_controls();
  // Stops before the loop could index past the shorter list; a control that failed to be added
  // shows up here.
  ASSERT_EQ(v.items.size(), controls.size());
  EXPECT_EQ(v.title, "Hollin's MG0102 patcher v3.12");
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.items[i].id, controls[i].id);
    EXPECT_EQ(v.items[i].x, controls[i].x);
    EXPECT_EQ(v.items[i].cy, controls[i].cy);
    EXPECT_EQ(v.items[i].text, controls[i].text);
  }
}

TEST(DialogTemplateParse, CutShortTemplatesAreRejected) {
  auto b = dialog_fixture::build_patcher_dialog();
  const auto bytes = b.bytes();
  // The cuts fall before any data, inside the two leading double words, inside the title (which
  // spans bytes 22 to 82), halfway through, and inside the final creation-data word.
  for (std::size_t n :
       {std::size_t{0}, std::size_t{7}, std::size_t{30}, bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_FALSE(parse_dialog_template(bytes.first(n))) << n;
  }
  // The full length must parse, which shows that the refusals above come from the cuts alone.
  EXPECT_TRUE(parse_dialog_template(bytes));
}

}  // namespace
}  // namespace exepatcher
