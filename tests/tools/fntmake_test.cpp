// fntmake: packing coverage into glyph rows, spacing adjustments, and the program's handling of
// bad input, run as the real program.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bundled_font_sources.h"
#include "framework/graphics/font_file.h"
#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tools/fntmake/bitmap_font.h"

namespace {

namespace fs = std::filesystem;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// Coverage is one byte per pixel, row by row. The expected data holds font_height rows from the
// top, two pixels to a byte with the left one in the high half, so a width of 3 takes 2 bytes and
// leaves the last half byte 0.
struct CoverageCase {
  const char* what;
  CoverageImage image;
  int top;
  int32_t font_height;
  std::vector<uint8_t> expected;
};

TEST(GlyphFromCoverage, PacksRoundsPlacesAndClipsRows) {
  // Coverage 0 to 255 is scaled to levels 0 to 15: 8 * 15 / 255 is 0.47 and gives 0, 9 gives 0.53
  // and so 1, 246 gives 14 and 247 gives 15. The clipping cases use 17, 34 and 51, which are
  // exactly levels 1, 2 and 3, so it shows which rows were kept: with top -1 and a height of 2,
  // level 1 is lost and 2 and 3 remain.
  const CoverageCase cases[] = {
      {"left pixel high, odd width padded with 0", {3, 1, {0, 255, 128}}, 0, 1, {0x0F, 0x80}},
      {"rounds to the nearest of 16 levels", {4, 1, {8, 9, 246, 247}}, 0, 1, {0x01, 0xEF}},
      {"placed at its row", {1, 2, {255, 136}}, 1, 4, {0x00, 0xF0, 0x80, 0x00}},
      {"cut above the box", {1, 3, {17, 34, 51}}, -1, 2, {0x20, 0x30}},
      {"cut below the box", {1, 3, {17, 34, 51}}, 1, 2, {0x00, 0x10}},
      {"wholly outside", {2, 1, {255, 255}}, 3, 2, {0x00, 0x00}},
  };
  for (const CoverageCase& c : cases) {
    const FontGlyph glyph = glyph_from_coverage(c.image, c.top, c.font_height);
    EXPECT_EQ(glyph.width, c.image.width) << c.what;
    EXPECT_EQ(glyph.row_bytes, (c.image.width + 1) / 2) << c.what;
    EXPECT_EQ(glyph.data, c.expected) << c.what;
  }
}

// The image and its place go in together, since cutting a left column or a top row has to move the
// place as well.
struct TrimCase {
  const char* what;
  CoverageImage image;
  int left, top;
  CoverageImage expected;
  int expected_left, expected_top;
};

TEST(TrimBlankEdges, CutsEdgesWithoutInkAtFourBits) {
  // Ink is what still has a level after rounding to four bits, so a row whose highest coverage is
  // 8 is cut while a 9 stays. In the first case one left column and one top row go: left rises
  // from 2 to 3 and top falls from 5 to 4. Here top therefore counts upwards, unlike the row
  // number that glyph_from_coverage takes.
  const TrimCase cases[] = {
      {"faint edges go, inner faint pixels stay",
       {4, 3, {0, 8, 0, 0, 0, 255, 9, 0, 0, 0, 0, 0}},
       2,
       5,
       {2, 1, {255, 9}},
       3,
       4},
      {"nothing to cut", {1, 1, {255}}, -1, 0, {1, 1, {255}}, -1, 0},
      {"no ink at all", {2, 1, {8, 0}}, 1, 1, {0, 0, {}}, 1, 1},
  };
  for (const TrimCase& c : cases) {
    CoverageImage image = c.image;
    int left = c.left, top = c.top;
    trim_blank_edges(&image, &left, &top);
    EXPECT_EQ(image.width, c.expected.width) << c.what;
    EXPECT_EQ(image.rows, c.expected.rows) << c.what;
    EXPECT_EQ(image.pixels, c.expected.pixels) << c.what;
    if (image.width == 0) continue;  // an empty image has no place
    EXPECT_EQ(left, c.expected_left) << c.what;
    EXPECT_EQ(top, c.expected_top) << c.what;
  }
}

// The gap the reader puts between two characters.
int reader_gap(const FontGlyph& previous, const FontGlyph& next, int base) {
  // The adjustments are taken off the base distance, and a negative result counts as 0.
  return std::max(0, base - next.left_adjustment - previous.right_adjustment);
}

// The right bearing is the advance less the left bearing and the box width: 8 - 1 - 6 = 1 for a, 0
// for b, 3 for wide_right, -1 for overhanging and 0 for blank.
TEST(SetAdjustments, GapsReproduceTheFaceBearings) {
  // advance, left bearing, box width; the last is a blank character.
  const GlyphMetrics a{8, 1, 6}, b{7, 0, 7}, wide_right{9, 2, 4}, blank{4, 0, 4};
  const GlyphMetrics overhanging{5, -1, 7};
  // The gaps must not depend on the base. With base 0 a gap of 5 is still wanted, which only
  // negative adjustments can give.
  for (int base = 0; base <= 7; ++base) {
    SCOPED_TRACE(base);
    FontGlyph ga, gb, gwide, gblank, gover;
    set_adjustments(a, base, &ga);
    set_adjustments(overhanging, base, &gover);
    set_adjustments(b, base, &gb);
    set_adjustments(wide_right, base, &gwide);
    set_adjustments(blank, base, &gblank);
    EXPECT_EQ(reader_gap(ga, gb, base), 1 + 0);  // right bearing of a, left bearing of b
    EXPECT_EQ(reader_gap(gb, ga, base), 0 + 1);
    EXPECT_EQ(reader_gap(gwide, gwide, base), 3 + 2);
    EXPECT_EQ(reader_gap(gover, gb, base), 0);  // the reader never overlaps boxes
    EXPECT_EQ(reader_gap(gwide, gover, base), 3 - 1);
    // Around a blank the gaps are the bearings of its neighbours, so it spans its advance.
    EXPECT_EQ(reader_gap(ga, gblank, base), 1);
    EXPECT_EQ(reader_gap(gblank, gwide, base), 2);
    EXPECT_EQ(reader_gap(gblank, gblank, base), 0);
  }
}

const char* some_face() {
  // Takes the first source with a positive pixel size and passes over the others.
  for (const BundledFontSource& source : bundled_font_sources)
    if (source.pixels > 0) return source.face;
  return "";
}

// Runs the program with `arguments` in the current folder.
testing_support::ProgramRun run_fntmake(const std::vector<std::string>& arguments) {
  return testing_support::run_program(FNTMAKE_PROGRAM, arguments);
}

TEST(FntmakeProgram, WritesAFontFileThatMatchesTheLibrary) {
  ScratchFolder scratch;
  // An output file that is already there must be replaced, not refused or added to.
  write_file("out.fnt", "an older file");
  const testing_support::ProgramRun run =
      run_fntmake({"--font", some_face(), "--size", "12", "--out", "out.fnt"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.error_output, "");

  // The same face and size go through the library in this process, and the program's file must
  // match its bytes exactly.
  FontFile expected;
  std::string error;
  ASSERT_TRUE(make_bitmap_font(some_face(), 12, &expected, &error)) << error;
  const std::vector<uint8_t> bytes = write_font_file(expected);
  EXPECT_EQ(read_file("out.fnt"), std::string(bytes.begin(), bytes.end()));
  // Only the output may remain, so a temporary file left in the folder would fail this.
  EXPECT_EQ(names_in(scratch.path()), std::vector<std::string>{"out.fnt"});
}

struct FailureCase {
  const char* what;
  std::vector<std::string> arguments;
  int exit_code;
  std::string named;  // what the message must name
};

TEST(FntmakeProgram, RefusesBadInputNamingItAndLosesNothing) {
  const std::string face = some_face();
  const FailureCase cases[] = {
      {"missing font",
       {"--font", "missing.ttf", "--size", "12", "--out", "out.fnt"},
       1,
       "'missing.ttf'"},
      {"not a font",
       {"--font", "not_a_font.ttf", "--size", "12", "--out", "out.fnt"},
       1,
       "'not_a_font.ttf'"},
      {"font is a folder", {"--font", "folder", "--size", "12", "--out", "out.fnt"}, 1, "'folder'"},
      {"output folder missing",
       {"--font", face, "--size", "12", "--out", "nowhere/new.fnt"},
       1,
       "'nowhere/new.fnt'"},
      {"output is a folder", {"--font", face, "--size", "12", "--out", "folder"}, 1, "'folder'"},
      {"no arguments", {}, 1, "usage: fntmake"},
      {"size missing", {"--font", face, "--out", "out.fnt"}, 1, "--size"},
      {"size without value", {"--font", face, "--out", "out.fnt", "--size"}, 1, "--size"},
      {"size zero", {"--font", face, "--size", "0", "--out", "out.fnt"}, 1, "'0'"},
      {"size not a number", {"--font", face, "--size", "12px", "--out", "out.fnt"}, 1, "'12px'"},
      {"unknown argument", {"--colour", "red"}, 1, "'--colour'"},
  };
  // Each case gets a fresh folder, so what one run leaves behind cannot change the next.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    write_file("not_a_font.ttf", "This is a text file, not a TrueType font.\n");
    write_file("out.fnt", "an older file");
    fs::create_directory("folder");
    // Taken after the setup and before the run, so that a new or a missing name shows up as a
    // difference.
    const std::vector<std::string> before = names_in(scratch.path());

    const testing_support::ProgramRun run = run_fntmake(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.error_output.find(c.named), std::string::npos) << run.error_output;
    EXPECT_EQ(names_in(scratch.path()), before);  // no output, no temporary left behind
    EXPECT_EQ(read_file("out.fnt"), "an older file");
    // The cases that name the folder as font or output must leave it a folder.
    EXPECT_TRUE(fs::is_directory("folder"));
  }
}

}  // namespace
