#pragma once
// Every graphics test runs on a fresh null video back end, in a scratch folder that receives the
// message log, once with 5-6-5 and once with 5-5-5 pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/cursor.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graphics_context.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"
#include "framework/support/message_log.h"
#include "framework/support/process_state.h"
#include "tests/common/test_environment.h"

enum class Layout { rgb565, rgb555 };

inline std::string layout_name(const testing::TestParamInfo<Layout>& info) {
  return info.param == Layout::rgb565 ? "rgb565" : "rgb555";
}

class GraphicsTest : public testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    for (const std::string& name : testing_support::folder_setting_names)
      environment_.set(name, std::nullopt);
    environment_.set("PLATESHOP_PIXEL_FORMAT", is_555() ? "555" : "565");
    // The fonts that the build makes.
    environment_.set("BF_DATA", KIT_DATA_DIR);
    start_over();
  }

  void TearDown() override { reset_graphics_state(); }

  // A new run: fresh null back end, graphics not started, the next report begins a new log.
  void start_over() {
    auto video = std::make_unique<platform::NullVideo>();
    video_ = video.get();
    platform::install_video(std::move(video));  // before anything asks for a back end
    reset_graphics_state();
    restart_message_log();
  }

  static void reset_graphics_state() {
    reset_graphics_context();
    input_state = {};
  }

  bool is_555() const { return GetParam() == Layout::rgb555; }

  int start(int width = 1280, int height = 802, int flags = surface_flag_back_surface,
            int full_screen = 0) {
    return initialise_graphics(width, height, flags, 0, full_screen, "Picture Editor");
  }

  // The lines of the message log so far.
  std::vector<std::string> log() const { return testing_support::read_lines("msg.out"); }

  // The log lines that carry `text`, each as "'Graph'(line): text ".
  int reports_of(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log())
      if (line.rfind("'Graph'(", 0) == 0 && line.size() > text.size() + 1 &&
          line.compare(line.size() - text.size() - 1, text.size() + 1, text + " ") == 0)
        ++count;
    return count;
  }

  platform::MemorySurface& front() const { return *video_->front(); }
  platform::MemorySurface& back() const {
    return *static_cast<platform::MemorySurface*>(graphics_back_surface());
  }

  // The points of `rect` (inclusive) whose back-surface pixel is `colour`.
  std::vector<std::pair<int, int>> points_in(const ScreenRect& rect, uint16_t colour) const {
    std::vector<std::pair<int, int>> points;
    for (int y = rect.y1; y <= rect.y2; ++y)
      for (int x = rect.x1; x <= rect.x2; ++x)
        if (back().pixel(x, y) == colour) points.emplace_back(x, y);
    return points;
  }

  // Whether the whole back surface is still `colour`.
  bool back_is_all(uint16_t colour) const {
    return points_in({0, 0, screen_width - 1, screen_height - 1}, colour).size() ==
           static_cast<size_t>(screen_width) * screen_height;
  }

  testing_support::ScratchFolder folder_;
  testing_support::ScopedEnvironment environment_;
  platform::NullVideo* video_ = nullptr;
};
