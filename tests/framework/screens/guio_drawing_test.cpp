// How a guio looks, lights up, changes its text and shares its picture.

#include <climits>
#include <string>

#include "framework/graphics/draw.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/region.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

// These tests draw guios over a navy picture and then read single pixels, or the set of pixels
// that differ from the box colour, to find out what was drawn. Most checks read the back buffer;
// the front one is read where a call must bring its change to the screen by itself. The picture
// tests further down write small region files of one colour and follow the use count of the shared
// cache as guios are drawn and released.
class GuioDrawingTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  }

  GUIO& guio(int16_t index) { return display().guios[index]; }

  // A filled box at (100, 100, 199, 129) with the given flags and style, black text.
  int16_t box(uint32_t flags, uint32_t style = 0x10, const char* text = "",
              uint16_t colour = colour_grey) {
    // Grey at rest and green when highlighted, so one pixel tells the two states apart. The final
    // -1 puts the box in no area.
    return display().add_guio(flags, 100, 100, 199, 129, 0, 0, style, colour, colour_green, 0, 1,
                              colour_yellow, text, 0, 0, 0, -1);
  }

  // The pixels of the rectangle that are not `background`: the text, drawn with soft edges.
  std::vector<std::pair<int, int>> ink(const ScreenRect& rect, uint16_t background) const {
    // Both edges of the rectangle are included. Points are gathered row by row, so two results are
    // equal exactly when the same pixels are inked, and whole drawings can be compared with ==.
    std::vector<std::pair<int, int>> points;
    for (int y = rect.y1; y <= rect.y2; ++y)
      for (int x = rect.x1; x <= rect.x2; ++x)
        if (back().pixel(x, y) != background) points.emplace_back(x, y);
    return points;
  }

  // The top-left corner of the text in the rectangle, or INT_MAX when there is none.
  std::pair<int, int> text_corner(const ScreenRect& rect, uint16_t background) const {
    // The two minima are taken separately, so the corner is that of the text's bounding box and
    // need not be an inked pixel itself.
    int left = INT_MAX, top = INT_MAX;
    for (auto [x, y] : ink(rect, background)) {
      left = std::min(left, x);
      top = std::min(top, y);
    }
    return {left, top};
  }
};
INSTANTIATE_SCREENS_TEST(GuioDrawingTest);

// Each case checks a pixel the mark sets and a nearby one it leaves, which fixes the shape as well
// as the place. For the right marker, x = 195 is 199 - 4, and y = 114 is the middle of rows 100 to
// 129.
TEST_P(GuioDrawingTest, MarksStandWhereTheirFlagsPutThem) {
  struct Case {
    uint32_t flags;
    int x, y;              // a pixel the mark sets
    int clear_x, clear_y;  // a pixel of its box that it leaves
    int colour;            // 0 black, 1 orange, 2 red
  };
  // Marks are centred on the box's 30 rows; right-hand ones end 4 pixels inside x2 = 199.
  const Case cases[] = {
      {guio_tick, 110, 111, 104, 111, 0},         {guio_tick, 104, 113, 105, 112, 0},
      {guio_right_marker, 190, 109, 191, 109, 1}, {guio_right_marker, 195, 114, 194, 114, 1},
      {guio_up_marker, 192, 110, 191, 110, 1},    {guio_down_marker, 192, 119, 191, 119, 2},
  };
  for (const Case& c : cases) {
    // Every case starts from an empty display and a fresh background, so no mark of the case
    // before can satisfy the check.
    display().clear_display(1);
    draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
    guio(box(c.flags)).draw(0);
    const uint16_t colour = c.colour == 0   ? colour_black
                            : c.colour == 1 ? colour_orange
                                            : colour_red;
    EXPECT_EQ(back().pixel(c.x, c.y), colour) << "flags " << c.flags;
    EXPECT_EQ(back().pixel(c.clear_x, c.clear_y), colour_grey) << "flags " << c.flags;
  }
}

// The arrow follows the side on which the menu will open, so each case needs a title with a real
// menu attached. A title at x 100 points right, one at 500 points left, and area_drop_down turns
// the first one's arrow downwards.
TEST_P(GuioDrawingTest, SubmenuArrowsPointWhereTheMenuOpens) {
  struct Case {
    int title_x1;
    uint32_t menu_flags;
    int x, y;  // the arrow's widest row or column
  };
  const Case cases[] = {
      // Opening right: the right arrow's widest row 4 pixels inside the right edge.
      {100, 0, 192, 114},
      // Opening left (title right of 400): the left arrow 4 pixels inside the left edge.
      {500, 0, 507, 111},
      // Dropping down: the down arrow's top row.
      {100, area_drop_down, 189, 113},
  };
  for (const Case& c : cases) {
    display().clear_display(1);
    draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
    const int16_t title =
        display().add_guio(0, c.title_x1, 100, c.title_x1 + 99, 129, 0, 0, 0x10, colour_grey,
                           colour_grey, 0, 1, colour_yellow, "T", 0, 0, 0, -1);
    const int16_t menu =
        display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, c.menu_flags, 0, title);
    add_button(0, 0, 0, 0, "item", menu);
    display().areas[menu].init_area();
    guio(title).draw(0);
    EXPECT_EQ(back().pixel(c.x, c.y), colour_black) << c.title_x1 << " " << c.menu_flags;
    // Redrawing with the flag set must also wipe the arrow drawn before: the same pixel goes from
    // black back to the grey of the box.
    guio(title).flags |= guio_no_submenu_arrow;
    guio(title).draw(1);
    EXPECT_EQ(back().pixel(c.x, c.y), colour_grey) << c.title_x1 << " " << c.menu_flags;
  }
}

// The pixel (110, 111) is one that the tick sets in black on a grey box. On a black box that would
// not show, so the mark changes colour.
TEST_P(GuioDrawingTest, MarksOnABlackBoxAreLightGrey) {
  guio(box(guio_tick, 0x10, "", colour_black)).draw(0);
  EXPECT_EQ(back().pixel(110, 111), colour_light_grey);
}

// The pressed look moves the text 2 pixels right and 2 down. Style 0x30 does so only while
// highlighted, guio_no_pressed_look prevents it, and guio_style_pressed does it without any
// highlight.
TEST_P(GuioDrawingTest, AHighlightedPressingButtonMovesItsTextUnlessAskedNotTo) {
  struct Case {
    uint32_t flags;
    uint32_t style;
    int highlighted;
    int shift;
  };
  const Case cases[] = {{0, 0x30, 0, 0},
                        {0, 0x30, 1, 2},
                        {guio_no_pressed_look, 0x30, 1, 0},
                        {0, 0x10 | guio_style_pressed, 0, 2}};
  // Inside the bevel; the highlight colour is the colour, so only the text differs.
  const ScreenRect inside{102, 102, 197, 127};
  const int16_t reference = box(0, 0x10, "I");
  guio(reference).draw(0);
  const auto plain = text_corner(inside, colour_grey);
  // Without this check, a letter that was never drawn would give INT_MAX on both sides, and the
  // cases expecting a shift of 0 would pass on the difference.
  ASSERT_NE(plain.first, INT_MAX);
  for (const Case& c : cases) {
    draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
    const int16_t index = box(c.flags, c.style, "I");
    // With the green highlight of box(), the whole inside would differ from grey and count as ink.
    guio(index).highlight_colour = colour_grey;
    guio(index).highlighted = c.highlighted;
    guio(index).draw(0);
    const auto drawn = text_corner(inside, colour_grey);
    EXPECT_EQ(drawn.first - plain.first, c.shift) << c.flags << " " << c.style;
    EXPECT_EQ(drawn.second - plain.second, c.shift) << c.flags << " " << c.style;
  }
}

// Items are shaded by their place in the menu: the first keeps its grey and the second gets shade
// 110. The pixel read is just inside the bottom right corner, away from the text.
TEST_P(GuioDrawingTest, TheSecondMenuItemIsDrawnInALighterShade) {
  const int16_t title = add_button(100, 100, 200, 120, "File");
  const int16_t menu = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, 0, title);
  for (const char* text : {"One", "Two"})
    display().add_guio(0, 0, 0, 0, 0, 0, 0, 0x10, colour_grey, colour_grey, 0, 1, colour_yellow,
                       text, 0, 0, 0, menu);
  AREA& m = display().areas[menu];
  m.init_area();
  m.open_menu();
  const GUIO& second = guio(m.guios[1]);
  EXPECT_EQ(back().pixel(second.x2 - 1, second.y2 - 1), shade_colour(colour_grey, 110));
  const GUIO& first = guio(m.guios[0]);
  EXPECT_EQ(back().pixel(first.x2 - 1, first.y2 - 1), colour_grey);
  // Shaded once, not again at every drawing.
  m.draw_area(1);
  // The shade is stored in the guio's colour, so shading at each drawing would build up and give a
  // shade of a shade.
  EXPECT_EQ(second.colour, shade_colour(colour_grey, 110));
}

// The character \001 separates the two texts. Comparing with the ink of a plain "Left" shows that
// neither the separator nor "Right" leaves a trace.
TEST_P(GuioDrawingTest, AlternatingGuiosShowOnlyTheirFirstText) {
  const int16_t alone = box(0, 0x10, "Left");
  guio(alone).draw(0);
  const auto expected = ink({100, 100, 199, 129}, colour_grey);
  // Two empty drawings would also be equal, so the reference must contain some ink.
  ASSERT_FALSE(expected.empty());
  draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  const int16_t alternating = box(guio_alternating_text, 0x10, "Left\001Right");
  guio(alternating).draw(0);
  EXPECT_EQ(ink({100, 100, 199, 129}, colour_grey), expected);
}

// Highlighting reaches three places: change_time takes the time of the last message, the area's
// `highlighted` holds the guio's index or -1, and the front buffer changes without a separate copy
// from the test.
TEST_P(GuioDrawingTest, HighlightingRedrawsWhenTheStyleAsksAndKeepsTheAreaInformed) {
  const int16_t area = display().add_area(0, 0, 400, 400, 1, nullptr, 1, nullptr, 0, 0, -1);
  const int16_t index = display().add_guio(0, 100, 100, 199, 129, 0, 0, 0x30, colour_grey,
                                           colour_green, 0, 1, colour_yellow, "", 0, 0, 0, area);
  GUIO& g = guio(index);
  g.draw(0);
  input_state.last_message_time = 4321;
  g.set_highlight(1);
  EXPECT_EQ(g.change_time, 4321);
  EXPECT_EQ(display().areas[area].highlighted, index);
  EXPECT_EQ(video_->front()->pixel(150, 115), colour_green);
  g.set_highlight(0);
  EXPECT_EQ(display().areas[area].highlighted, -1);
  EXPECT_EQ(video_->front()->pixel(150, 115), colour_grey);

  // A box that looks the same either way is not redrawn: a text changed behind its back stays
  // unseen.
  for (const uint32_t style : {0x2u, 0x30u}) {
    // The colour and the highlight colour are both grey and the pressed look is off, so a
    // highlight has nothing to show, even with style 0x30.
    const int16_t quiet =
        display().add_guio(guio_no_pressed_look, 300, 100, 399, 129, 0, 0, style, colour_grey,
                           colour_grey, 0, 1, colour_yellow, "", 0, 0, 0, -1);
    guio(quiet).draw(0);
    const auto before = ink({302, 102, 397, 127}, colour_grey);
    // Writing the text directly bypasses set_guio_text() and its redraw. If set_highlight() did
    // redraw, the new letters would appear and change the ink.
    copy_guio_text(guio(quiet).text, "WWW");
    guio(quiet).set_highlight(1);
    EXPECT_EQ(ink({302, 102, 397, 127}, colour_grey), before) << style;
  }
}

// The guio keeps at most 255 of the 400 characters, and the edit buffer takes the 5 it was given
// room for. A null text is refused with an error box and leaves the old text in place.
TEST_P(GuioDrawingTest, SetTextCutsLongTextsAndFillsTheEditBuffersRoomOnly) {
  // Six bytes: the room of 5 passed to add_guio() counts characters, and the last byte is for the
  // terminator.
  char buffer[6] = "abc";
  const int16_t edit = display().add_guio(guio_edit_box, 100, 100, 199, 129, 0, 0, 0x10, 0, 0, 0, 1,
                                          0, buffer, 5, 0, 0, -1);
  const std::string long_text(400, 'z');
  guio(edit).set_guio_text(long_text.c_str(), 0);
  EXPECT_EQ(std::string(guio(edit).text), long_text.substr(0, 255));
  EXPECT_EQ(std::string(buffer), "zzzzz");
  guio(edit).set_guio_text("hi", 0);
  EXPECT_EQ(std::string(buffer), "hi");

  guio(edit).set_guio_text(nullptr, 0);
  EXPECT_EQ(std::string(guio(edit).text), "hi");
  EXPECT_EQ(shown_boxes(),
            std::vector<std::string>{"Error: set_guio_text() : text passed is null"});
}

TEST_P(GuioDrawingTest, SetTextRedrawsOnlyOnceTheScreenIsShown) {
  const int16_t label = box(0, 0x10, "");
  guio(label).draw(0);
  // Both buffers start out alike, so the comparison at the end tells whether the second call also
  // updated the front.
  blit_to_front(0, 0, 1279, 799);
  guio(label).set_guio_text("WWW", 1);
  EXPECT_TRUE(ink({100, 100, 199, 129}, colour_grey).empty());
  display().drawn = 1;
  // The text is the same as before, yet it must be drawn now: the first call stored it while
  // `drawn` was still 0 and left the picture alone.
  guio(label).set_guio_text("WWW", 1);
  EXPECT_FALSE(ink({100, 100, 199, 129}, colour_grey).empty());
  EXPECT_EQ(video_->front()->pixel(150, 115), back().pixel(150, 115));
}

// The cache holds one picture with a count of the guios using it. A guio that wants another file
// while it is in use loads a copy of its own.
class PictureCacheTest : public GuioDrawingTest {
 protected:
  // A region file of one colour, 20 x 10.
  void write_picture(const char* name, uint16_t colour) {
    // The back buffer serves as the canvas: the colour is painted in its corner, captured and
    // saved. The navy painted afterwards removes it, so the colour can return only by way of the
    // file.
    draw_rectangle(0, 0, 19, 9, 0, colour);
    REGION* region = capture_region(0, 0, 19, 9);
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(save_region(region, name), 1);
    free_region(region);
    draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  }

  // For a picture guio the text is the file name. The box is exactly 20 by 10, so with x = 400 the
  // point (405, 305) lies inside it.
  int16_t picture(const char* name, int x = 300) {
    return display().add_guio(guio_picture, x, 300, x + 19, 309, 0, 0, 0, 0, 0, 0, 1, 0, name, 0, 0,
                              0, -1);
  }
};
INSTANTIATE_SCREENS_TEST(PictureCacheTest);

// Equal pointers show that the file was loaded once for both guios. Releasing one takes the count
// from 2 to 1 and must not free the region the other still draws.
TEST_P(PictureCacheTest, GuiosNamingOneFileShareOnePicture) {
  write_picture("a.rgn", colour_green);
  const int16_t first = picture("a.rgn", 300);
  const int16_t second = picture("a.rgn", 400);
  guio(first).draw(0);
  guio(second).draw(0);
  EXPECT_EQ(picture_cache().use_count, 2);
  EXPECT_EQ(guio(first).picture.get(), guio(second).picture.get());
  EXPECT_EQ(back().pixel(405, 305), colour_green);

  guio(first).release();
  EXPECT_EQ(picture_cache().use_count, 1);
  draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  guio(second).draw(1);
  EXPECT_EQ(back().pixel(405, 305), colour_green);
}

// Two copies of a.rgn exist at once, one owned and one shared, so the file name cannot tell them
// apart. The order of drawing and releasing is what brings this about.
TEST_P(PictureCacheTest, APictureOfItsOwnIsNeverMistakenForTheSharedOne) {
  write_picture("a.rgn", colour_green);
  write_picture("b.rgn", colour_red);
  const int16_t b_first = picture("b.rgn", 300);
  guio(b_first).draw(0);  // b.rgn is cached
  const int16_t a_own = picture("a.rgn", 400);
  guio(a_own).draw(0);  // the cache is in use: a.rgn is loaded for this guio alone
  EXPECT_FALSE(guio(a_own).picture.is_shared());
  guio(b_first).release();
  const int16_t a_shared = picture("a.rgn", 500);
  guio(a_shared).draw(0);  // the unused cache now takes a.rgn
  ASSERT_TRUE(guio(a_shared).picture.is_shared());

  // Letting go of the own copy, which has the cached name, leaves the shared one counted.
  guio(a_own).release();
  // A release that went by name would bring the count to 0 here. Drawing b.rgn next could then
  // take over the cache while a_shared still uses it.
  EXPECT_EQ(picture_cache().use_count, 1);
  const int16_t c = picture("b.rgn", 600);
  guio(c).draw(0);
  EXPECT_TRUE(guio(a_shared).picture.get() != nullptr);
  draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  guio(a_shared).draw(1);
  EXPECT_EQ(back().pixel(505, 305), colour_green);
}

// A file that cannot be loaded leaves the picture null, and drawing goes on: the box is still
// filled and the tick still stands at its usual pixel.
TEST_P(PictureCacheTest, AMissingPictureLeavesTheBoxAndMarks) {
  const int16_t missing =
      display().add_guio(guio_picture | guio_tick, 100, 100, 199, 129, 0, 0, 0x10, colour_grey, 0,
                         0, 1, 0, "none.rgn", 0, 0, 0, -1);
  guio(missing).draw(0);
  EXPECT_EQ(guio(missing).picture.get(), nullptr);
  EXPECT_EQ(back().pixel(150, 102), colour_grey);
  EXPECT_EQ(back().pixel(110, 111), colour_black);
}

// The guio is never released by the test, so destroying the display has to give up its use and
// then free the region, or the cache would carry over into the next test.
TEST_P(PictureCacheTest, TheDisplayFreesAnUnusedCacheWhenItGoes) {
  write_picture("a.rgn", colour_green);
  guio(picture("a.rgn")).draw(0);
  display_.reset();
  EXPECT_EQ(picture_cache().use_count, 0);
  EXPECT_EQ(picture_cache().region, nullptr);
}

}  // namespace
