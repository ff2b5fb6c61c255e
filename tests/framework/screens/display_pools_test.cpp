// The display's pools, lists and the record of created areas.

#include "tests/framework/screens/screens_fixture.h"

namespace {

class DisplayPoolsTest : public ScreensTest {};
INSTANTIATE_SCREENS_TEST(DisplayPoolsTest);

// The log tests compare the end of a line, so whatever the log puts in front of the message
// doesn't matter.
constexpr const char* area_pool_full =
    "Unable to allocate area from pool, all pool entries are used";
constexpr const char* guio_pool_full =
    "Unable to allocate guio from pool, all pool entries are used";

TEST_P(DisplayPoolsTest, AllocationStopsOneShortOfEachPoolAndSaysSoOncePerClear) {
  // The second round shows that clear_display() gives back the slots and also lets the message be
  // logged again.
  for (int round = 0; round < 2; ++round) {
    display().clear_display(1);
    for (int i = 0; i < areas_allocatable; ++i)
      ASSERT_EQ(display().add_area(0, 0, 10, 10, 1, nullptr, 1, nullptr, 0, 0, -1), i);
    for (int i = 0; i < guios_allocatable; ++i) ASSERT_EQ(add_button(0, 0, 5, 5), i);
    // Several refused calls in a row add one line per pool to the log, not one per call, and leave
    // the counts as they were.
    for (int extra = 0; extra < 3; ++extra) {
      EXPECT_EQ(display().add_area(0, 0, 10, 10, 1, nullptr, 1, nullptr, 0, 0, -1), -1);
      EXPECT_EQ(add_button(0, 0, 5, 5), -1);
    }
    EXPECT_EQ(display().areas_allocated, areas_allocatable);
    EXPECT_EQ(display().guios_allocated, guios_allocatable);
    EXPECT_EQ(display().areas_listed, areas_allocatable);
    EXPECT_EQ(display().guios_listed, guios_allocatable);
    // The log isn't emptied between the rounds, so it has one line after the first and two after
    // the second.
    EXPECT_EQ(log_lines_ending(area_pool_full), round + 1);
    EXPECT_EQ(log_lines_ending(guio_pool_full), round + 1);
  }
  EXPECT_TRUE(shown_boxes().empty());
}

TEST_P(DisplayPoolsTest, ClearingStartsAnEmptyScreen) {
  const int16_t area = display().add_area(10, 10, 200, 200, 2, nullptr, 2, nullptr, 0, 0, -1);
  add_button(0, 0, 50, 20, "on screen");
  add_button(0, 0, 0, 0, "in area", area);
  // Each of these gets a value other than its cleared one, so that a member left out of
  // clear_display() shows up below.
  display().monitor_mode = monitor_drag_guio;
  display().menu_area = display().drag_area = display().dragged_guio = 3;
  display().focus_request = 1;
  display().hot_key = 'x';
  display().darkened = display().drawn = 1;
  display().drag = {1, 2, 3, 4, 5, 6};
  // Moves the buffer's position off 0, which makes the check on it below mean something.
  screen_buffer().put(int32_t{9});

  display().clear_display(1);

  const DISPLAY& d = display();
  EXPECT_EQ(d.monitor_mode, monitor_normal);
  EXPECT_EQ(d.areas_allocated + d.guios_allocated + d.areas_listed + d.guios_listed, 0);
  EXPECT_EQ(d.menu_area, -1);
  EXPECT_EQ(d.drag_area, -1);
  EXPECT_EQ(d.dragged_guio, -1);
  EXPECT_EQ(d.focus_request, -1);
  EXPECT_EQ(d.hot_key, 0);
  EXPECT_EQ(d.darkened + d.drawn, 0);
  EXPECT_EQ(d.drag.last_x + d.drag.x2, 0);
  EXPECT_EQ(screen_buffer().position(), 0u);
  // The creation log isn't empty after a clear: it holds the byte that opens it, and records of
  // areas follow that byte.
  EXPECT_EQ(creation_log_bytes(), std::vector<uint8_t>{2});
  // Slots are handed out from the start again.
  EXPECT_EQ(add_button(0, 0, 5, 5), 0);
}

TEST_P(DisplayPoolsTest, EveryAreaCreatedIsRecordedInTheCreationLog) {
  // The log then holds its opening byte alone, so the bytes below can be compared as a whole.
  display().clear_display(1);
  const uint8_t column_weights[] = {1, 2, 1};
  display().add_area(0x102, 3, 400, 500, 3, column_weights, 2, nullptr, 0x80010, 0xBEEF, 7);
  // Numbers of more than one byte go low byte first: 400 is 0x190 and becomes 0x90, 0x01. Given
  // weights are recorded as a 1, their length in two bytes and the weights; for a null pointer a
  // single 0 stands instead.
  const std::vector<uint8_t> expected = {
      2,                                               // start of the log
      0x02, 0x01, 3,    0,    0x90, 0x01, 0xF4, 0x01,  // corners
      3,    1,    3,    0,    1,    2,    1,           // columns, weights given, as a block
      2,    0,                                         // rows, no weights
      0x10, 0x00, 0x08, 0x00,                          // flags
      0xEF, 0xBE,                                      // colour
      7,    0};                                        // owner
  EXPECT_EQ(creation_log_bytes(), expected);
}

TEST_P(DisplayPoolsTest, AreaGuiosAreKeptInRowOrderWithArrivalOrderAmongEqualRows) {
  const int16_t area = display().add_area(0, 0, 300, 300, 1, nullptr, 10, nullptr, 0, 0, -1);
  const int rows[] = {4, 2, 4, 0, 2, 9};
  for (int row : rows) add_button(0, 0, 0, 0, "", area, row);
  const AREA& a = display().areas[area];
  ASSERT_EQ(a.guio_count, 6);
  const std::vector<int16_t> order(a.guios.begin(), a.guios.begin() + a.guio_count);
  // The guios are numbered 0 to 5 as they arrive. Row 0 belongs to guio 3, row 2 to guios 1 and 4,
  // row 4 to 0 and 2, and row 9 to 5. A new guio therefore goes behind those of its own row.
  EXPECT_EQ(order, (std::vector<int16_t>{3, 1, 4, 0, 2, 5}));
  EXPECT_EQ(a.first_row, 0);
  EXPECT_EQ(a.last_row, 9);
  // Guios in an area are reached through the area and don't appear in the screen's own list.
  EXPECT_EQ(display().guios_listed, 0);
}

TEST_P(DisplayPoolsTest, GuiosStayOutOfGridOnlyAreasAndUnknownAreasPutThemOnTheScreen) {
  const int16_t grid =
      display().add_area(0, 0, 300, 300, 3, nullptr, 3, nullptr, area_grid_only, 0, -1);
  add_button(0, 0, 10, 10, "", grid);
  EXPECT_EQ(display().areas[grid].guio_count, 0);

  // These are an index with no area allocated, a negative one other than -1 and one that is far
  // too large.
  for (int16_t unknown : {int16_t(5), int16_t(-7), int16_t(300)}) {
    const int16_t guio = add_button(0, 0, 10, 10, "", unknown);
    // -1 would mean that no guio was made, and the lines below use the result as an index.
    ASSERT_NE(guio, -1);
    EXPECT_EQ(display().guios[guio].area, -1);
    EXPECT_EQ(display().guio_list[display().guios_listed - 1], guio);
  }
}

TEST_P(DisplayPoolsTest, ListingAnAreaTwiceFillsTheListAndThenShowsAnError) {
  // A repeated index isn't filtered out, so listing area 0 over and over uses up the list.
  for (int i = 0; i < area_pool_size; ++i) display().add_area_to_screen(0);
  // -1 is ignored without a message even though the list is full; the next real index is what
  // brings the error.
  display().add_area_to_screen(-1);
  EXPECT_TRUE(shown_boxes().empty());
  display().add_area_to_screen(0);
  EXPECT_EQ(display().areas_listed, area_pool_size);
  EXPECT_EQ(shown_boxes(), std::vector<std::string>{"Error: Unable to add area to screen"});
}

}  // namespace
