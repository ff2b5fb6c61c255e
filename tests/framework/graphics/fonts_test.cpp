/*
 * Builds font files in code, writes them to disk and loads them, so that the loader's refusals and
 * the text measures can be checked against known sizes. FontTest starts the graphics first and
 * then loads its own files into numbered slots; a refused file has to leave its slot empty, which
 * shows as zero height and width. FontStartTest leaves the start to the test body, because the
 * data folder must be swapped before start-up loads the fonts from it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/fonts.h"
#include "tests/framework/graphics/font_builder.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

using testing_support::block_font;
using testing_support::write_font;

class FontTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
  }
};

struct CutCase {
  size_t keep;  // bytes of the file that remain
  const char* report;
};

TEST_P(FontTest, ACutOrBrokenFileFailsOnTheFieldItMissesAndLeavesTheSlotEmpty) {
  // Code 32 (the space) has no glyph: its entry is 16 bytes; code 33 follows with 2 x 4 bytes.
  const std::vector<uint8_t> whole = write_font_file(block_font(4, 3, 8));
  // The file begins with a 4-byte height, then the space's 16 bytes, then code 33. The cuts within
  // a character's numbers leave three of four bytes, so a partly read number must count as missing
  // too; with 16 + 7, seven of the eight data bytes remain.
  const CutCase cuts[] = {
      {2, "load_font() : unable to read font height"},
      {4 + 16 + 3, "load_font() : unable to read character width"},
      {4 + 16 + 4 + 3, "load_font() : unable to read character height"},
      {4 + 16 + 8 + 3, "load_font() : unable to read character left adjustment"},
      {4 + 16 + 12 + 3, "load_font() : unable to read character right adjustment"},
      {4 + 16 + 16 + 7, "load_font() : unable to read character data"},
      {whole.size() - 1, "load_font() : unable to read character data"},
  };
  for (const CutCase& cut : cuts) {
    SCOPED_TRACE(cut.keep);
    // A good font goes into the slot first; otherwise the zero height below would prove nothing.
    ASSERT_EQ(load_font(3, KIT_DATA_DIR "/arial_14.fnt"), 1);
    testing_support::write_file("cut.fnt", std::string(whole.begin(), whole.begin() + cut.keep));
    restart_message_log();
    EXPECT_EQ(load_font(3, "cut.fnt"), 0);
    EXPECT_EQ(reports_of(cut.report), 1);
    EXPECT_EQ(get_font_height(3), 0);
    EXPECT_EQ(get_text_width(3, "Abc"), 0);
  }
}

TEST_P(FontTest, RefusesAGlyphWhoseRowsCannotHoldItsWidth) {
  FontFile font = block_font(4, 3, 8);
  // Two pixels share a byte, so reading five columns from 2-byte rows would run into the next row
  // and, in the last row, past the data.
  font.glyphs['A'].width = 5;  // needs 3 bytes a row, has 2
  write_font("wide.fnt", font);
  EXPECT_EQ(load_font(2, "wide.fnt"), 0);
  EXPECT_EQ(reports_of("load_font() : character size does not fit its data"), 1);
}

TEST_P(FontTest, RefusesSizesThatNoFontHas) {
  // The font's height and the measures of 'W', which has no rows; the last case, at the bound,
  // still loads.
  constexpr int32_t most = font_largest_size;
  // Without a bound, arithmetic on such sizes can leave the int range: (width + 1) / 2 overflows
  // for 0x7FFFFFFF, and INT32_MIN has no positive counterpart.
  const struct {
    const char* what;
    int32_t height, width, row_bytes, left, right;
    const char* report;  // null: the font loads
  } cases[] = {
      {"width 0x7FFFFFFF", 4, 0x7FFFFFFF, 0, 0, 0, "load_font() : character size out of range"},
      {"width past the bound", 4, most + 1, 0, 0, 0, "load_font() : character size out of range"},
      {"row size past the bound", 4, 2, most + 1, 0, 0,
       "load_font() : character size out of range"},
      {"left adjustment", 4, 2, 0, INT32_MIN, 0, "load_font() : character size out of range"},
      {"right adjustment", 4, 2, 0, 0, most + 1, "load_font() : character size out of range"},
      {"height 0x7FFFFFFF", 0x7FFFFFFF, 2, 0, 0, 0, "load_font() : font height out of range"},
      {"negative height", -1, 2, 0, 0, 0, "load_font() : font height out of range"},
      {"all at the bound", most, most, 0, -most, most, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FontFile font = block_font(4, 3, 8);
    font.height = c.height;
    // No character keeps its rows, so that a tall font needs no data.
    for (FontGlyph& glyph : font.glyphs) glyph = {glyph.width, 0, 0, 0, {}};
    // Set after the loop, which would overwrite it. The order is width, row bytes, left, right,
    // data. The oversized row size has no data behind it, so the range check must come before the
    // data is read for its report to appear.
    font.glyphs['W'] = {c.width, c.row_bytes, c.left, c.right, {}};
    write_font("sized.fnt", font);
    restart_message_log();
    const bool loads = c.report == nullptr;
    EXPECT_EQ(load_font(2, "sized.fnt"), loads ? 1 : 0);
    if (!loads) {
      EXPECT_EQ(reports_of(c.report), 1);
    }
    EXPECT_EQ(get_font_height(2), loads ? c.height : 0);
    EXPECT_EQ(get_text_width(2, "W"), loads ? c.width : 0);
  }
}

TEST_P(FontTest, ReportsMissingNamesAndFiles) {
  EXPECT_EQ(load_font(2, nullptr), 0);
  EXPECT_EQ(load_font(2, "absent.fnt"), 0);
  EXPECT_EQ(reports_of("load_font() : file name passed is null"), 1);
  EXPECT_EQ(reports_of("load_font() : unable to open file 'absent.fnt' for input"), 1);
}

TEST_P(FontTest, TheCondensedFontsBorrowLookAlikeGlyphs) {
  FontFile font = block_font(4, 2, 8);
  // Marks the glyphs with their own codes, so the adjustment found after loading tells where a
  // glyph came from.
  for (int code = 33; code < 256; ++code) font.glyphs[code].left_adjustment = code;
  write_font("numbered.fnt", font);
  for (int16_t slot : {5, 6, 7}) {
    ASSERT_EQ(load_font(slot, "numbered.fnt"), 1);
    const FontFile& loaded = *font_in_slot(slot);
    // Slot 5 keeps its glyphs; slots 6 and 7 take some from other codes, such as 0xF0 from 0x64.
    const bool borrows = slot != 5;
    EXPECT_EQ(loaded.glyphs[0xF0].left_adjustment, borrows ? 0x64 : 0xF0) << slot;
    EXPECT_EQ(loaded.glyphs[0x82].left_adjustment, borrows ? 0x2C : 0x82) << slot;
    EXPECT_EQ(loaded.glyphs[0x84].row_bytes, borrows ? 0 : 1) << slot;  // the space's: none
    EXPECT_EQ(loaded.glyphs[0xA0].left_adjustment, borrows ? 0x9F : 0xA0) << slot;
  }
}

TEST_P(FontTest, GapsAreThreeQuartersOfASpaceLessTheAdjustmentsButNeverNegative) {
  FontFile font = block_font(4, 3, 8);
  font.glyphs['B'].left_adjustment = 7;
  font.glyphs['C'].left_adjustment = 2;
  font.glyphs['D'].right_adjustment = 1;
  write_font("gaps.fnt", font);
  ASSERT_EQ(load_font(2, "gaps.fnt"), 1);
  // Three quarters of the 8-wide space is 6. Before B, 6 - 7 is negative and becomes 0; between D
  // and C, 6 - 1 - 2 leaves 3. The index names the character after the gap.
  EXPECT_EQ(get_character_space(2, "AA", 1), 6);
  EXPECT_EQ(get_character_space(2, "AB", 1), 0);
  EXPECT_EQ(get_character_space(2, "DC", 1), 3);
  EXPECT_EQ(get_character_space(2, "AA", 2), 0);  // the end of the text
  // Gaps lie between characters only, so three A's have two of them, 21 in all. A space counts as
  // a character with its own width and a gap on both sides, which makes the next text 26 wide.
  EXPECT_EQ(get_text_width(2, "AAA"), 3 * 3 + 2 * 6);
  EXPECT_EQ(get_text_width(2, "A A"), 3 + 6 + 8 + 6 + 3);
  // The bar is measured like a space, while control characters add neither width nor gap.
  EXPECT_EQ(get_text_width(2, "A|A"), get_text_width(2, "A A"));
  EXPECT_EQ(get_text_width(2, "\x01\x02\n"), 0);
  EXPECT_EQ(get_font_height(2), 4);
}

TEST_P(FontTest, FontZeroIsEmptyAndOtherNumbersAreNoFont) {
  EXPECT_EQ(get_text_width(0, "Abc"), 0);
  EXPECT_EQ(get_font_height(0), 0);
  // Slot 0 is a valid number without glyphs, so its zeros come silently; -1 and 8 give the same
  // zeros with a report.
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(get_text_width(-1, "Abc"), 0);
  EXPECT_EQ(get_font_height(8), 0);
  EXPECT_EQ(get_character_space(-1, "Abc", 1), 0);
  EXPECT_EQ(get_text_width(1, nullptr), 0);
  EXPECT_EQ(reports_of("get_text_width() : font passed is null"), 1);
  EXPECT_EQ(reports_of("get_font_height() : font passed is null"), 1);
  EXPECT_EQ(reports_of("get_character_space() : font passed is null"), 1);
  EXPECT_EQ(reports_of("get_text_width() : text passed is null"), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FontTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

class FontStartTest : public GraphicsTest {
 protected:
  // A copy of the bundled data without `missing`, as the fonts' folder.
  void use_data_without(const std::string& missing) {
    std::filesystem::create_directory("fonts");
    for (const auto& entry : std::filesystem::directory_iterator(KIT_DATA_DIR))
      if (entry.path().filename() != missing)
        std::filesystem::copy_file(entry.path(), "fonts" / entry.path().filename());
    environment_.set("BF_DATA", "fonts");
  }
};

TEST_P(FontStartTest, AMissingFontStopsTheStartWithABox) {
  const struct {
    const char* missing;
    const char* report;
  } cases[] = {
      {"arial_14.fnt", "initialise_fonts() : unable to load font 3"},
      {"trade_cond_28_bold.fnt", "initialise_fonts() : unable to load font 7"},
      {"medium.t2k", "initialise_fonts() : unable to load medium font"},
      {"symbol.ttf", "initialise_fonts() : unable to load symbol font"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    start_over();
    // copy_file fails on a file that already exists, and a file left from the previous case would
    // fill in for the missing one.
    std::filesystem::remove_all("fonts");
    use_data_without(c.missing);
    EXPECT_EQ(start(), 0);
    // An ASSERT, because the next line indexes the first box.
    ASSERT_EQ(video_->boxes().size(), 1u);
    EXPECT_EQ(video_->boxes()[0].text, "Unable to load the fonts");
    EXPECT_EQ(reports_of(c.report), 1);
    EXPECT_EQ(reports_of("initialise_graphics() : unable to initialise fonts"), 1);
  }
}

TEST_P(FontStartTest, AFileThatIsNoFontIsRefusedByTheRasterizer) {
  use_data_without("large.t2k");
  testing_support::write_file("fonts/large.t2k", "this is not a font");
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(reports_of("initialise_fonts() : unable to load large font"), 1);
}

TEST_P(FontStartTest, TheBundledFontsLoadAtStartUp) {
  ASSERT_EQ(start(), 1);
  for (int16_t font = 1; font <= 7; ++font) EXPECT_GT(get_font_height(font), 0) << font;
  EXPECT_LT(get_font_height(1), get_font_height(5));
  close_graphics();
  EXPECT_EQ(get_font_height(1), 0);  // the glyphs go with the graphics
}

INSTANTIATE_TEST_SUITE_P(Layouts, FontStartTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
