// What areas and guios make of the place, text and grid they are created with.

#include <string>

#include "framework/graphics/fonts.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

// Creates guios and areas and reads back the records the display stored for them, with no drawing
// and no input step. The values passed in are often out of order, off the screen, too long or too
// many, and the checks show what is kept of them. Menus depend on the order of calls: first the
// title guio, then the area that names it, then the items, each of which changes the size of the
// area.
class ObjectInitialisationTest : public ScreensTest {};
INSTANTIATE_SCREENS_TEST(ObjectInitialisationTest);

struct Corners {
  int x1, y1, x2, y2;
};

// Lets EXPECT_EQ compare all four corners at once. Corners has no printer, so googletest shows a
// failure as raw bytes, and the guio test adds the asked values to its message.
bool operator==(const Corners& a, const Corners& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

TEST_P(ObjectInitialisationTest, GuioCornersAreOrderedAndKeptOnTheScreen) {
  struct Case {
    Corners asked;
    uint32_t style;
    Corners stored;
  };
  // Style 0x400 keeps swapped corners as they were asked, and adding 0x4000 has them ordered
  // again. The largest corner that fits is 1279,799, so 5000,900 is cut to it while 1278,798
  // stays.
  const Case cases[] = {
      {{300, 50, 100, 20}, 0, {100, 20, 300, 50}},
      {{300, 50, 100, 20}, 0x400, {300, 50, 100, 20}},
      {{300, 50, 100, 20}, 0x4400, {100, 20, 300, 50}},
      {{-5, -9, 1278, 798}, 0, {0, 0, 1278, 798}},
      {{0, 0, 1279, 799}, 0, {0, 0, 1279, 799}},
      {{0, 0, 5000, 900}, 0, {0, 0, 1279, 799}},
  };
  for (const Case& c : cases) {
    const int16_t index = display().add_guio(0, c.asked.x1, c.asked.y1, c.asked.x2, c.asked.y2, 0,
                                             0, c.style, 0, 0, 0, 1, 0, "", 0, 0, 0, -1);
    const GUIO& g = display().guios[index];
    EXPECT_EQ((Corners{g.x1, g.y1, g.x2, g.y2}),
              (Corners{c.stored.x1, c.stored.y1, c.stored.x2, c.stored.y2}))
        << "asked " << c.asked.x1 << "," << c.asked.y1 << " style " << c.style;
    // The wanted corners start from the ordered and clipped values, not from the ones asked for.
    EXPECT_EQ(g.wanted_x1, g.x1);
    EXPECT_EQ(g.wanted_y2, g.y2);
  }
}

TEST_P(ObjectInitialisationTest, MenuItemsAreIndentedStackedAndEveryOtherOneShaded) {
  const int16_t title = add_button(100, 100, 200, 120, "File");
  // The corners and the four by four grid are ignored because a title is given: a menu starts
  // empty at 0,0 with one column and no rows.
  const int16_t menu = display().add_area(400, 400, 600, 600, 4, nullptr, 4, nullptr, 0, 7, title);
  const AREA& m = display().areas[menu];
  EXPECT_EQ((Corners{m.x1, m.y1, m.x2, m.y2}), (Corners{0, 0, 0, 0}));
  EXPECT_EQ(m.columns, 1);
  EXPECT_EQ(m.rows, 0);

  // Forty wide letters make the menu wider than its minimum of 125 pixels, so the width check
  // below measures the text.
  const std::string wide(40, 'W');
  const char* items[] = {"Open", "Save", wide.c_str()};
  const int step = get_font_height(1) + 6;
  for (int i = 0; i < 3; ++i) {
    // The grid place 17, 5 is ignored too; items go into column 0, in the next free row.
    const GUIO& item = display().guios[add_button(0, 0, 0, 0, items[i], menu, 17, 5)];
    EXPECT_EQ(std::string(item.text), std::string("     ") + items[i]);
    EXPECT_EQ(item.row, i);
    EXPECT_EQ(item.column, 0);
    // Of the three items only the middle one, row 1, is marked for shading.
    EXPECT_EQ(item.shade_pending, i % 2);
    EXPECT_EQ(m.rows, i + 1);
    // The menu starts at 0 and grows by one row height per item, so after the second item y2 is
    // twice the step.
    EXPECT_EQ(m.y2, step * (i + 1));
  }
  // Index 3 is the wide item, after the title and two short ones. Its stored text already has the
  // five spaces, so they count in the width, and 15 pixels are added.
  EXPECT_EQ(m.x2, get_text_width(1, display().guios[2 + 1].text) + 15);
  EXPECT_GT(m.x2, 125);
}

TEST_P(ObjectInitialisationTest, AShortMenuIsStill125PixelsWide) {
  const int16_t title = add_button(100, 100, 200, 120, "File");
  const int16_t menu = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, 7, title);
  add_button(0, 0, 0, 0, "a", menu);
  EXPECT_EQ(display().areas[menu].x2, 125);
}

TEST_P(ObjectInitialisationTest, TextsLongerThanTheRecordAreCut) {
  const std::string long_text(600, 'x');
  const int16_t title = add_button(0, 0, 10, 10, "t");
  const int16_t menu = display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, 0, title);
  const int16_t plain = add_button(0, 0, 10, 10, long_text.c_str());
  const int16_t item = add_button(0, 0, 0, 0, long_text.c_str(), menu);
  // The record keeps 255 characters of text. In a menu item the five spaces of the indent use up
  // part of that, which leaves 250 for the text itself.
  EXPECT_EQ(std::string(display().guios[plain].text), long_text.substr(0, 255));
  EXPECT_EQ(std::string(display().guios[item].text), "     " + long_text.substr(0, 250));
  // A null text is accepted and stored as an empty one.
  EXPECT_EQ(std::string(display().guios[add_button(0, 0, 1, 1, nullptr)].text), "");
}

TEST_P(ObjectInitialisationTest, EditBoxesStartEditingOnRequestAndKeepOnlyWritableBuffers) {
  char buffer[16] = "abc";
  const uint32_t starts = guio_edit_box | guio_start_editing;
  const int16_t editing =
      display().add_guio(starts, 0, 0, 100, 20, 0, 0, 0, 0, 0, 0, 1, 0, buffer, 15, 0, 0, -1);
  const int16_t idle = display().add_guio(guio_edit_box, 0, 0, 100, 20, 0, 0, 0, 0, 0, 0, 1, 0,
                                          buffer, 15, 0, 0, -1);
  const int16_t fixed =
      display().add_guio(starts, 0, 0, 100, 20, 0, 0, 0, 0, 0, 0, 1, 0, "literal", 15, 0, 0, -1);
  const int16_t label = display().add_guio(guio_start_editing, 0, 0, 100, 20, 0, 0, 0, 0, 0, 0, 1,
                                           0, buffer, 15, 0, 0, -1);
  // Editing starts with the cursor behind the last character: 3 for "abc", and 7 for the literal
  // below. A cursor of -1 means that the box is not being edited.
  EXPECT_EQ(display().guios[editing].cursor, 3);
  EXPECT_EQ(display().guios[editing].user_buffer, buffer);
  EXPECT_EQ(display().guios[idle].cursor, -1);
  EXPECT_EQ(display().guios[fixed].cursor, 7);
  // The literal can still be edited in the record, but no pointer to it is kept, since writing to
  // a string literal is undefined.
  EXPECT_EQ(display().guios[fixed].user_buffer, nullptr);
  // The request to start editing has no effect without the edit box flag, and the buffer is not
  // kept either.
  EXPECT_EQ(display().guios[label].cursor, -1);
  EXPECT_EQ(display().guios[label].user_buffer, nullptr);
}

TEST_P(ObjectInitialisationTest, AreaCornersAreOrderedAndClippedToThePicture) {
  struct Case {
    Corners asked, stored;
  };
  const Case cases[] = {
      {{200, 300, 100, 50}, {100, 50, 200, 300}},
      {{-10, -20, 2000, 900}, {0, 0, 1279, 799}},
      {{1279, 799, 1279, 799}, {1279, 799, 1279, 799}},
  };
  for (const Case& c : cases) {
    const int16_t index = display().add_area(c.asked.x1, c.asked.y1, c.asked.x2, c.asked.y2, 1,
                                             nullptr, 1, nullptr, 0, 0, -1);
    const AREA& a = display().areas[index];
    EXPECT_EQ((Corners{a.x1, a.y1, a.x2, a.y2}), c.stored);
    // An area without a title is visible from the start, while a menu stays hidden until its title
    // is pressed.
    EXPECT_EQ(a.visible, 1);
    EXPECT_EQ(a.top_guio, -1);
    EXPECT_EQ(a.start_line, -1);
  }
}

TEST_P(ObjectInitialisationTest, GivenWeightsAreTakenUnlessTheGridIsFull) {
  uint8_t weights[256];  // as many as the largest count names
  // The weights start at 2, so a 1 read back below can only be the default. The last of 29 is 28 +
  // 2 = 30.
  for (int i = 0; i < 256; ++i) weights[i] = uint8_t(i + 2);
  struct Case {
    uint8_t count;
    bool given;
    uint8_t first_weight, last_weight;
  };
  const Case cases[] = {
      {1, true, 2, 2}, {29, true, 2, 30}, {30, true, 1, 1}, {5, false, 1, 1}, {200, true, 1, 1}};
  for (const Case& c : cases) {
    const int16_t index = display().add_area(0, 0, 500, 500, c.count, c.given ? weights : nullptr,
                                             c.count, c.given ? weights : nullptr, 0, 0, -1);
    const AREA& a = display().areas[index];
    // A count of 200 is cut to grid_limit, which keeps the index inside the stored weights.
    const int last = std::min<int>(c.count, grid_limit) - 1;
    EXPECT_EQ(a.column_weights[0], c.first_weight) << int(c.count);
    EXPECT_EQ(a.column_weights[last], c.last_weight) << int(c.count);
    EXPECT_EQ(a.row_weights[last], c.last_weight) << int(c.count);
  }
}

}  // namespace
