// Drawing the whole screen: the background picture by name, the order of what is drawn, the
// darkening that stays, and the part copied to the front.

#include "framework/graphics/draw.h"
#include "framework/graphics/effects.h"
#include "framework/graphics/graph.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

class DisplayScreenTest : public ScreensTest {
 protected:
  // A picture file of the whole screen in one colour.
  static void write_picture(const char* file_name, uint16_t colour) {
    // The picture is painted on the back surface and captured from there. This leaves the back
    // surface in that colour, so the tests paint over it before they check what was loaded.
    draw_rectangle(0, 0, 1279, 799, 0, colour);
    OwnedRegion picture(capture_region(0, 0, 1279, 799));
    ASSERT_EQ(save_region(picture.get(), file_name), 1);
  }
  uint16_t back_at(int x, int y) const { return back().pixel(x, y); }
  uint16_t front_at(int x, int y) const { return front().pixel(x, y); }
};
INSTANTIATE_SCREENS_TEST(DisplayScreenTest);

TEST_P(DisplayScreenTest, TheBackgroundIsLoadedByNameAndFallsBackToTheDefaultPicture) {
  write_picture("green.rgn", colour_green);
  write_picture("DEFAULT_PIC.RGN", colour_navy);
  // The default picture is looked for under this directory. The picture named by the host doesn't
  // depend on it: the next test loads green.rgn with BF_DATA set to "nowhere".
  environment_.set("BF_DATA", ".");
  // Covers the navy left by write_picture(), so the green below can come from the file alone.
  draw_rectangle(0, 0, 1279, 799, 0, colour_black);

  host_.background = "green.rgn";
  display().display_screen(-1, -1, -1, -1);
  EXPECT_TRUE(picture_is_all(colour_green));
  EXPECT_STREQ(display().background_name, "green.rgn");
  EXPECT_EQ(display().drawn, 1);

  host_.background = "missing.rgn";
  // The name is set but its file doesn't exist, so the navy default takes its place.
  display().display_screen(-1, -1, -1, -1);
  EXPECT_TRUE(picture_is_all(colour_navy));

  // Without its own picture a screen keeps what lies on the back surface.
  host_.background = "";
  draw_rectangle(0, 0, 1279, 799, 0, colour_orange);
  display().display_screen(-1, -1, -1, -1);
  // The call before took the orange from the back surface as the background. Painting black over
  // it shows that later calls draw from that kept copy and not from whatever lies there.
  draw_rectangle(0, 0, 1279, 799, 0, colour_black);
  display().display_screen(-1, -1, -1, -1);
  EXPECT_TRUE(picture_is_all(colour_orange));
  EXPECT_TRUE(shown_boxes().empty());
}

TEST_P(DisplayScreenTest, WhenNeitherPictureLoadsTheOldBackgroundStays) {
  write_picture("green.rgn", colour_green);
  environment_.set("BF_DATA", "nowhere");
  host_.background = "green.rgn";
  display().display_screen(-1, -1, -1, -1);
  host_.background = "missing.rgn";
  // With black on the back surface, green can only come from the background loaded earlier: a
  // failed load must not discard it.
  draw_rectangle(0, 0, 1279, 799, 0, colour_black);
  display().display_screen(-1, -1, -1, -1);
  EXPECT_TRUE(picture_is_all(colour_green));
}

TEST_P(DisplayScreenTest, OpenMenusLieOnTopOfAreasAndGuios) {
  // A button that lies where the menu opens, and an area under both.
  const int16_t title = add_button(100, 100, 200, 120, "Title");
  // The menu belongs to the title button and is added without a position or a grid of its own; it
  // gets its place when it is opened.
  const int16_t menu =
      display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0x30, colour_yellow, title);
  display().add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0x10, colour_red, colour_red, 0, 1,
                     colour_black, "Item", 0, 1, 0, menu);
  display().add_area(150, 80, 600, 400, 1, nullptr, 1, nullptr, 0x10, colour_cyan, -1);
  add_button(210, 100, 400, 130, "", -1, 0, 0, guio_clickable, 0x10);
  display().display_screen(-1, -1, -1, -1);
  // Grey here shows two things: guios are drawn after areas, and a menu that isn't open isn't
  // drawn.
  EXPECT_EQ(back_at(300, 125), colour_grey);  // the button on the area

  display().areas[menu].open_menu();
  display().display_screen(-1, -1, -1, -1);
  const AREA& opened = display().areas[menu];
  // The menu opens 3 pixels to the right of its title, whose right edge is at 200.
  EXPECT_EQ(opened.x1, 203);
  // The point lies within the menu's one item. Its red must cover the grey button and the cyan
  // area, although both were added after the menu.
  EXPECT_EQ(back_at(opened.x1 + 60, opened.y1 + 3), colour_red);
}

TEST_P(DisplayScreenTest, ADarkenedScreenIsDarkenedAgainOnEveryRedrawWhileTheManagerRuns) {
  // Redraws darken again while this is set; the end of the test clears it and gets the plain
  // picture back.
  host_.running = true;
  host_.background = "";
  draw_rectangle(0, 0, 1279, 799, 0, colour_light_grey);
  // Drawing once first makes the light grey the kept background, so later redraws start from the
  // undarkened colour.
  display().display_screen(-1, -1, -1, -1);
  display().darken_display_once();
  const uint16_t dark = back_at(10, 10);
  EXPECT_NE(dark, colour_light_grey);
  // Darkening reaches the front at once, without a call of display_screen().
  EXPECT_EQ(front_at(10, 10), dark);
  display().darken_display_once();  // once only
  EXPECT_EQ(back_at(10, 10), dark);

  display().display_screen(-1, -1, -1, -1);
  // The redraw starts from the plain background and darkens it one time, which gives the same
  // colour and not a darker one.
  EXPECT_EQ(back_at(10, 10), dark);
  host_.running = false;
  display().display_screen(-1, -1, -1, -1);
  EXPECT_EQ(back_at(10, 10), colour_light_grey);

  // The progress bar's hook reaches the current player's display.
  display().clear_display(1);
  darken_current_display_once();
  // clear_display() had reset the flag, so the 1 comes from the hook.
  EXPECT_EQ(display().darkened, 1);
}

TEST_P(DisplayScreenTest, ARectangleIsCopiedAloneButEverythingIsDrawn) {
  host_.background = "";
  display().display_screen(-1, -1, -1, -1);
  add_button(10, 10, 50, 50, "a", -1, 0, 0, guio_clickable, 0x10);
  add_button(500, 500, 550, 550, "b", -1, 0, 0, guio_clickable, 0x10);
  display().display_screen(0, 0, 100, 100);
  // The second button lies outside the rectangle and is drawn on the back surface all the same.
  // Only the copy to the front is limited, so the front doesn't show it yet.
  EXPECT_EQ(back_at(520, 520), colour_grey);
  EXPECT_EQ(front_at(20, 20), colour_grey);
  EXPECT_NE(front_at(520, 520), colour_grey);
  // One negative coordinate is enough to copy the whole screen, whatever the other three say.
  display().display_screen(-1, 0, 100, 100);
  EXPECT_EQ(front_at(520, 520), colour_grey);
}

TEST_P(DisplayScreenTest, ASkippedScreenDrawsNothingAndKeepsTheTypedCharacter) {
  display().skip_drawing = 1;
  add_button(10, 10, 50, 50, "a", -1, 0, 0, guio_clickable, 0x10);
  input_state.last_char = 'x';
  // The result is 1 although nothing is drawn, so it can't be used to tell whether the screen was
  // updated.
  EXPECT_EQ(display().display_screen(-1, -1, -1, -1), 1);
  EXPECT_EQ(input_state.last_char, 'x');
  EXPECT_EQ(display().drawn, 0);
  display().skip_drawing = 0;
  display().display_screen(-1, -1, -1, -1);
  // A real drawing uses up the typed character, which is why skipping has to leave it for later.
  EXPECT_EQ(input_state.last_char, 0);
  EXPECT_EQ(display().drawn, 1);
}

TEST_P(DisplayScreenTest, RepaintRedrawsTheLocalDisplayWithTheLocalPlayerCurrent) {
  // Another player is current when the repaint comes, and must be current again when it returns.
  host_.current_player = 1;
  add_button(10, 10, 50, 50, "a", -1, 0, 0, guio_clickable, 0x10);
  EXPECT_TRUE(redraw_local_display());
  EXPECT_EQ(front_at(20, 20), colour_grey);
  EXPECT_EQ(host_.current_player, 1);
  // With no display to draw the repaint reports false, so the caller knows that nothing was
  // painted.
  host_.player_display = nullptr;
  EXPECT_FALSE(redraw_local_display());
}

}  // namespace
