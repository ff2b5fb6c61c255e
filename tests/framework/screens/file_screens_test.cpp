// The file screen: what it hands back to the screen that opened it.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/platform/messages.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/failure_reports.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

std::deque<std::function<int()>>& steps() {
  static std::deque<std::function<int()>> list;
  return list;
}

void set_up_opener() {}
int handle_opener(int16_t) {
  if (steps().empty()) return code_end_run;
  const auto step = steps().front();
  steps().pop_front();
  return step();
}

class FileScreensTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    set_failure_handlers({[](const char*, const char*) {}, nullptr, nullptr});
    ASSERT_EQ(start(), 1);
    steps().clear();
    modal_result() = ModalResult{};
  }
  void TearDown() override {
    screen_manager().release_screens();
    set_failure_handlers({});
    GraphicsTest::TearDown();
  }

  // Opens the file screen from a screen of its own and presses `key` there; the opener's next
  // call writes down what came back.
  ModalResult run_with_key(FileScreenRequest request, int key) {
    ModalResult seen;
    steps() = {[request, key] {
                 select_file_screen(request);
                 input_state.last_key = key;
                 return int(code_rebuild);
               },
               [&seen] {
                 seen = modal_result();
                 return int(code_end_run);
               }};
    screen_manager().new_screen(set_up_opener, handle_opener, 0, nullptr, nullptr);
    screen_manager().monitor();
    return seen;
  }

  char directory_[path_capacity] = ".";
};
INSTANTIATE_TEST_SUITE_P(Layouts, FileScreensTest, testing::Values(Layout::rgb565), layout_name);

TEST_P(FileScreensTest, EscapeHandsBackNothingWithTheOpenersAction) {
  FileScreenRequest request;
  request.header = "Header";
  request.title = "Title";
  request.directory = directory_;
  request.action = 77;
  const ModalResult result = run_with_key(request, platform::vk::escape);
  EXPECT_EQ(result.action, 77);
  EXPECT_EQ(result.value, 0);
}

TEST_P(FileScreensTest, SavingAddsTheExtensionOnlyWhenTheNameLacksIt) {
  for (const char* name : {"pic", "pic.rgn", "PIC.RGN"}) {
    FileScreenRequest request;
    request.header = "Header";
    request.title = "Title";
    request.mode = file_mode_save;
    request.directory = directory_;
    request.extension = ".rgn";
    request.default_name = name;
    request.action = 5;
    // The name box takes Return for itself; the Ok button is pressed through a hot key once
    // the file screen is up.
    screen_manager().set_hooks({[] {
                                  DISPLAY& d = *screen_manager().current_player_display();
                                  for (int16_t i = 0; i < d.guios_allocated; ++i) {
                                    if (std::string(d.guios[i].text) != "Ok") continue;
                                    d.hot_key = 'k';
                                    d.hot_key_guio = i;
                                    input_state.last_char = 'k';
                                  }
                                },
                                nullptr});
    const ModalResult result = run_with_key(request, 0);
    screen_manager().set_hooks({});
    EXPECT_EQ(result.value, 1) << name;
    const std::string path = result.path;
    EXPECT_EQ(std::filesystem::path(path).filename().string(),
              std::string(name) + (std::string(name) == "pic" ? ".rgn" : ""))
        << path;
  }
}

}  // namespace
