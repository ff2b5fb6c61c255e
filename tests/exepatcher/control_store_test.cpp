// The dialog's control values follow one set of rules whether the dialog is driven from the
// command line or shown in the terminal: the cases where the two once disagreed.

#include "exepatcher/control_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "exepatcher/patcher_dialog.h"
#include "exepatcher/terminal_dialog_model.h"

namespace exepatcher {
namespace {

constexpr std::uint16_t kUnknownId = 999;

// A procedure that fills the combo boxes and the up-down as the patcher's dialog does.
class FillingProcedure : public DialogProcedure {
 public:
  void on_init(DialogControls& c) override {
    c.set_up_down_range(kIdStartYearUpDown, kMinStartYear, kMaxStartYear);
    for (const char* entry : {"x0.5", "default", "x2", "x4"})
      c.insert_combo_entry(kIdSpeed, -1, entry);
    c.set_combo_selection(kIdSpeed, 3);
    c.set_up_down_position(kIdStartYearUpDown, 2010);
  }
};

// Where the dialog's controls live: in memory for the command line, or in the terminal dialog.
struct FrontEnd {
  const char* name;
  std::function<std::unique_ptr<ControlStore>(DialogProcedure&)> make;
};

const FrontEnd kFrontEnds[] = {
    {"command line",
     [](DialogProcedure& procedure) {
       auto controls = std::make_unique<ControlStore>(*patcher_controls("C:\\Games\\Mg0102.exe"));
       procedure.on_init(*controls);
       return controls;
     }},
    {"terminal",
     [](DialogProcedure& procedure) -> std::unique_ptr<ControlStore> {
       auto model = std::make_unique<TerminalDialogModel>(
           build_patcher_template("C:\\Games\\Mg0102.exe")->view(), procedure);
       model->start();
       return model;
     }},
};

// The front end's name, for test names and failure messages.
void PrintTo(const FrontEnd& front_end, std::ostream* out) {
  *out << front_end.name;
}

class SharedControlRules : public ::testing::TestWithParam<FrontEnd> {
 protected:
  void SetUp() override { controls_ = GetParam().make(procedure_); }
  FillingProcedure procedure_;
  std::unique_ptr<ControlStore> controls_;
};

TEST_P(SharedControlRules, AnEntryInsertedPastTheEndIsRefused) {
  ControlStore& c = *controls_;
  EXPECT_EQ(c.insert_combo_entry(kIdSpeed, 5, "far"), -1);
  EXPECT_EQ(c.combo_entry_count(kIdSpeed), 4);
  EXPECT_EQ(c.insert_combo_entry(kIdSpeed, 4, "x6"), 4);  // just at the end is an append
  EXPECT_EQ(c.insert_combo_entry(kIdSpeed, 0, "first"), 0);
  EXPECT_EQ(c.combo_selection(kIdSpeed), 4);                  // the selected entry moved along
  EXPECT_EQ(c.insert_combo_entry(kIdHarderAi, -1, "x"), -1);  // a check box has no entries
}

TEST_P(SharedControlRules, AComboBoxsTextIsItsSelectedEntry) {
  ControlStore& c = *controls_;
  EXPECT_EQ(c.text(kIdSpeed), "x4");
  c.set_combo_selection(kIdSpeed, 1);
  EXPECT_EQ(c.text(kIdSpeed), "default");
  c.set_combo_selection(kIdSpeed, 42);
  EXPECT_EQ(c.combo_selection(kIdSpeed), -1);
  EXPECT_EQ(c.text(kIdSpeed), "");
}

TEST_P(SharedControlRules, TheLastEndOfTheDialogSetsItsResult) {
  ControlStore& c = *controls_;
  EXPECT_FALSE(c.ended());
  c.end_dialog(3);
  c.end_dialog(0);
  EXPECT_TRUE(c.ended());
  EXPECT_EQ(c.result(), 0);
}

TEST_P(SharedControlRules, IdsThatNoControlHasAreIgnored) {
  ControlStore& c = *controls_;
  c.set_text(kUnknownId, "x");
  c.set_checked(kUnknownId, true);
  c.set_up_down_position(kUnknownId, 5);
  EXPECT_EQ(c.text(kUnknownId), "");
  EXPECT_FALSE(c.checked(kUnknownId));
  EXPECT_FALSE(c.enabled(kUnknownId));
  EXPECT_EQ(c.up_down_position(kUnknownId), 0);
  EXPECT_EQ(c.combo_selection(kUnknownId), -1);
}

TEST_P(SharedControlRules, TheUpDownShowsAndTakesItsBuddysNumber) {
  ControlStore& c = *controls_;
  EXPECT_EQ(c.text(kIdStartYearEdit), "2010");
  const struct {
    std::string typed;
    int position;
  } cases[] = {{"2020", 2020}, {"1800", 1970}, {"3000", 2047}, {"20x0", 2010}, {"", 2010}};
  for (const auto& typed : cases) {
    c.set_up_down_position(kIdStartYearUpDown, 2010);
    c.set_text(kIdStartYearEdit, typed.typed);
    EXPECT_EQ(c.up_down_position(kIdStartYearUpDown), typed.position) << typed.typed;
  }
  // A range given upside down still keeps the position inside it.
  c.set_up_down_range(kIdStartYearUpDown, kMaxStartYear, kMinStartYear);
  c.set_up_down_position(kIdStartYearUpDown, 1800);
  EXPECT_EQ(c.up_down_position(kIdStartYearUpDown), kMinStartYear);
}

INSTANTIATE_TEST_SUITE_P(BothFrontEnds, SharedControlRules, ::testing::ValuesIn(kFrontEnds),
                         [](const auto& info) {
                           return std::string(info.param.name) == "terminal" ? "Terminal"
                                                                             : "CommandLine";
                         });

}  // namespace
}  // namespace exepatcher
