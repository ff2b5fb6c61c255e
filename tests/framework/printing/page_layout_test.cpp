// Where lines fall: page breaks, lines that do not fit, long lines, and the character width.

#include "framework/printing/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A printable area of exactly four lines of height 10 below a top offset of 5 (5 + 4 * 10 = 45),
// and 40 points across after a left offset of 4.
constexpr PrintableArea small_area{44, 45, 4, 5};
constexpr double line_height = 10;
// A null entry in the line list asks for a new page, while an empty string is an ordinary line
// that takes up a row.
constexpr const char* page_break = nullptr;

using Pages = std::vector<std::vector<std::string>>;

// Positions are dropped so that the cases compare text and page alone. A page without lines stays
// in the result as an empty list, which is how a blank page between two breaks can be told from no
// page at all.
Pages texts_of(const PageLayout& layout) {
  Pages pages;
  for (const PrintedPage& page : layout.pages) {
    pages.emplace_back();
    for (const PlacedLine& line : page.lines) pages.back().push_back(line.text);
  }
  return pages;
}

// The input holds null where a page break is wanted, and `pages` is the text expected on each page
// after long lines have been cut.
struct LayoutCase {
  const char* name;
  std::vector<const char*> lines;
  int characters_per_line;
  Pages pages;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which then
// show the case's name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name;
}

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PutsEachLineOnItsPage) {
  const LayoutCase& c = GetParam();
  // The count covers the null entries too, since a break takes a place in the list like any line.
  const PageLayout layout = lay_out_lines(c.lines.data(), static_cast<int>(c.lines.size()),
                                          c.characters_per_line, small_area, line_height);
  EXPECT_EQ(texts_of(layout), c.pages);
}

// A break only separates pages when something follows it and something came before: a leading,
// trailing or lone one adds no page. Long lines are cut at the character count, so 25 letters at
// 10 a row give rows of 10, 10 and 5. The cut rows count towards the four on a page, which is why
// "kl" moves to page two. The case names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    testing::Values(
        LayoutCase{"one_line", {"a"}, 10, {{"a"}}},
        LayoutCase{"break_in_the_middle", {"a", page_break, "b"}, 10, {{"a"}, {"b"}}},
        LayoutCase{"break_at_the_end_adds_nothing", {"a", "b", page_break}, 10, {{"a", "b"}}},
        LayoutCase{"break_first_adds_no_page", {page_break, "a"}, 10, {{"a"}}},
        LayoutCase{"two_breaks_leave_a_blank_page",
                   {"a", page_break, page_break, "b"},
                   10,
                   {{"a"}, {}, {"b"}}},
        LayoutCase{"lone_break_prints_nothing", {page_break}, 10, {}},
        LayoutCase{"fifth_line_starts_a_page",
                   {"1", "2", "3", "4", "5", "6"},
                   10,
                   {{"1", "2", "3", "4"}, {"5", "6"}}},
        LayoutCase{
            "empty_lines_take_their_room", {"", "", "", "", "x"}, 10, {{"", "", "", ""}, {"x"}}},
        LayoutCase{"long_line_goes_on_below",
                   {"abcdefghijklmnopqrstuvwxy", "z"},
                   10,
                   {{"abcdefghij", "klmnopqrst", "uvwxy", "z"}}},
        LayoutCase{"long_line_goes_on_over_the_page",
                   {"1", "2", "3", "abcdefghijkl"},
                   10,
                   {{"1", "2", "3", "abcdefghij"}, {"kl"}}},
        LayoutCase{"line_exactly_one_row_long", {"abcdefghij"}, 10, {{"abcdefghij"}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Five lines at four to a page leave one for the second page. The first page's rows start at 5,
// 15, 25 and 35, and the second page begins again at 5.
TEST(LayoutTest, LinesStartAtTheOffsetsOfEveryPage) {
  const std::vector<const char*> lines = {"1", "2", "3", "4", "5"};
  const PageLayout layout = lay_out_lines(lines.data(), 5, 10, small_area, line_height);
  ASSERT_EQ(layout.pages.size(), 2u);
  const std::vector<PlacedLine>& first = layout.pages[0].lines;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, 4);
    EXPECT_EQ(first[i].y, 5 + 10.0 * i);
  }
  EXPECT_EQ(layout.pages[1].lines[0].x, 4);
  EXPECT_EQ(layout.pages[1].lines[0].y, 5);
  // The last line of a page ends on the printable area's edge, not beyond it.
  EXPECT_EQ(first.back().y + layout.line_height, small_area.height);
}

// The area's width is measured from the page's origin, so the left offset comes off before
// dividing: (44 - 4) / 80 = 0.5 and (600 - 20) / 58 = 10.
TEST(LayoutTest, RowOfCharactersEndsAtThePrintableEdge) {
  const std::vector<const char*> lines = {"x"};
  EXPECT_DOUBLE_EQ(lay_out_lines(lines.data(), 1, 80, small_area, 10).character_width, 0.5);
  EXPECT_DOUBLE_EQ(character_width_for({600, 800, 20, 20}, 58), 10);
}

// Each case spoils one argument and leaves the rest usable, so a failure points at one check. A
// width of 4 with a left offset of 4 leaves nothing across, and a height of 14 with a top offset
// of 5 leaves 9, one short of a line of 10. The null list comes with a count of 1, so the count
// alone cannot excuse reading it.
TEST(LayoutTest, NothingToLayOut) {
  const std::vector<const char*> lines = {"a"};
  struct Case {
    const char* name;
    const char* const* lines;
    int count;
    int characters_per_line;
    PrintableArea area;
    double line_height;
  };
  const Case cases[] = {
      {"no list", nullptr, 1, 10, small_area, 10},
      {"no lines", lines.data(), 0, 10, small_area, 10},
      {"negative count", lines.data(), -3, 10, small_area, 10},
      {"no characters per line", lines.data(), 1, 0, small_area, 10},
      {"negative characters per line", lines.data(), 1, -80, small_area, 10},
      {"no room across", lines.data(), 1, 10, {4, 45, 4, 5}, 10},
      {"no room for a line", lines.data(), 1, 10, {44, 14, 4, 5}, 10},
      {"lines without height", lines.data(), 1, 10, small_area, 0},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(
        lay_out_lines(c.lines, c.count, c.characters_per_line, c.area, c.line_height).pages.empty())
        << c.name;
}

}  // namespace
