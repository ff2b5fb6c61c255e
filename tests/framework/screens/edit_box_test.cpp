// Editing a text in an edit box: starting and ending, the keys, the characters a box takes, and
// the focus that Tab and Return pass on.

#include <cstring>

#include "framework/graphics/fonts.h"
#include "framework/platform/messages.h"
#include "tests/framework/screens/screens_fixture.h"

namespace {

namespace vk = platform::vk;

// One keystroke as the edit box sees it. Keys that move or delete come as a code, and text to
// insert comes as a character.
struct Key {
  int code;  // virtual key, or 0
  char c;    // character, or 0
};

class EditBoxTest : public ScreensTest {
 protected:
  // The fixture's own set-up runs first, since it prepares the host. The empty background name
  // spares these tests a picture file.
  void SetUp() override {
    ScreensTest::SetUp();
    host_.background = "";
  }

  // An edit box 300 wide at height y that edits `buffer`.
  int16_t add_box(int y, char* buffer, int max_length, uint32_t flags = 0, int width = 300) {
    // Edits are written through to `buffer` itself, so it has to outlive the editing and hold the
    // maximum length and the end of the text.
    return display().add_guio(guio_edit_box | flags, 100, y, 100 + width, y + 30, 0, 0, 0x30,
                              colour_grey, colour_grey, 0, 1, colour_black, buffer, max_length, 0,
                              0, -1);
  }
  static void press_inside(const GUIO& box) {
    input_state.mouse_x = box.x1 + 5;
    input_state.mouse_y = box.y1 + 5;
    // The button is held but not marked as clicked; for an edit box that is enough to start or end
    // the editing.
    input_state.left_button_down = 1;
  }
  static void press_outside() {
    // The boxes of these tests end at x = 400 at the latest, so this point is outside of them.
    input_state.mouse_x = 1000;
    input_state.mouse_y = 700;
    input_state.left_button_down = 1;
  }
  // Starts editing by a press inside the box.
  void start_editing(int16_t index) {
    press_inside(guio(index));
    EXPECT_EQ(display().update_editbox(index), 0);
    // The button is let go again, or the next update would take it for another press. A cursor of
    // 0 or more means that the box is being edited, and -1 that it is not.
    input_state.left_button_down = 0;
    ASSERT_GE(guio(index).cursor, 0);
  }
  int type(int16_t index, Key key) {
    // Both fields are written each time, so nothing of the previous keystroke is left over.
    input_state.last_key = key.code;
    input_state.last_char = key.c;
    return display().update_editbox(index);
  }
  GUIO& guio(int16_t index) { return display().guios[index]; }
  void show() { display().display_screen(-1, -1, -1, -1); }
};
INSTANTIATE_SCREENS_TEST(EditBoxTest);

TEST_P(EditBoxTest, KeysMoveTheCursorDeleteAndInsert) {
  struct Case {
    std::vector<Key> keys;
    const char* text;
    int cursor;
  };
  // The cursor starts behind the "c", at 3, though the press is near the left edge. Two steps left
  // and Delete remove the "b", which gives "ac" with the cursor at 1. At either end further moves
  // do nothing, and neither does Backspace at 0.
  const Case cases[] = {
      {{{0, 'd'}}, "abcd", 4},
      {{{vk::left, 0}, {0, 'X'}}, "abXc", 3},
      {{{vk::back, 0}}, "ab", 2},
      {{{vk::left, 0}, {vk::left, 0}, {vk::delete_key, 0}}, "ac", 1},
      {{{vk::delete_key, 0}}, "abc", 3},  // nothing after the cursor
      {{{vk::right, 0}}, "abc", 3},
      {{{vk::left, 0}, {vk::left, 0}, {vk::left, 0}, {vk::left, 0}, {vk::back, 0}}, "abc", 0},
      {{{vk::left, 0}, {vk::left, 0}, {vk::left, 0}, {0, '\xE9'}},
       "\xE9"
       "abc",
       1},
  };
  for (const Case& c : cases) {
    display().clear_display(1);
    char buffer[16] = "abc";
    const int16_t box = add_box(100, buffer, 10);
    show();
    start_editing(box);
    for (const Key key : c.keys) EXPECT_EQ(type(box, key), 0);
    // The text of the guio and the caller's buffer must agree after every key, without waiting for
    // the editing to end.
    EXPECT_STREQ(guio(box).text, c.text);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(guio(box).cursor, c.cursor) << c.text;
  }
}

TEST_P(EditBoxTest, CharactersThatNamesCannotHoldAreRefusedUnlessTheBoxAsksForThem) {
  struct Case {
    char c;
    uint32_t flags;
    bool taken;
  };
  std::vector<Case> cases;
  // The last one, 0x1F, is a control character just below the space, which is itself accepted.
  for (const char refused : std::string("\"*/<>|{}[]~:\\?\x1F"))
    cases.push_back({refused, 0, false});
  for (const char c : std::string("aZ0 .-_'!")) cases.push_back({c, 0, true});
  // The two flags are separate: a box that takes the characters of a path still refuses the
  // question mark.
  cases.push_back({':', guio_accepts_path_characters, true});
  cases.push_back({'\\', guio_accepts_path_characters, true});
  cases.push_back({'?', guio_accepts_path_characters, false});
  cases.push_back({'?', guio_accepts_question_mark, true});
  for (const Case& c : cases) {
    display().clear_display(1);
    char buffer[16] = "";
    const int16_t box = add_box(100, buffer, 10, c.flags);
    show();
    start_editing(box);
    // The result isn't checked, because a key that is taken and one that is refused are told apart
    // by the buffer.
    type(box, {0, c.c});
    EXPECT_EQ(std::strlen(buffer), c.taken ? 1u : 0u) << int(c.c) << " flags " << c.flags;
    // A refused character is left for whoever else reads it.
    EXPECT_EQ(input_state.last_char, c.taken ? 0 : c.c);
  }
}

TEST_P(EditBoxTest, TheTextStopsAtTheMaximumLengthAndAtTheWidthOfTheBox) {
  char full[8] = "abc";
  const int16_t box = add_box(100, full, 3);
  char narrow[32] = "";
  // The box is 40 pixels wide and allows 30 characters, so the width is reached long before the
  // length.
  const int16_t small = add_box(200, narrow, 30, 0, 40);
  show();
  start_editing(box);
  type(box, {0, 'd'});
  EXPECT_STREQ(full, "abc");

  start_editing(small);
  for (int i = 0; i < 30; ++i) type(small, {0, 'W'});
  const int length = int(std::strlen(narrow));
  EXPECT_GT(length, 0);
  // The text may use the width of the box less 10 pixels. One more W would go past that, so the
  // typing stopped at the last one that fits and not earlier.
  EXPECT_LE(get_text_width(1, narrow), 40 - 10);
  EXPECT_GT(get_text_width(1, (std::string(narrow) + "W").c_str()), 40 - 10);
  EXPECT_EQ(input_state.last_char, 0);  // the key that did not fit is used up
}

TEST_P(EditBoxTest, ANegativeMaximumLengthMakesTheFirstKeyReplaceTheText) {
  char buffer[16] = "old";
  const int16_t box = add_box(100, buffer, -10);
  show();
  start_editing(box);
  // The first step empties the text and turns max_length positive, from -10 to 10. The box is an
  // ordinary one from then on, and the next step inserts its character.
  EXPECT_EQ(type(box, {0, 'n'}), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(guio(box).max_length, 10);
  EXPECT_EQ(guio(box).modified, 1);
  type(box, {0, 'n'});
  EXPECT_STREQ(buffer, "n");
}

TEST_P(EditBoxTest, APressOutsideEndsTheEditingAndSaysWhetherTheTextChanged) {
  for (const bool change : {false, true}) {
    display().clear_display(1);
    char buffer[16] = "abc";
    const int16_t box = add_box(100, buffer, 10);
    show();
    start_editing(box);
    if (change) type(box, {vk::back, 0});
    press_outside();
    // The result is 1 when Backspace has shortened the text and 0 when nothing was typed. The
    // editing ends in both cases.
    EXPECT_EQ(display().update_editbox(box), change ? 1 : 0);
    EXPECT_EQ(guio(box).cursor, -1);
  }
}

TEST_P(EditBoxTest, TabPassesTheFocusToTheNextBoxInTheSameStep) {
  struct Case {
    int from;             // the box being edited when Tab comes
    bool change;          // whether its text was changed first
    uint32_t from_flags;  // its flags
    int to;               // the box edited after the step, or -1
    int16_t selected;     // what the step returns
  };
  // In the third case box 1 has a changed text: the step returns box 1 as selected and already
  // puts the cursor into box 2. In the last case the flag lets the editing end without passing it
  // on, so no box has a cursor.
  const Case cases[] = {
      {0, false, 0, 1, -1}, {2, false, 0, 0, -1},  // the last box hands on to the first
      {1, true, 0, 2, 1},                          // a changed text also selects the box
      {2, true, 0, 0, 2},   {2, false, guio_keeps_focus, -1, -1},
  };
  for (const Case& c : cases) {
    display().clear_display(1);
    char buffers[3][16] = {"one", "two", "three"};
    int16_t boxes[3];
    for (int i = 0; i < 3; ++i)
      boxes[i] = add_box(100 + 50 * i, buffers[i], 10, i == c.from ? c.from_flags : 0);
    show();
    start_editing(boxes[c.from]);
    if (c.change) type(boxes[c.from], {0, 'x'});
    // Moves the mouse away from the boxes, so that the change of focus comes from Tab and not from
    // the mouse.
    input_state.mouse_x = input_state.mouse_y = 0;
    input_state.last_key = vk::tab;
    // This goes through monitor() and not update_editbox(), because it takes more than one box to
    // hand the focus on.
    EXPECT_EQ(display().monitor(), c.selected) << "from " << c.from;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(guio(boxes[i]).cursor >= 0, i == c.to) << "from " << c.from << ", box " << i;
    // A request left standing would give some box the focus in a later step.
    EXPECT_EQ(display().focus_request, -1);  // handed on, or never asked for
  }
}

TEST_P(EditBoxTest, OnlyEditBoxesCanBeEdited) {
  const int16_t button = add_button(100, 100, 200, 130, "Go");
  // The result is the same 0 as for an unchanged box, so the error box is what tells the two
  // apart.
  EXPECT_EQ(display().update_editbox(button), 0);
  EXPECT_EQ(shown_boxes(),
            std::vector<std::string>{"Error: update_editbox() : guio is not an edit box"});
}

}  // namespace
