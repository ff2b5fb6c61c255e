// The terminal dialog's layout, focus, keys, clicks and control state, without a terminal.

#include "exepatcher/terminal_dialog_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/exepatcher/dialog_layout_fixture.h"

namespace exepatcher {
namespace {

// Fills the dialog like the patcher and records every command.
class RecordingProcedure : public DialogProcedure {
 public:
  // Entries stay in arrival order, so a test can look at the first or the last one. The
  // disabled-control test also relies on start-up and tabbing adding nothing here.
  std::vector<std::pair<std::uint16_t, Notification>> commands;
  int escapes = 0;

  void on_init(DialogControls& c) override {
    // The range is in place before the position is set, because positions are clamped to it.
    c.set_up_down_range(104, 1970, 2047);
    // Position -1 appends, so the entries get indexes 0 to 3 in this order and selection 3 below
    // is "x4".
    for (const char* e : {"x0.5", "default", "x2", "x4"}) c.insert_combo_entry(108, -1, e);
    c.set_combo_selection(108, 3);
    c.set_up_down_position(104, 2010);
    c.set_checked(110, true);
  }
  void on_command(DialogControls& c, std::uint16_t id, Notification code) override {
    commands.emplace_back(id, code);
    // The result 7 differs from the 0 that Escape gives, so a test can tell which way the dialog
    // ended.
    if (id == 102) c.end_dialog(7);
  }
  void on_escape(DialogControls& c) override {
    // The count comes first, then the base class does the real work. Without that call the Escape
    // test would not see the dialog end with 0.
    ++escapes;
    DialogProcedure::on_escape(c);
  }
};

// Each test gets a fresh model that has already been started, so it begins with year 2010, "x4"
// selected and box 110 checked.
class TerminalModelTest : public ::testing::Test {
 protected:
  TerminalModelTest() : model_(dialog_fixture::build_patcher_dialog().view(), procedure_) {
    model_.start();
  }
  // The id of the focused control.
  std::uint16_t focused_id() const {
    // focus() is an index into controls(), not an id, so the id has to be read from the template
    // item.
    return model_.controls()[static_cast<std::size_t>(model_.focus())].item.id;
  }
  // Puts the focus on the control with `id` by tabbing.
  void focus_on(std::uint16_t id) {
    // The tab ring has 14 stops, so 40 presses go round more than twice. The cap ends the loop
    // when `id` can never take the focus.
    for (int i = 0; i < 40 && focused_id() != id; ++i) model_.press(DialogKey::kTab);
    ASSERT_EQ(focused_id(), id);
  }
  CellRect cell_of(std::uint16_t id) const { return model_.cell(model_.index_of(id)); }

  // Declared before the model, so it is constructed before the model receives it and destroyed
  // after the model.
  RecordingProcedure procedure_;
  TerminalDialogModel model_;
};

TEST_F(TerminalModelTest, ControlsSitAtTheirScaledRectangles) {
  EXPECT_EQ(model_.cols(), 74);  // 222 / 3
  // 102 / 8 is 12.75, so a partly used last row counts as a whole one.
  EXPECT_EQ(model_.rows(), 13);  // 102 / 8
  struct Case {
    std::uint16_t id;
    int row, col, cols;
  };
  // The up-down 104 starts at column 31, exactly where its edit 105 ends (21 + 10), so the two
  // touch without overlapping.
  for (Case c :
       {Case{121, 0, 0, 71}, Case{116, 2, 63, 10}, Case{105, 4, 21, 10}, Case{104, 4, 31, 2},
        Case{108, 6, 21, 12}, Case{122, 9, 19, 14}, Case{100, 11, 1, 10}, Case{102, 11, 63, 10}}) {
    const CellRect r = cell_of(c.id);
    EXPECT_EQ(r.row, c.row) << c.id;
    EXPECT_EQ(r.col, c.col) << c.id;
    EXPECT_EQ(r.cols, c.cols) << c.id;
    EXPECT_EQ(r.rows, 1) << c.id;
  }
}

TEST_F(TerminalModelTest, CheckBoxesAndLabelsOfOneColumnNeverShareARow) {
  std::vector<int> rows;
  for (std::uint16_t id : {110, 111, 112, 113, 114}) rows.push_back(cell_of(id).row);
  // Strictly rising rows rule out both a shared row and a changed order.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]);
  // cell() takes a template index, so 4 here is a position in the template and not a control id.
  EXPECT_EQ(cell_of(105).row, model_.cell(4).row);  // "Game start year" beside its edit
}

TEST_F(TerminalModelTest, TabAndShiftTabVisitInteractiveControlsInTemplateOrderAndWrap) {
  // The up-down 104 and the label 121 are missing on purpose: neither is a tab stop.
  const std::vector<std::uint16_t> order = {116, 105, 110, 108, 111, 109, 112,
                                            113, 122, 114, 100, 103, 101, 102};
  EXPECT_EQ(focused_id(), order[0]);
  // The loop runs to order.size() inclusive. At i = 14 the expected index is 14 % 14 = 0, which
  // checks the wrap to the first control.
  for (std::size_t i = 1; i <= order.size(); ++i) {
    model_.press(DialogKey::kTab);
    EXPECT_EQ(focused_id(), order[i % order.size()]);
  }
  model_.press(DialogKey::kBackTab);
  EXPECT_EQ(focused_id(), order.back());
}

TEST_F(TerminalModelTest, SpaceTogglesCheckBoxAndSendsClick) {
  focus_on(110);
  model_.press(DialogKey::kSpace);
  EXPECT_FALSE(model_.checked(110));
  model_.press(DialogKey::kSpace);
  EXPECT_TRUE(model_.checked(110));
  // Both presses send a click, the one that clears the box as well as the one that sets it.
  ASSERT_EQ(procedure_.commands.size(), 2u);
  EXPECT_EQ(procedure_.commands[0], std::make_pair(std::uint16_t{110}, Notification::kClicked));
}

TEST_F(TerminalModelTest, ArrowsMoveComboSelectionWithinItsEntries) {
  focus_on(108);
  struct Step {
    DialogKey key;
    int selection;
  };
  // The selection starts on the last entry, so the first Down has no effect. The fourth Up stays
  // at 0 in the same way: the ends do not wrap.
  for (Step s : {Step{DialogKey::kDown, 3}, Step{DialogKey::kUp, 2}, Step{DialogKey::kUp, 1},
                 Step{DialogKey::kUp, 0}, Step{DialogKey::kUp, 0}, Step{DialogKey::kDown, 1}}) {
    model_.press(s.key);
    EXPECT_EQ(model_.combo_selection(108), s.selection);
  }
  EXPECT_EQ(model_.text(108), "default");
}

TEST_F(TerminalModelTest, EnterOpensComboListAndPicksTheEntryUnderTheCursor) {
  focus_on(108);
  model_.press(DialogKey::kEnter);
  EXPECT_EQ(model_.open_list(), model_.index_of(108));
  // The list opens with its cursor on the current selection. Up then moves only the cursor, and
  // the selection changes to 2 when Enter confirms it.
  EXPECT_EQ(model_.list_cursor(), 3);
  model_.press(DialogKey::kUp);
  model_.press(DialogKey::kEnter);
  EXPECT_EQ(model_.open_list(), -1);
  EXPECT_EQ(model_.combo_selection(108), 2);
  model_.press(DialogKey::kEnter);
  model_.press(DialogKey::kEscape);  // closes the list only
  EXPECT_FALSE(model_.ended());
  EXPECT_EQ(procedure_.escapes, 0);
}

TEST_F(TerminalModelTest, UpDownStepsThroughBuddyAndStaysInRange) {
  // The focus is on the edit, yet the arrows move the up-down 104, and the edit's text follows the
  // new position.
  focus_on(105);
  EXPECT_EQ(model_.text(105), "2010");
  model_.press(DialogKey::kUp);
  EXPECT_EQ(model_.up_down_position(104), 2011);
  model_.set_up_down_position(104, 3000);
  EXPECT_EQ(model_.up_down_position(104), 2047);
  model_.press(DialogKey::kUp);
  EXPECT_EQ(model_.text(105), "2047");
  model_.set_up_down_position(104, 1970);
  model_.press(DialogKey::kDown);
  EXPECT_EQ(model_.up_down_position(104), 1970);
}

TEST_F(TerminalModelTest, NumberEditTakesDigitsOnlyAndTypedYearIsThePosition) {
  focus_on(105);
  // Four backspaces empty the field, which starts as "2010".
  for (int i = 0; i < 4; ++i) model_.press(DialogKey::kBackspace);
  for (char ch : std::string("2a0x2 5")) {
    // A space arrives as a key of its own, not as a character, so the edit has to ignore it by a
    // separate path from 'a' and 'x'.
    model_.press(ch == ' ' ? DialogKey::kSpace : DialogKey::kCharacter, ch);
  }
  EXPECT_EQ(model_.text(105), "2025");
  EXPECT_EQ(model_.up_down_position(104), 2025);
}

TEST_F(TerminalModelTest, EnterPressesFocusedButtonAndEscapeEndsWithZero) {
  focus_on(103);
  model_.press(DialogKey::kEnter);
  EXPECT_EQ(procedure_.commands.back(), std::make_pair(std::uint16_t{103}, Notification::kClicked));
  // The click on 103 is only recorded, since the procedure ends the dialog for 102 alone.
  EXPECT_FALSE(model_.ended());
  model_.press(DialogKey::kEscape);
  EXPECT_TRUE(model_.ended());
  EXPECT_EQ(model_.result(), 0);
  EXPECT_EQ(procedure_.escapes, 1);
}

TEST_F(TerminalModelTest, ClicksPressButtonsToggleBoxesAndStepTheUpDown) {
  const CellRect box = cell_of(111);
  // Column + 3 lies past the box mark, so a click on the label toggles the box too.
  model_.click(box.row, box.col + 3);
  EXPECT_TRUE(model_.checked(111));
  EXPECT_EQ(focused_id(), 111);
  const CellRect up_down = cell_of(104);
  // The up-down is two cells wide: the first steps up and the second down. One click up and two
  // down take 2010 to 2009.
  model_.click(up_down.row, up_down.col);
  EXPECT_EQ(model_.up_down_position(104), 2011);
  model_.click(up_down.row, up_down.col + 1);
  model_.click(up_down.row, up_down.col + 1);
  EXPECT_EQ(model_.up_down_position(104), 2009);
  const CellRect combo = cell_of(108);
  model_.click(combo.row, combo.col);
  // Must hold before the next click, which takes its row from the rectangle of the open list.
  ASSERT_EQ(model_.open_list(), model_.index_of(108));
  model_.click(model_.list_rect().row, combo.col);  // the first entry
  EXPECT_EQ(model_.combo_selection(108), 0);
  const CellRect cancel = cell_of(102);
  model_.click(cancel.row, cancel.col + 2);
  EXPECT_TRUE(model_.ended());
  EXPECT_EQ(model_.result(), 7);
}

TEST_F(TerminalModelTest, DisabledControlsTakeNeitherFocusNorClicks) {
  model_.enable(110, false);
  model_.enable(116, false);
  EXPECT_EQ(focused_id(), 105);  // the focus left the disabled button
  // With two of the 14 stops disabled, 20 presses go through the whole ring at least once.
  for (int i = 0; i < 20; ++i) {
    model_.press(DialogKey::kTab);
    EXPECT_NE(focused_id(), 110);
  }
  const CellRect box = cell_of(110);
  model_.click(box.row, box.col);
  // The box was checked at start-up, so still being checked means that the click did not toggle
  // it.
  EXPECT_TRUE(model_.checked(110));
  EXPECT_TRUE(procedure_.commands.empty());
}

TEST_F(TerminalModelTest, ControlCallsOnUnknownIdsDoNothing) {
  model_.set_text(999, "x");
  model_.set_checked(999, true);
  EXPECT_EQ(model_.text(999), "");
  EXPECT_FALSE(model_.checked(999));
  EXPECT_EQ(model_.combo_selection(999), -1);
  EXPECT_EQ(model_.insert_combo_entry(999, -1, "x"), -1);
  EXPECT_EQ(model_.insert_combo_entry(121, -1, "x"), -1);  // not a combo box
}

TEST_F(TerminalModelTest, ComboEntriesInsertAtPositionsAndKeepTheSelectedEntry) {
  EXPECT_EQ(model_.insert_combo_entry(108, 0, "first"), 0);
  // Inserting in front moves "x4" from index 3 to 4, and the selection follows the entry instead
  // of staying at the number.
  EXPECT_EQ(model_.combo_selection(108), 4);
  EXPECT_EQ(model_.text(108), "x4");
  // Only -1 appends. A position past the end, such as 99 with five entries, is refused.
  EXPECT_EQ(model_.insert_combo_entry(108, 99, "far"), -1);
  // An index outside the entries clears the selection, and the text with it.
  model_.set_combo_selection(108, 42);
  EXPECT_EQ(model_.combo_selection(108), -1);
  EXPECT_EQ(model_.text(108), "");
}

// Y and O give the positive answer, N and C the negative one. The last two differ only when the
// box offers both No and Cancel. A letter without a matching button gives no result, so the box
// can stay open.
TEST(MessageBoxLetters, YesOkNoAndCancelInAnyCase) {
  using B = MessageButtons;
  using R = MessageResult;
  const struct {
    char letter;
    B buttons;
    std::optional<R> chosen;
  } cases[] = {
      {'y', B::kOkCancel, R::kOk},
      {'O', B::kOkCancel, R::kOk},
      {'n', B::kOkCancel, R::kCancel},
      {'C', B::kOkCancel, R::kCancel},
      {'Y', B::kYesNo, R::kYes},
      {'o', B::kYesNo, R::kYes},
      {'N', B::kYesNo, R::kNo},
      {'c', B::kYesNo, R::kNo},
      {'n', B::kYesNoCancel, R::kNo},
      {'c', B::kYesNoCancel, R::kCancel},
      {'y', B::kOk, R::kOk},
      {'n', B::kOk, std::nullopt},
      {'x', B::kOkCancel, std::nullopt},
      {'y', B::kRetryCancel, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(message_box_letter(c.letter, c.buttons), c.chosen)
        << c.letter << " " << static_cast<int>(c.buttons);
  }
}

}  // namespace
}  // namespace exepatcher
