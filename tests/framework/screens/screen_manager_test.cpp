// The screen manager: the history and its limits, the data slots, what each answer of a handler
// does, the idle time-out, and the end of a run.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/colours.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/failure_reports.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

// What the screen functions did, in order: "setup 2", "handle 2 -1", "exit 2", "shutdown 2".
std::vector<std::string>& events() {
  static std::vector<std::string> list;
  return list;
}

// Each call of any handler takes the next step: something to do, then the answer. Without
// steps left the run ends.
using Step = std::function<int()>;
std::deque<Step>& steps() {
  static std::deque<Step> list;
  return list;
}

SCREEN_MANAGER* manager = nullptr;

template <int N>
void set_up() {
  events().push_back("setup " + std::to_string(N));
}
template <int N>
int handle(int16_t guio) {
  events().push_back("handle " + std::to_string(N) + " " + std::to_string(guio) +
                     (manager->reentered() ? " again" : ""));
  if (steps().empty()) return code_end_run;
  const Step step = steps().front();
  steps().pop_front();
  return step();
}
template <int N>
void exit_screen() {
  events().push_back("exit " + std::to_string(N));
}
template <int N>
void shut_down() {
  events().push_back("shutdown " + std::to_string(N));
}

template <int N>
int push(int modal = 0) {
  return manager->new_screen(set_up<N>, handle<N>, modal, exit_screen<N>, shut_down<N>);
}

// A step that pushes screen N and has it built.
template <int N>
Step push_step(int modal = 0) {
  return [modal] {
    push<N>(modal);
    return int(code_rebuild);
  };
}
Step answer(int code) {
  return [code] { return code; };
}

struct FatalExit {
  int status;
};

std::vector<std::string>& boxes() {
  static std::vector<std::string> list;
  return list;
}

class ScreenManagerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    boxes().clear();
    set_failure_handlers({[](const char* title, const char* text) {
                            boxes().push_back(std::string(title) + ": " + text);
                          },
                          nullptr, [](int status) { throw FatalExit{status}; }});
    ASSERT_EQ(start(), 1);
    events().clear();
    steps().clear();
    manager_ = std::make_unique<SCREEN_MANAGER>();
    manager = manager_.get();
  }
  void TearDown() override {
    manager_.reset();
    manager = nullptr;
    set_failure_handlers({});
    GraphicsTest::TearDown();
  }

  // The set-ups in the order they ran.
  static std::vector<std::string> setups() {
    std::vector<std::string> found;
    for (const std::string& event : events())
      if (event.rfind("setup", 0) == 0) found.push_back(event);
    return found;
  }
  PlayerView& local() { return manager_->live_view(0); }
  // The screens of the history by their number, oldest first, read from their set-up.
  std::vector<int> history() {
    std::vector<int> numbers;
    for (const auto& screen : local().history) {
      for (int n = 1; n <= 9; ++n) {
        const ScreenSetup each[] = {set_up<1>, set_up<2>, set_up<3>, set_up<4>, set_up<5>,
                                    set_up<6>, set_up<7>, set_up<8>, set_up<9>};
        if (screen->setup == each[n - 1]) numbers.push_back(n);
      }
    }
    return numbers;
  }
  // A step that writes down the history and the position shown.
  Step note_history(std::vector<int>* seen, int* current) {
    return [this, seen, current] {
      *seen = history();
      *current = local().current;
      return int(code_end_run);
    };
  }

  std::unique_ptr<SCREEN_MANAGER> manager_;
};
INSTANTIATE_TEST_SUITE_P(Layouts, ScreenManagerTest, testing::Values(Layout::rgb565), layout_name);

TEST_P(ScreenManagerTest, BackForwardAndANewScreenThatCutsTheForwardHistory) {
  push<1>();
  std::vector<int> seen;
  int current = -1;
  steps() = {push_step<2>(),
             push_step<3>(),
             answer(code_back),
             answer(code_back),
             push_step<4>(),
             answer(code_forward),
             note_history(&seen, &current)};
  manager_->monitor();
  EXPECT_EQ(setups(), (std::vector<std::string>{"setup 1", "setup 2", "setup 3", "setup 2",
                                                "setup 1", "setup 4"}));
  EXPECT_EQ(seen, (std::vector<int>{1, 4}));
  EXPECT_EQ(current, 1);
  // The end of the run shuts every screen down, oldest first, and leaves the shown one.
  const std::vector<std::string> tail(events().end() - 3, events().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"shutdown 1", "shutdown 4", "exit 4"}));
  EXPECT_FALSE(local().has_screens());
}

TEST_P(ScreenManagerTest, HomeRebuildAndTheFirstAndLastQueries) {
  push<1>();
  push<2>();
  push<3>(1);
  EXPECT_EQ(manager_->is_first(1), 0);
  EXPECT_EQ(manager_->is_first(0), 1);  // a modal screen counts as first unless asked not to
  EXPECT_EQ(manager_->is_last(), 1);
  EXPECT_EQ(manager_->is_modal(), 1);
  steps() = {answer(code_back), answer(code_home), answer(code_rebuild_again)};
  manager_->monitor();
  // Back is refused on a modal screen; home goes to the oldest; -11 builds it again.
  EXPECT_EQ(setups(), (std::vector<std::string>{"setup 3", "setup 1", "setup 1"}));
}

TEST_P(ScreenManagerTest, TheHistoryKeepsAHundredAndOneScreensAndNeverDropsAModalOldest) {
  for (int i = 0; i < 101; ++i) ASSERT_EQ(push<1>(), 1);
  local().history.front()->data[0].value = "oldest";
  EXPECT_EQ(push<2>(), 1);
  EXPECT_EQ(local().history.size(), 101u);
  EXPECT_EQ(local().history.front()->data[0].value, nullptr);

  manager_->release_screens();
  push<3>(1);
  for (int i = 0; i < 100; ++i) push<1>();
  EXPECT_EQ(push<2>(), 0);
  EXPECT_EQ(local().history.size(), 101u);
}

TEST_P(ScreenManagerTest, AModalScreenIsNeverPushedTwice) {
  push<1>();
  push<2>(1);
  push<3>();
  EXPECT_EQ(push<2>(1), 0);
  EXPECT_EQ(history(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(local().current, 1);
  EXPECT_EQ(events(), (std::vector<std::string>{"exit 1", "exit 2"}));
}

TEST_P(ScreenManagerTest, DataSlotsKeepCopiesAndPointersAndRefuseOtherIndices) {
  push<1>();
  char text[] = "abc";
  manager_->put_screen_data(3, text, 1);
  text[0] = 'x';
  EXPECT_STREQ(static_cast<const char*>(manager_->get_screen_data(3)), "abc");
  manager_->put_screen_data(3, nullptr, 1);
  EXPECT_EQ(manager_->get_screen_data(3), nullptr);
  manager_->put_screen_data(4, text, 0);
  EXPECT_EQ(manager_->get_screen_data(4), text);

  manager_->put_screen_data(60, text, 1);
  EXPECT_EQ(manager_->get_screen_data(-1), nullptr);
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{"Error: put_screen_data() : index passed is out of range",
                                      "Error: get_screen_data() : index passed is out of range"}));
  // The slots belong to the screen: they come back with it through the history.
  push<2>();
  EXPECT_EQ(manager_->get_screen_data(4), nullptr);
  local().current = 0;
  EXPECT_EQ(manager_->get_screen_data(4), text);
}

TEST_P(ScreenManagerTest, QueriesWithoutScreensAreFatal) {
  const std::vector<std::pair<std::function<void()>, std::string>> queries = {
      {[this] { manager_->is_first(0); }, "SCREEN_MANAGER::is_first() : No screens found"},
      {[this] { manager_->is_last(); }, "SCREEN_MANAGER::is_last() : No screens found"},
      {[this] { manager_->is_modal(); }, "SCREEN_MANAGER::is_modal() : No screens found"},
      {[this] { manager_->get_screen_data(0); }, "SCREEN_MANAGER::get_data() : No screens found"},
      {[this] { manager_->put_screen_data(0, nullptr, 0); },
       "SCREEN_MANAGER::put_data() : No screens found"},
  };
  for (const auto& [query, text] : queries) {
    boxes().clear();
    EXPECT_THROW(query(), FatalExit) << text;
    EXPECT_EQ(boxes(), std::vector<std::string>{"Fatal: " + text});
  }
  EXPECT_EQ(manager_->new_screen(nullptr, handle<1>, 0, nullptr, nullptr), 0);
  EXPECT_EQ(boxes().back(), "Error: SCREEN_MANAGER::new_screen() : funcions passed are null");
  EXPECT_STREQ(manager_->get_background_name(), "");
}

TEST_P(ScreenManagerTest, LeavingTheModalPartOfTheHistory) {
  struct Case {
    std::vector<int> modal;  // of screens 1, 2, 3, pushed in this order
    bool shutdowns;          // whether the modal screens have a shutdown function
    int code;
    int shown;      // the screen shown after the code, or 0 when the run ended
    bool finished;  // the player's finished state after it
  };
  const Case cases[] = {
      {{0, 1, 0}, false, code_leave_modal, 2, false},
      {{0, 1, 0}, true, code_leave_modal, 0, true},  // no modal screen without shutdown
      {{0, 1, 0}, true, code_leave_any_modal, 2, false},
      {{0, 0, 0}, false, code_leave_modal, 0, true},
      {{0, 0, 0}, false, code_leave_modal_or_finish, 0, true},
  };
  for (const Case& c : cases) {
    manager_->release_screens();
    events().clear();
    for (int n = 0; n < 3; ++n) {
      const ScreenSetup setups_[] = {set_up<1>, set_up<2>, set_up<3>};
      const ScreenHandler handlers[] = {handle<1>, handle<2>, handle<3>};
      manager_->new_screen(setups_[n], handlers[n], c.modal[size_t(n)], nullptr,
                           c.shutdowns && c.modal[size_t(n)] ? shut_down<9> : nullptr);
    }
    std::vector<int> seen;
    int current = -1;
    steps() = {answer(c.code), note_history(&seen, &current)};
    manager_->monitor();
    if (c.shown) {
      ASSERT_EQ(setups().size(), 2u) << c.code;
      EXPECT_EQ(setups()[1], "setup " + std::to_string(c.shown)) << c.code;
    } else {
      EXPECT_EQ(setups().size(), 1u) << c.code;  // the run ended: every player finished
    }
  }
}

TEST_P(ScreenManagerTest, ReleasingModalScreensAsksTheUncoveredScreenAgain) {
  struct Case {
    std::vector<int> modal;  // of screens 1 to 5
    int code;
    std::vector<int> left;  // the history after the code
  };
  const Case cases[] = {
      {{0, 1, 0, 1, 0}, code_release_modal, {1, 2, 3}},
      {{0, 1, 1, 0, 0}, code_release_modal, {1, 2}},
      {{0, 0, 1, 1, 0}, code_release_modal_run, {1, 2}},
      {{0, 1, 0, 1, 1}, code_release_modal_run, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    manager_->release_screens();
    events().clear();
    const ScreenSetup setups_[] = {set_up<1>, set_up<2>, set_up<3>, set_up<4>, set_up<5>};
    const ScreenHandler handlers[] = {handle<1>, handle<2>, handle<3>, handle<4>, handle<5>};
    for (int n = 0; n < 5; ++n)
      local().history.push_back(std::make_unique<SCREEN>(
          SCREEN{setups_[n], nullptr, nullptr, handlers[n], c.modal[size_t(n)], {}, "\\"}));
    local().current = 4;
    local().redraw = 1;
    std::vector<int> seen;
    int current = -1;
    steps() = {answer(c.code), answer(code_stay), note_history(&seen, &current)};
    manager_->monitor();
    EXPECT_EQ(seen, c.left) << c.code;
    const std::string uncovered = std::to_string(c.left.back());
    EXPECT_EQ(events()[2], "handle " + uncovered + " -1 again") << c.code;
    // The answer 0 of the screen asked again has it built.
    EXPECT_EQ(events()[3], "setup " + uncovered) << c.code;
  }
}

TEST_P(ScreenManagerTest, TheUncoveredScreenCanEndTheRun) {
  push<1>();
  push<2>(1);
  local().redraw = 1;
  steps() = {answer(code_release_modal), answer(code_end_run), answer(code_stay)};
  manager_->monitor();
  EXPECT_EQ(steps().size(), 1u);
  std::vector<std::string> handled;
  for (const std::string& event : events())
    if (event.rfind("handle", 0) == 0) handled.push_back(event);
  EXPECT_EQ(handled.back(), "handle 1 -1 again");
}

TEST_P(ScreenManagerTest, AnIdleScreenIsLeftAfterItsTimeOut) {
  push<1>();
  manager_->set_idle_timeout(1, 0);
  // The handler only ever says to stay; the time-out ends the run (-5 without modal screens).
  for (int i = 0; i < 1000; ++i) steps().push_back(answer(code_stay));
  manager_->monitor();
  EXPECT_FALSE(local().has_screens());
  EXPECT_GT(steps().size(), 900u);  // the passes waited instead of spinning
}

TEST_P(ScreenManagerTest, ASelectionAnsweredWithZeroRedisplaysTheScreen) {
  int copies = 0;
  int copies_after_answer = -1;
  video_->watch_front([&copies](const platform::MemorySurface&) { ++copies; });
  push<1>();
  steps() = {[this] {
               // The hot key selects guio 0 in the next step.
               DISPLAY& display = manager_->display(0);
               display.hot_key = 'h';
               display.hot_key_guio = 0;
               input_state.last_char = 'h';
               return int(code_stay);
             },
             [&copies] {
               copies = 0;
               return int(code_stay);
             },
             [&] {
               copies_after_answer = copies;
               return int(code_end_run);
             }};
  manager_->monitor();
  EXPECT_EQ(events()[2], "handle 1 0");
  EXPECT_EQ(copies_after_answer, 1);
}

TEST_P(ScreenManagerTest, ChangeRoutinesReachTheShownScreen) {
  push<1>();
  steps() = {[this] {
    DISPLAY& display = manager_->display(0);
    const int16_t label =
        display.add_guio(0, 10, 10, 200, 40, 0, 0, 0x10, 0, 0, 0, 1, 0, "before", 0, 0, 0, -1);
    manager_->change_guio_text(label, "Ok");
    EXPECT_STREQ(display.guios[label].text, "Ok");
    manager_->change_guio_text(-1, "nothing");
    return int(code_end_run);
  }};
  manager_->monitor();
  bool noted = false;
  for (const std::string& line : log())
    noted = noted || line.find("invalid guio passed to change routine") != std::string::npos;
  EXPECT_TRUE(noted);
}

}  // namespace

namespace {

TEST_P(ScreenManagerTest, DisconnectingStaysAndLeavingEverywhereFinishesThePlayer) {
  static int disconnected = -1;
  manager_->set_hooks({nullptr, [](int player) { disconnected = player; }});
  push<1>();
  steps() = {answer(code_disconnect), answer(code_leave_modal_everywhere)};
  manager_->monitor();
  EXPECT_EQ(disconnected, 0);
  // -12 stays; -8 without modal screens finishes the player, which ends the run.
  EXPECT_EQ(events(), (std::vector<std::string>{"setup 1", "handle 1 -1", "handle 1 -1",
                                                "shutdown 1", "exit 1"}));
}

TEST_P(ScreenManagerTest, BackgroundNamesAndTopLinesBelongToTheCurrentScreen) {
  push<1>();
  EXPECT_STREQ(manager_->get_background_name(), "\\");
  manager_->set_background_name("pitch.rgn");
  EXPECT_STREQ(manager_->background_name(), "pitch.rgn");
  manager_->set_background_name(nullptr);
  EXPECT_STREQ(manager_->get_background_name(), "");

  DISPLAY& display = manager_->display(0);
  const int16_t list = display.add_area(10, 10, 300, 200, 1, nullptr, 2, nullptr, 0, 0, -1);
  for (int line = 0; line < 6; ++line)
    display.add_guio(guio_clickable, 0, 0, 0, 0, 0, line, 0, 0, 0, 0, 1, 0, "x", 0, 1, 0, list);
  display.display_screen(-1, -1, -1, -1);
  display.areas[list].scroll_area(3);
  EXPECT_EQ(manager_->top_line(list), 3);
  // A remote player's top line is the one it reported last, for that area only.
  manager_->live_view(1).player_id = 7;
  manager_->record_scroll_change(1, list, 4);
  manager_->set_current_player(1);
  EXPECT_EQ(manager_->top_line(list), 4);
  EXPECT_EQ(manager_->top_line(int16_t(list + 1)), 0);
}

TEST_P(ScreenManagerTest, TheEndOfTheRunSaysSoOnTheScreen) {
  push<1>();
  manager_->monitor();
  // The status line of the end of the run: the progress bar's panel holds its text.
  EXPECT_EQ(front().pixel(105, 560), colour_grey);
}

}  // namespace
