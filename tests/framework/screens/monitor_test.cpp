// One input step of the display: presses, hot keys and remote clicks, menus, and dragging.

#include "framework/graphics/cursor.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

// Drives DISPLAY::monitor() one input step at a time and checks what it selects, lights, opens or
// drags. The tests write straight into the global input_state, call step(), and read the returned
// guio index, or -1 for no selection, along with the display's records, cursor and pixels. Guios
// and areas are added first, then show() runs, then the steps. The monitor mode, an open menu or a
// drag outline carries over from one step to the next, so the order of steps matters. Indices
// follow the order of creation from 0, so some tests write them as plain numbers.
class MonitorTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    host_.background = "";
  }

  static void point_at(int x, int y) {
    input_state.mouse_x = x;
    input_state.mouse_y = y;
  }
  // Sets the held state and the click flag together because steps use them separately: a guio
  // stays selected through left_button_down, while a waiting remote click needs left_clicked.
  // release() clears only the held state.
  static void press(int x, int y) {
    point_at(x, y);
    input_state.left_button_down = 1;
    input_state.left_clicked = 1;
  }
  static void release() { input_state.left_button_down = 0; }
  static void at_time(int milliseconds) { input_state.last_message_time = milliseconds; }

  int16_t step() { return display().monitor(); }
  void show() { display().display_screen(-1, -1, -1, -1); }

  // A title on the screen with a menu of the named items; the menu's index.
  int16_t menu_of(int16_t title, std::initializer_list<const char*> items) {
    // Zero corners and an empty grid are enough here, since a menu grows with the items added to
    // it. The title may itself be a menu item, which makes the new area a submenu.
    const int16_t menu =
        display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0x30, colour_grey, title);
    for (const char* item : items) add_button(0, 0, 0, 0, item, menu);
    return menu;
  }
  const GUIO& guio(int16_t index) { return display().guios[index]; }
  const AREA& area(int16_t index) { return display().areas[index]; }
  // The centre of a guio, for pressing it.
  std::pair<int, int> centre(int16_t index) {
    // Integer midpoint of the corners stored at the time of the call, so the menu tests ask for it
    // only once the menu is open.
    return {(guio(index).x1 + guio(index).x2) / 2, (guio(index).y1 + guio(index).y2) / 2};
  }
};
INSTANTIATE_SCREENS_TEST(MonitorTest);

TEST_P(MonitorTest, AHeldGuioIsSelectedOnEveryStepUntilItsButtonIsReleased) {
  const int16_t button = add_button(100, 100, 200, 130, "Go");
  show();
  struct Case {
    int x, y;
    bool selected;
  };
  // The hit test takes in all four edges.
  for (const Case c :
       {Case{100, 100, true}, Case{200, 130, true}, Case{201, 130, false}, Case{150, 99, false}}) {
    press(c.x, c.y);
    EXPECT_EQ(step(), c.selected ? button : -1) << c.x << "," << c.y;
    // No new input arrives between the two steps, so the second one shows that holding the button
    // goes on selecting the guio.
    EXPECT_EQ(step(), c.selected ? button : -1) << c.x << "," << c.y;
    EXPECT_EQ(guio(button).highlighted, c.selected ? 1 : 0);
    release();
    EXPECT_EQ(step(), -1);
    EXPECT_EQ(guio(button).highlighted, 0);
  }
}

TEST_P(MonitorTest, ARightButtonGuioAnswersOnlyToTheRightButton) {
  const int16_t button =
      add_button(100, 100, 200, 130, "Go", -1, 0, 0, guio_clickable | guio_right_button);
  show();
  press(150, 110);
  EXPECT_EQ(step(), -1);
  // The left button is still down from press(), so the right button is the only thing that changes
  // between the two steps.
  input_state.right_button_down = 1;
  EXPECT_EQ(step(), button);
}

TEST_P(MonitorTest, TheLastGuioUnderThePointerWins) {
  add_button(100, 100, 300, 300, "under");
  // The area has a single cell, so its guio fills it and covers 200,200 just as the first button
  // does. Being added later decides the selection.
  const int16_t list = display().add_area(50, 50, 400, 400, 1, nullptr, 1, nullptr, 0, 0, -1);
  const int16_t inside = add_button(0, 0, 0, 0, "in the area", list);
  show();
  press(200, 200);
  EXPECT_EQ(step(), inside);
}

TEST_P(MonitorTest, ThePointerBecomesAHandOverWhatActs) {
  add_button(100, 100, 200, 130, "acts");
  // This guio has the clickable flag but action 0, and the flag alone is not enough for the hand.
  display().add_guio(guio_clickable, 300, 100, 400, 130, 0, 0, 0x30, colour_grey, colour_red, 0, 1,
                     colour_black, "does nothing", 0, 0, 0, -1);
  show();
  point_at(150, 110);
  step();
  EXPECT_EQ(current_cursor_kind, cursor_pointing);
  point_at(350, 110);
  step();
  EXPECT_EQ(current_cursor_kind, cursor_normal);
}

TEST_P(MonitorTest, HotKeysAndRemoteClicksSelectTheirGuio) {
  add_button(100, 100, 200, 130, "Go");
  show();
  // The key works without the pointer: a typed character equal to hot_key selects hot_key_guio.
  display().hot_key = 'h';
  display().hot_key_guio = 0;
  input_state.last_char = 'h';
  EXPECT_EQ(step(), 0);
  // The character is used up by the step, otherwise one key press would select the guio again on
  // the next step.
  EXPECT_EQ(input_state.last_char, 0);

  // Only guio 0 exists, so getting 7 back shows that the remote number is returned as it was
  // stored.
  display().remote_left_click = 7;
  EXPECT_EQ(step(), -1);  // waits for a click to arrive
  input_state.left_clicked = 1;
  EXPECT_EQ(step(), 7);
  // Back to -1, the value for no waiting click, so the next local click is not answered with 7.
  EXPECT_EQ(display().remote_left_click, -1);
  EXPECT_EQ(input_state.left_clicked, 0);
  display().remote_right_click = 5;
  input_state.right_clicked = 1;
  EXPECT_EQ(step(), 5);
}

TEST_P(MonitorTest, AnUnknownModeIsShownAsAnError) {
  show();
  display().monitor_mode = 9;
  // The box is an error and not a fatal one, so the call still returns, with 0 instead of the -1
  // of a step without a selection.
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(shown_boxes(),
            std::vector<std::string>{"Error: DISPLAY::monitor() : unknown monitor mode"});
}

TEST_P(MonitorTest, PressingAMenuTitleOpensItsMenuAndSelectsTheTitleOnlyWhenItActs) {
  // The menu opens for both actions; only the returned index differs, -1 for action 0 and the
  // title for action 4.
  for (const int action : {0, 4}) {
    display().clear_display(1);
    const int16_t title =
        display().add_guio(guio_clickable, 100, 100, 200, 130, 0, 0, 0x30, colour_grey, colour_red,
                           0, 1, colour_black, "File", 0, action, 0, -1);
    const int16_t menu = menu_of(title, {"Open", "Save"});
    show();
    EXPECT_EQ(area(menu).visible, 0);
    press(150, 110);
    EXPECT_EQ(step(), action ? title : -1);
    EXPECT_EQ(area(menu).visible, 1);
    EXPECT_EQ(display().monitor_mode, monitor_menu);
    EXPECT_EQ(display().menu_area, menu);
    // The step clears the button itself. Left set, the same press would count in the next step as
    // one made in the open menu.
    EXPECT_EQ(input_state.left_button_down, 0);
  }
}

TEST_P(MonitorTest, InAnOpenMenuThePointerLightsItemsAndAPressSelectsOneAndClosesTheMenu) {
  const int16_t title = add_button(100, 100, 200, 130, "File");
  const int16_t menu = menu_of(title, {"Open", "Save"});
  // The title took index 0, so the items follow as 1 and 2.
  const int16_t open = 1, save = 2;
  show();
  press(150, 110);
  step();
  release();

  point_at(centre(open).first, centre(open).second);
  EXPECT_EQ(step(), -1);
  EXPECT_EQ(guio(open).highlighted, 1);
  point_at(centre(save).first, centre(save).second);
  step();
  EXPECT_EQ(guio(open).highlighted, 0);
  EXPECT_EQ(guio(save).highlighted, 1);
  // The area remembers the guio's index, here 2, and not its row in the menu, which would be 1.
  EXPECT_EQ(area(menu).highlighted, save);

  press(centre(save).first, centre(save).second);
  EXPECT_EQ(step(), save);
  EXPECT_EQ(area(menu).visible, 0);
  EXPECT_EQ(display().monitor_mode, monitor_normal);
  EXPECT_EQ(input_state.left_button_down, 0);

  // A press beside an open menu closes it and selects nothing.
  press(150, 110);
  step();
  // This point is outside both the title and the menu.
  press(900, 700);
  EXPECT_EQ(step(), -1);
  EXPECT_EQ(area(menu).visible, 0);
  EXPECT_EQ(display().monitor_mode, monitor_normal);
}

TEST_P(MonitorTest, ASubmenuOpensAndClosesOnlyAfterThePointerStaysAWhile) {
  const int16_t title = add_button(100, 100, 200, 130, "File");
  const int16_t menu = menu_of(title, {"Recent", "Quit"});
  const int16_t recent = 1, quit = 2;
  const int16_t submenu = menu_of(recent, {"one.rgn"});
  show();
  at_time(1000);
  press(150, 110);
  step();
  release();

  // The wait starts when the pointer reaches the item at 1100. At 1300, after 200 ms, the submenu
  // is still closed; at 1401, after 301 ms, it is open.
  point_at(centre(recent).first, centre(recent).second);
  at_time(1100);
  step();
  at_time(1300);
  step();
  EXPECT_EQ(area(submenu).visible, 0);
  at_time(1401);
  step();
  EXPECT_EQ(area(submenu).visible, 1);
  // Its title stays lit while the pointer is in the submenu.
  const int16_t one = 3;
  point_at(centre(one).first, centre(one).second);
  step();
  EXPECT_EQ(guio(one).highlighted, 1);
  EXPECT_EQ(guio(recent).highlighted, 1);

  point_at(centre(quit).first, centre(quit).second);
  // Leaving the submenu has the same kind of delay: the pointer is on the other item from 1500,
  // and the submenu is gone at 1801, 301 ms later.
  at_time(1500);
  step();
  EXPECT_EQ(area(submenu).visible, 1);
  at_time(1801);
  step();
  EXPECT_EQ(area(submenu).visible, 0);
  EXPECT_EQ(area(menu).visible, 1);

  // Closing the menu closes its open submenus too.
  point_at(centre(recent).first, centre(recent).second);
  // A step at the old time, 1801, lets the display notice the pointer on the item; the step at
  // 2200 then comes 399 ms later and opens the submenu.
  step();
  at_time(2200);
  step();
  ASSERT_EQ(area(submenu).visible, 1);
  press(900, 700);
  step();
  EXPECT_EQ(area(submenu).visible + area(menu).visible, 0);
}

TEST_P(MonitorTest, ADraggedGuioLeavesAnOutlineAndIsDroppedOnTheGuioUnderThePointer) {
  const int16_t dragged =
      display().add_guio(guio_clickable | guio_draggable, 100, 100, 199, 149, 0, 0, 0x30,
                         colour_grey, colour_red, 0, 1, colour_black, "Drag", 0, 1, 0, -1);
  const int16_t no_drops =
      add_button(600, 100, 700, 200, "no drops", -1, 0, 0, guio_clickable | guio_not_drop_target);
  const int16_t target = add_button(600, 100, 700, 200, "target");
  show();
  press(110, 110);
  // A press on a draggable guio starts the drag and selects nothing yet; its index is returned on
  // release.
  EXPECT_EQ(step(), -1);
  EXPECT_EQ(display().monitor_mode, monitor_drag_guio);
  step();
  EXPECT_EQ(back().pixel(100, 100), colour_red);  // the outline shows at once

  point_at(640, 150);
  EXPECT_EQ(step(), -1);
  // The press was 10 pixels right of and below the guio's corner, and the outline keeps that
  // offset: 640 - 10 = 630 and 150 - 10 = 140.
  EXPECT_EQ(display().drag.x1, 630);
  EXPECT_EQ(back().pixel(630, 140), colour_red);
  // The far corner keeps the guio's size, 630 + 99 and 140 + 49. Reading the front surface shows
  // that the outline was also copied to the screen.
  EXPECT_EQ(front().pixel(729, 189), colour_red);

  release();
  EXPECT_EQ(step(), dragged);
  EXPECT_EQ(display().monitor_mode, monitor_normal);
  EXPECT_EQ(guio(dragged).drop_target, target);
  EXPECT_NE(guio(dragged).drop_target, no_drops);
  // The drop fields hold the outline's last corners, for the caller to use once the index is
  // returned.
  EXPECT_EQ(guio(dragged).drop_x1, 630);
  EXPECT_EQ(guio(dragged).drop_y2, 189);
  EXPECT_NE(back().pixel(630, 140), colour_red);  // the outline is gone
}

TEST_P(MonitorTest, DraggingStopsAtTheLeftAndRightEdgesButNotAtTheBottom) {
  const int16_t dragged =
      display().add_guio(guio_clickable | guio_draggable, 100, 100, 199, 149, 0, 0, 0x10030,
                         colour_grey, colour_red, 0, 1, colour_black, "Drag", 0, 1, 0, -1);
  show();
  press(150, 120);
  step();
  struct Case {
    int x, y;
    int x1, x2, y1;
  };
  // The outline moves as far as the pointer since the last step, within the edges.
  for (const Case c : {Case{-400, 120, 0, 99, 100}, Case{2000, 120, 1180, 1279, 100},
                       Case{1600, 900, 780, 879, 880}, Case{1600, -500, 780, 879, 0}}) {
    // Moves are relative, so an overshoot is forgotten at an edge. From 2000 to 1600 the pointer
    // moves by -400, and x1 goes from 1180 to 780 although the pointer is still right of the
    // screen. Downwards, 100 + 780 gives 880, past the last row 799; upwards the outline stops at
    // 0.
    point_at(c.x, c.y);
    step();
    EXPECT_EQ(display().drag.x1, c.x1) << c.x << "," << c.y;
    EXPECT_EQ(display().drag.x2, c.x2) << c.x << "," << c.y;
    EXPECT_EQ(display().drag.y1, c.y1) << c.x << "," << c.y;
  }
  release();
  EXPECT_EQ(step(), dragged);
  // The pointer was released above the screen, where there is no guio to drop on.
  EXPECT_EQ(guio(dragged).drop_target, -1);
}

TEST_P(MonitorTest, ADottedOutlineHasGapsWhereASolidOneHasNone) {
  for (const uint32_t style : {0x30u, 0x10030u}) {
    display().clear_display(1);
    // Both colours are grey, so the red pixels counted below come from the outline and not from
    // the guio itself.
    display().add_guio(guio_clickable | guio_draggable, 100, 100, 199, 149, 0, 0, style,
                       colour_grey, colour_grey, 0, 1, colour_black, "", 0, 1, 0, -1);
    show();
    press(150, 120);
    step();
    // The pointer moves by 500,300, which puts the top edge of the outline on row 400 from 600 to
    // 699, the 100 pixels counted.
    point_at(650, 420);
    step();
    const size_t red = points_in({600, 400, 699, 400}, colour_red).size();
    if (style & guio_style_dotted_drag) {
      EXPECT_GT(red, 0u);
      EXPECT_LT(red, 100u);
    } else {
      EXPECT_EQ(red, 100u);
    }
    release();
    // The release takes effect only in a step; without it the next round would begin in the middle
    // of a drag.
    step();
  }
}

}  // namespace
