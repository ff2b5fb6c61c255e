// Where menus open, and opening and closing them.

#include "framework/graphics/draw.h"
#include "framework/graphics/fonts.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

// These tests build a title button, a menu area owned by it and at least one item, then check
// where the menu would open and what opening and closing do to the picture. Items are added before
// init_area(), and the position or open and close calls come after it. Placement is checked as
// plain coordinates, while opening and closing are judged by the `visible` field and by whether
// the navy background comes back.
class MenuTest : public ScreensTest {
 protected:
  // A menu of one short item under a title at the given place: 125 wide, one item high.
  int16_t menu_under(int x1, int y1, int x2, int y2, uint32_t flags, int16_t title_area = -1) {
    // The title's index is the last argument of add_area() and makes the area a menu. The menu is
    // returned initialised but still closed.
    const int16_t title = add_button(x1, y1, x2, y2, "Title", title_area);
    const int16_t menu = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, flags, 0, title);
    add_button(0, 0, 0, 0, "a", menu);
    display().areas[menu].init_area();
    return menu;
  }
  int item_height() const { return get_font_height(1) + 6; }
};
INSTANTIATE_SCREENS_TEST(MenuTest);

// A gap of 3 separates menu and title: 200 + 3 = 203 on the right, 500 - 125 - 3 = 372 on the
// left. Dropping down gives 120 + 3 = 123, with right edges aligned at 600 - 125 = 475 for the
// title at 500. Near the bottom a menu moves up to end at the title's y2, or opens above it when
// dropping down. Bottom alignment under a title ending at row 5 would give a negative y, which
// becomes 0.
TEST_P(MenuTest, MenusOpenBesideOrBelowTheirTitle) {
  const int w = 125, h = item_height();
  struct Case {
    int x1, y1, x2, y2;
    uint32_t flags;
    int x, y;
  };
  const Case cases[] = {
      {100, 100, 200, 120, 0, 203, 100},
      {500, 100, 600, 120, 0, 500 - w - 3, 100},
      {500, 100, 600, 120, area_menu_right, 603, 100},
      {100, 100, 200, 120, area_menu_left, 100 - w - 3, 100},
      {100, 590, 200, 610, 0, 203, 610 - h},
      {100, 590, 200, 610, area_menu_top_aligned, 203, 590},
      {100, 100, 200, 120, area_menu_bottom_aligned, 203, 120 - h},
      {100, 0, 200, 5, area_menu_bottom_aligned, 203, 0},
      {100, 100, 200, 120, area_drop_down, 100, 123},
      {500, 100, 600, 120, area_drop_down, 600 - w, 123},
      {100, 580, 200, 596, area_drop_down, 100, 580 - h - 3},
  };
  for (const Case& c : cases) {
    const int16_t menu = menu_under(c.x1, c.y1, c.x2, c.y2, c.flags);
    int x = -1, y = -1;
    display().areas[menu].get_menu_position(&x, &y);
    EXPECT_EQ(x, c.x) << c.x1 << "," << c.y1 << " flags " << c.flags;
    EXPECT_EQ(y, c.y) << c.x1 << "," << c.y1 << " flags " << c.flags;
  }
  EXPECT_TRUE(shown_boxes().empty());
}

// The submenu has no direction flag of its own. Under the parent opened to the left, its item lies
// where a menu without flags would otherwise open to the right, so the result can only come from
// the parent.
TEST_P(MenuTest, SubmenusCarryOnInTheDirectionOfTheirParent) {
  for (const bool parent_right : {true, false}) {
    display().clear_display(1);
    const int16_t parent_title = add_button(300, 100, 380, 120, "Title");
    const int16_t parent =
        display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr,
                           parent_right ? 0u : uint32_t{area_menu_left}, 0, parent_title);
    const int16_t item = add_button(0, 0, 0, 0, "Item", parent);
    const int16_t sub = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, 0, item);
    add_button(0, 0, 0, 0, "a", sub);
    display().areas[parent].init_area();
    display().areas[sub].init_area();
    display().areas[parent].open_menu();
    const GUIO& title = display().guios[item];
    int x = 0, y = 0;
    display().areas[sub].get_menu_position(&x, &y);
    EXPECT_EQ(x, parent_right ? title.x2 + 3 : title.x1 - 125 - 3);
    EXPECT_EQ(y, title.y1);
  }
}

TEST_P(MenuTest, ANonMenuHasNoMenuPosition) {
  const int16_t area = display().add_area(0, 0, 50, 50, 1, nullptr, 1, nullptr, 0, 0, -1);
  int x = 0, y = 0;
  display().areas[area].get_menu_position(&x, &y);
  EXPECT_EQ(shown_boxes(),
            std::vector<std::string>{"Error: get_menu_position() : area is not a menu area"});
}

TEST_P(MenuTest, OpeningShowsTheMenuAndClosingPutsBackWhatWasUnderIt) {
  draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  const int16_t menu = menu_under(100, 100, 200, 120, 0);
  AREA& m = display().areas[menu];
  m.colour = colour_green;
  // The fill makes the opened menu visible as green at the pixel next to its bottom right corner.
  m.flags |= box_fill;
  ASSERT_EQ(m.visible, 0);
  m.open_menu();
  EXPECT_EQ(m.visible, 1);
  EXPECT_EQ(m.x1, 203);
  EXPECT_EQ(video_->front()->pixel(m.x1 + 1, m.y2 - 1), colour_green);
  m.close_menu();
  EXPECT_EQ(m.visible, 0);
  // The title was never drawn, so the whole picture was navy before opening and has to be navy
  // again.
  EXPECT_TRUE(picture_is_all(colour_navy));
  EXPECT_EQ(video_->front()->pixel(m.x1 + 1, m.y2 - 1), colour_navy);
}

TEST_P(MenuTest, ClosingAMenuClosesItsOpenSubmenusFirst) {
  draw_rectangle(0, 0, 1279, 799, 0, colour_navy);
  const int16_t parent_title = add_button(100, 100, 200, 120, "Title", -1, 0, 0, 0, 0x10);
  const int16_t parent =
      display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, box_fill, 0, parent_title);
  const int16_t item = add_button(0, 0, 0, 0, "Item", parent);
  const int16_t sub = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, box_fill, 0, item);
  add_button(0, 0, 0, 0, "a", sub);
  display().areas[parent].init_area();
  display().areas[sub].init_area();
  display().areas[parent].open_menu();
  display().areas[sub].open_menu();
  // Only the parent is closed. A submenu left open would stay visible and keep its pixels, which
  // the navy check would catch.
  display().areas[parent].close_menu();
  EXPECT_EQ(display().areas[sub].visible, 0);
  EXPECT_TRUE(picture_is_all(colour_navy));
}

// Closing goes through the items to find open submenus. Here guio 0 is both the menu's owner and
// its item, so that path leads back to the menu being closed and must stop there instead of going
// round for ever.
TEST_P(MenuTest, AMenuReachableThroughItsOwnItemClosesOnce) {
  // The owner is named before it exists and then created inside the menu itself.
  const int16_t menu = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, 0, 0);
  add_button(0, 0, 0, 0, "loop", menu);
  display().areas[menu].init_area();
  display().areas[menu].open_menu();
  display().areas[menu].close_menu();
  EXPECT_EQ(display().areas[menu].visible, 0);
}

}  // namespace
