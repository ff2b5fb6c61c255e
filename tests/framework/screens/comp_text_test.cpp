// Composite texts: breaking a paragraph into lines, the guios over its button phrases, and the
// areas that show one.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/graphics/fonts.h"
#include "framework/screens/comp_text.h"
#include "framework/screens/comp_text_area.h"
#include "framework/screens/line_breaking.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

// Expected positions are computed with width_of() in this same font, so the tests don't depend on
// how wide its letters are.
constexpr int16_t font = 1;

class CompTextTest : public ScreensTest {
 protected:
  static int width_of(const char* text) { return get_text_width(font, text); }

  // Just the first `count` lines belong to the last text broken; the buffer is reused between
  // calls, so what lies after them means nothing.
  static std::vector<std::string> lines_of(const LineBuffer& buffer) {
    std::vector<std::string> lines;
    for (int i = 0; i < buffer.count; ++i) lines.emplace_back(buffer.lines[i].data());
    return lines;
  }

  // The area is 601 pixels wide. Texts given to setup() bring their own x1 and x2, while
  // add_text_area() derives them from the corners of the area.
  int16_t text_area(uint8_t rows = 5) {
    return display().add_area(100, 100, 700, 300, 1, nullptr, rows, nullptr, 0x30, colour_grey, -1);
  }

  // The guios made after the first `from`, as the clickable ones and the lines.
  std::vector<const GUIO*> guios(uint32_t flags, int from = 0) {
    // The flags must be equal, not merely contained, which keeps lines and phrases apart. The
    // result is in order of creation and points into the display's pool, so it has to be fetched
    // again after clear_display().
    std::vector<const GUIO*> found;
    for (int i = from; i < display().guios_allocated; ++i)
      if (display().guios[i].flags == flags) found.push_back(&display().guios[i]);
    return found;
  }
  std::vector<const GUIO*> phrase_guios() { return guios(guio_clickable); }
  std::vector<const GUIO*> line_guios() { return guios(1); }

  // Sets the button as held and as just clicked, so that the next call of monitor() sees a
  // complete press at this point.
  static void press(int x, int y) {
    input_state.mouse_x = x;
    input_state.mouse_y = y;
    input_state.left_button_down = 1;
    input_state.left_clicked = 1;
  }
};
INSTANTIATE_SCREENS_TEST(CompTextTest);

TEST_P(CompTextTest, ParagraphsBreakAfterTheLastSpaceThatFits) {
  // The limit is given as a text instead of a number of pixels. It is inclusive: a line exactly as
  // wide as `widest` still fits.
  struct Case {
    const char* text;
    const char* widest;  // a line may be as wide as this text
    std::vector<std::string> lines;
  };
  // Spaces at the end of a line don't count against the limit: "aaa aaa " is kept whole where just
  // "aaa aaa" fits. They stay on the line they follow, even two in a row, so joining the lines
  // gives back the length of the text.
  const Case cases[] = {
      {"aaa aaa aaa", "aaa aaa", {"aaa aaa ", "aaa"}},
      {"aaa aaa aaa", "aaa aa", {"aaa ", "aaa ", "aaa"}},
      {"aaa  aaa", "aaa a", {"aaa  ", "aaa"}},
      // A line feed ends its line as a space, so that every character keeps its place.
      {"ab\ncd", "abcdefgh", {"ab ", "cd"}},
      {"ab\n\ncd\n", "abcdefgh", {"ab ", " ", "cd "}},
      // Without a space the character that does not fit starts the next line; none is lost.
      {"aaaaaaa", "aaa", {"aaa", "aaa", "a"}},
      {"aa aaaaaaa", "aaa", {"aa ", "aaa", "aaa", "a"}},
      // A character wider than a line keeps a line of its own.
      {"WW", "", {"W", "W"}},
      {"", "aaa", {}},
  };
  for (const Case& c : cases) {
    LineBuffer buffer;
    // An empty text succeeds as well and leaves no lines.
    EXPECT_TRUE(break_into_lines(c.text, font, width_of(c.widest), buffer)) << c.text;
    EXPECT_EQ(lines_of(buffer), c.lines) << c.text << " within '" << c.widest << "'";
  }
}

TEST_P(CompTextTest, AQuestionMarkAfterASpaceStaysWithItsWord) {
  // The text is edited in place, so it has to be an array. A bar takes the place of each space
  // directly before a question mark, two bars for two spaces, while the spaces after one stay. The
  // length doesn't change, so offsets into the text stay valid.
  char text[] = "Is it you ?  Or me  ??";
  keep_question_marks_with_their_words(text);
  EXPECT_STREQ(text, "Is it you|?  Or me||??");
  // The bar must be as wide as the space it replaces, or the marked text would break at other
  // places than the given one.
  EXPECT_EQ(width_of("you|?"), width_of("you ?"));

  LineBuffer buffer;
  // "Is it you" fills the line, so the question mark doesn't fit. With a space before it the line
  // would break there and leave the mark alone on the next one; the bar is no place to break, so
  // the whole word moves down.
  ASSERT_TRUE(break_into_lines("Is it you|?", font, width_of("Is it you"), buffer));
  EXPECT_EQ(lines_of(buffer), (std::vector<std::string>{"Is it ", "you|?"}));
}

TEST_P(CompTextTest, BreakingStopsAtFiftyLinesOrAFullLine) {
  std::string fifty_lines;
  for (int i = 0; i < 50; ++i) fifty_lines += "a\n";
  LineBuffer buffer;
  EXPECT_TRUE(break_into_lines(fifty_lines.c_str(), font, 1000, buffer));
  EXPECT_EQ(buffer.count, 50);
  // Fifty lines are the capacity, and a text that ends with the fiftieth is still complete. One
  // more character makes the result false, but the lines broken so far stay usable.
  EXPECT_FALSE(break_into_lines((fifty_lines + "b").c_str(), font, 1000, buffer));
  EXPECT_EQ(buffer.count, 50);
  EXPECT_STREQ(buffer.lines[49].data(), "a ");

  // Font 0 measures nothing, so only the buffer can end a line.
  const std::string long_line(600, 'x');
  // A line holds 499 characters besides its end. Reaching that limit stops the breaking
  // altogether: the other 101 characters don't go on to a second line.
  EXPECT_FALSE(break_into_lines(long_line.c_str(), 0, 10, buffer));
  ASSERT_EQ(buffer.count, 1);
  EXPECT_EQ(std::string(buffer.lines[0].data()), std::string(499, 'x'));
}

TEST_P(CompTextTest, ButtonsAreKeptOncePerTextAndRefusedWithClearReasons) {
  COMP_TEXT text("Press here.");
  EXPECT_EQ(text.add_button("here", 7, 70), 1);
  // Adding the same button again counts as success but stores nothing, so callers may repeat the
  // call without checking first.
  EXPECT_EQ(text.add_button("here", 7, 70), 1);
  ASSERT_EQ(text.buttons().size(), 1u);
  EXPECT_EQ(log_lines_ending("add_button() : new button has same text but diff id/info"), 0);

  // The phrase is the key of a button. The same text with another id or another info is refused,
  // because a press on that phrase could not tell which of the two is meant.
  EXPECT_EQ(text.add_button("here", 7, 71), 0);
  EXPECT_EQ(text.add_button("here", 8, 70), 0);
  EXPECT_EQ(log_lines_ending("add_button() : new button has same text but diff id/info"), 2);
  EXPECT_TRUE(shown_boxes().empty());  // only logged

  EXPECT_EQ(text.add_button(nullptr, 1, 1), 0);
  // 199 characters are the longest phrase taken, and 200 are refused rather than cut off.
  EXPECT_EQ(text.add_button(std::string(200, 'x').c_str(), 1, 1), 0);
  EXPECT_EQ(text.add_button(std::string(199, 'x').c_str(), 1, 1), 1);
  // A refused text leaves the one set before in place.
  EXPECT_EQ(text.set_text(nullptr), 0);
  EXPECT_STREQ(text.text(), "Press here.");
  EXPECT_EQ(shown_boxes(), (std::vector<std::string>{"Error: add_button() : the text is null",
                                                     "Error: add_button() : the text is too long",
                                                     "Error: set_text() : the text is null"}));
  // What is left is "here" and the phrase of 199 characters; none of the refused calls added an
  // entry.
  ASSERT_EQ(text.buttons().size(), 2u);
  EXPECT_EQ(text.buttons()[0].text, "here");
}

TEST_P(CompTextTest, EachLineBecomesATextGuioOnItsRowAndTheRowAdvances) {
  COMP_TEXT text("aaa aaa aaa");
  // x2 is the last pixel a line may use, hence the - 1. "aaa aa" just fits, so the second word
  // never does and the text takes three lines.
  const int x2 = 200 + width_of("aaa aa") - 1;
  for (const uint32_t alignment : {0u, uint32_t{comp_text_centred}}) {
    // Starting from an empty display keeps the guios of the first round out of what line_guios()
    // finds in the second.
    display().clear_display(1);
    const int16_t area = text_area();
    int row = 1;
    ASSERT_EQ(text.setup(area, 200, x2, row, font, colour_yellow, alignment, 0), 1);
    // `row` goes in as the first row and comes back as the last row used, not the next free one: 1
    // with three lines gives 3. A caller that puts more text below has to add one.
    EXPECT_EQ(row, 3);
    const auto lines = line_guios();
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const GUIO& line = *lines[i];
      EXPECT_EQ(line.row, 1 + i);
      EXPECT_EQ(line.area, area);
      EXPECT_EQ(line.font, font);
      EXPECT_EQ(line.text_colour, colour_yellow);
      EXPECT_EQ(line.style, 1u);
      EXPECT_EQ(line.text_format, 1u);
      const int width = width_of(line.text);
      // A centred line has half of the spare pixels on its left and a guio as wide as its text,
      // including the space it ends with. A line that isn't centred starts at x1, and its guio
      // runs on to x2.
      const int left = alignment ? (x2 - width - 200 + 1) / 2 + 200 : 200;
      EXPECT_EQ(line.wanted_x1, left) << line.text;
      EXPECT_EQ(line.wanted_x2, alignment ? left + width - 1 : x2) << line.text;
    }
    EXPECT_STREQ(lines[2]->text, "aaa");
  }

  display().clear_display(1);
  const int16_t area = text_area();
  int row = 1;
  ASSERT_EQ(text.setup(area, 200, x2, row, font, colour_yellow, comp_text_first_line_only, 0), 1);
  // One line was made, so the first row is also the last and `row` stays as it was.
  EXPECT_EQ(row, 1);
  EXPECT_EQ(line_guios().size(), 1u);

  // Without any text setup() reports failure.
  COMP_TEXT empty;
  EXPECT_EQ(empty.setup(area, 200, x2, row, font, colour_yellow, 0, 0), 0);
}

TEST_P(CompTextTest, APhraseIsCoveredWhereverItOccursAndOverEveryLineItWrapsOver) {
  const int16_t area = text_area();
  // "see the " / "very long " / "phrase and " / "the rest"
  COMP_TEXT text("see the very long phrase and the rest");
  text.add_button("the very long phrase", 5, 50);
  text.add_button("the", 6, 60);
  // "phrase and" exactly fills a line. Together with the break before "the rest" this spreads the
  // long phrase over three lines.
  const int x1 = 150, x2 = x1 + width_of("phrase and") - 1;
  int row = 0;
  ASSERT_EQ(text.setup(area, x1, x2, row, font, colour_black, 0, 0), 1);
  const auto lines = line_guios();
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_STREQ(lines[0]->text, "see the ");
  ASSERT_STREQ(lines[1]->text, "very long ");
  ASSERT_STREQ(lines[2]->text, "phrase and ");

  struct Rect {
    int x1, x2, row;
    int action, extra;
  };
  std::vector<Rect> covered;
  // The phrase guios come in the order the buttons were added, and for one button in the order its
  // phrase occurs in the text.
  for (const GUIO* guio : phrase_guios())
    covered.push_back({guio->wanted_x1, guio->wanted_x2, guio->row, guio->action, guio->user_data});
  // Where the phrase goes on to the next line its guio reaches x2, even if the words end sooner.
  // Where it ends within a line the guio ends at x1 plus the width of the text up to there. "the"
  // also gets a guio inside the longer phrase, so two buttons may overlap.
  const std::vector<Rect> expected = {
      // The tail of the first line, the whole second and the head of the third.
      {x1 + width_of("see "), x2, 0, 5, 50},
      {x1, x2, 1, 5, 50},
      {x1, x1 + width_of("phrase"), 2, 5, 50},
      // "the" twice.
      {x1 + width_of("see "), x1 + width_of("see the"), 0, 6, 60},
      {x1, x1 + width_of("the"), 3, 6, 60},
  };
  EXPECT_EQ(covered.size(), expected.size());
  // Comparing up to the shorter length shows which guios differ when the counts do, without
  // reading past either list.
  for (size_t i = 0; i < std::min(covered.size(), expected.size()); ++i) {
    EXPECT_EQ(covered[i].x1, expected[i].x1) << i;
    EXPECT_EQ(covered[i].x2, expected[i].x2) << i;
    EXPECT_EQ(covered[i].row, expected[i].row) << i;
    EXPECT_EQ(covered[i].action, expected[i].action) << i;
    EXPECT_EQ(covered[i].extra, expected[i].extra) << i;
  }
}

TEST_P(CompTextTest, APhraseWithASpaceBeforeItsQuestionMarkIsFoundInTheBrokenText) {
  const int16_t area = text_area();
  COMP_TEXT text("Do you mean it ? Yes");
  // The phrase is given with a plain space although setup() puts a bar into the text, so a match
  // depends on both being marked the same way.
  text.add_button("mean it ?", 3, 0);
  text.add_button("", 4, 0);  // would match everywhere: it matches nowhere
  int row = 0;
  ASSERT_EQ(text.setup(area, 150, 150 + width_of("Do you mean") - 1, row, font, 0, 0, 0), 1);
  EXPECT_STREQ(text.text(), "Do you mean it|? Yes");
  // Without this check the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(phrase_guios().empty());
  for (const GUIO* guio : phrase_guios()) EXPECT_EQ(guio->action, 3);
}

TEST_P(CompTextTest, TooManyLinesAndPhrasesPastThemAreShownAsErrors) {
  const int16_t area = text_area();
  std::string long_text;
  for (int i = 0; i < 50; ++i) long_text += "a\n";
  COMP_TEXT text((long_text + "bc bc").c_str());
  text.add_button("bc", 1, 0);
  text.add_button("a\nb", 2, 0);
  int row = 0;
  // Running out of lines is not a failure of setup(): the 50 lines that fit are shown, on rows 0
  // to 49, and the result is still 1.
  EXPECT_EQ(text.setup(area, 150, 600, row, font, 0, 0, 0), 1);
  EXPECT_EQ(row, 49);
  EXPECT_EQ(line_guios().size(), 50u);
  // Each button stops at its first occurrence that is not in the lines.
  EXPECT_EQ(shown_boxes(),
            (std::vector<std::string>{"Error: setup() : there are too many lines or characters",
                                      "Error: setup() : the start line was not found",
                                      "Error: setup() : the end line was not found"}));
  // The phrase that begins on the last line gets no guio either, not even over the letter that is
  // shown.
  EXPECT_TRUE(phrase_guios().empty());
}

TEST_P(CompTextTest, AShortTextIsCentredOnTheMiddleRowOfItsArea) {
  ASSERT_EQ(add_text_area(100, 100, 700, 300, 0x30, colour_grey, 5, font, colour_black, "Short."),
            1);
  ASSERT_EQ(display().areas_allocated, 1);
  const AREA& area = display().areas[0];
  EXPECT_EQ(area.rows, 5);
  EXPECT_EQ(area.columns, 1);
  EXPECT_EQ(area.owner, -1);
  const auto lines = line_guios();
  ASSERT_EQ(lines.size(), 1u);
  // 5 / 2 = 2 is the middle of the rows 0 to 4.
  EXPECT_EQ(lines[0]->row, 2);
  const int width = width_of("Short.");
  // The text is laid out between 105 and 695, 5 pixels inside the area on either side, and centred
  // there.
  EXPECT_EQ(lines[0]->wanted_x1, (695 - width - 105 + 1) / 2 + 105);
  EXPECT_EQ(lines[0]->wanted_x2, lines[0]->wanted_x1 + width - 1);

  // Without a text the area stays empty.
  EXPECT_EQ(add_text_area(100, 100, 700, 300, 0x30, colour_grey, 5, font, 0, nullptr), 1);
  EXPECT_EQ(display().areas_allocated, 2);
  EXPECT_EQ(display().guios_allocated, 1);
}

TEST_P(CompTextTest, ALongTextStartsAtTheTopAndLeavesRoomForAScrollBarWhenItNeedsMoreRows) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word ";
  // The same text is laid out twice: 30 rows are enough for its lines, 2 are not.
  for (const uint8_t rows : {uint8_t{30}, uint8_t{2}}) {
    display().clear_display(1);
    COMP_TEXT comp_text(text.c_str());
    ASSERT_EQ(add_comp_text_area(100, 100, 400, 300, 0x30, colour_grey, rows, font, 0, comp_text),
              1);
    const auto lines = line_guios();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0]->row, 0);
    for (const GUIO* line : lines) {
      EXPECT_EQ(line->wanted_x1, 105);
      // The 22 pixels are the room a scroll bar takes from the grid. They must be taken off before
      // the text is broken, or the ends of the lines would lie under the bar.
      EXPECT_EQ(line->wanted_x2, rows == 2 ? 395 - 22 : 395);
      // Only the space a line breaks after may reach past its right.
      std::string shown = line->text;
      shown.erase(shown.find_last_not_of(' ') + 1);
      // Both ends belong to the guio, hence the + 1.
      EXPECT_LE(width_of(shown.c_str()), line->wanted_x2 - 105 + 1);
    }
  }
}

TEST_P(CompTextTest, WithoutADisplayNothingIsMade) {
  // Takes away the display that the host hands out. The test's own display() can still be asked
  // whether anything was added to it.
  host_.player_display = nullptr;
  COMP_TEXT text("Hello");
  int row = 0;
  EXPECT_EQ(text.setup(0, 100, 200, row, font, 0, 0, 0), 0);
  EXPECT_EQ(add_text_area(100, 100, 700, 300, 0x30, colour_grey, 5, font, 0, "Hello"), 0);
  EXPECT_EQ(display().areas_allocated + display().guios_allocated, 0);
  // The calls report failure through their result alone, without an error box.
  EXPECT_TRUE(shown_boxes().empty());
}

TEST_P(CompTextTest, PressingAPhraseSelectsAGuioCarryingItsButton) {
  ASSERT_EQ(add_text_area(100, 100, 700, 300, 0x30, colour_grey, 5, font, colour_black,
                          "Choose one or two, or neither.", {{"one", 11, 111}, {"two", 22, 222}}),
            1);
  // The phrase guios are placed inside an area, so the screen is drawn before their final corners
  // are read and pressed.
  display().display_screen(-1, -1, -1, -1);
  const auto phrases = phrase_guios();
  ASSERT_EQ(phrases.size(), 2u);
  // The text shows through the phrase guio: the box has both its letters and the area's grey.
  const GUIO& two = *phrases[1];
  const size_t box = size_t(two.x2 - two.x1 + 1) * (two.y2 - two.y1 + 1);
  const size_t grey = points_in({two.x1, two.y1, two.x2, two.y2}, colour_grey).size();
  // More than half of the box is grey, so no fill covers the area. Less than the whole is grey, so
  // the letters weren't erased by the phrase guio on top of them.
  EXPECT_GT(grey, box / 2);
  EXPECT_LT(grey, box);

  press((two.x1 + two.x2) / 2, (two.y1 + two.y2) / 2);
  const int16_t selected = display().monitor();
  // The phrase guio must win over the line guio that lies at the same place, since it is the one
  // that carries the id and info of the button, as action and user_data.
  ASSERT_EQ(selected, two.index);
  EXPECT_EQ(display().guios[selected].action, 22);
  EXPECT_EQ(display().guios[selected].user_data, 222);
}

}  // namespace
