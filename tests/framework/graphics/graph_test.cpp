/*
 * Runs start-up, copying to the screen, restoring and closing against platform::NullVideo, which
 * can be told to fail at a chosen step, and on surfaces that can be lost on demand. Failures and
 * desktop sizes are set before start(), lost surfaces after it. The tests tell three states apart
 * by the message log: before a start, calls report the missing surfaces; after a failed start they
 * stay silent; after closing they report again. The rectangle tests fix the clipping rules on
 * which the copying depends.
 */
#include <gtest/gtest.h>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/pixel_format.h"
#include "framework/language/language.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

using Step = platform::NullVideo::Step;

// Compared in full with the box a failed start shows; which of the two texts appears depends on
// the mode asked for, not on the step that failed.
constexpr const char* windowed_box =
    "Unable to initialise the graphics in windowed mode - please ensure that DirectX has been "
    "installed correctly and that your desktop is in at least 800 x 600 pixel resolution and is "
    "in 16 bit colour";
constexpr const char* full_screen_box =
    "Unable to initialise the graphics in full screen mode - please ensure that DirectX has been "
    "installed correctly and that your graphics adaptor supports 800 x 600 pixel resolution in "
    "16 bit colour";

// Has no SetUp of its own, as these tests choose metrics, failures and mode before they start.
class StartTest : public GraphicsTest {};

TEST_P(StartTest, OpensACentredWindowWithABlackScreen) {
  ASSERT_EQ(start(), 1);
  const platform::WindowPlacement& window = video_->window();
  EXPECT_EQ(window.title, "Picture Editor");
  EXPECT_EQ(window.client_width, 1280);
  EXPECT_EQ(window.client_height, 802);
  // Frame 3, caption 18 + frame 3 on a 1920 x 1080 desktop.
  EXPECT_EQ(window.outer_width, 1286);
  EXPECT_EQ(window.outer_height, 802 + 21 + 6);
  // Centred in what the frame leaves: (1920 - 6 - 1280) / 2 = 317 across and (1080 - 21 - 6 - 802)
  // / 2 = 125 down, with the half dropped.
  EXPECT_EQ(window.x, (1920 - 6 - 1280) / 2);
  EXPECT_EQ(window.y, (1080 - 21 - 6 - 802) / 2);
  EXPECT_TRUE(video_->window_visible());
  EXPECT_FALSE(video_->cooperative_full_screen());
  EXPECT_EQ(video_->display_bits(), 16);
  EXPECT_EQ(is_full_screen(), 0);
  EXPECT_EQ(graphics_not_ready, 0);
  EXPECT_EQ(screen_width, 1280);
  EXPECT_EQ(screen_height, 802);
  EXPECT_EQ(current_cursor_kind, cursor_busy);

  ASSERT_EQ(front().width(), 1280);
  ASSERT_EQ(front().height(), 802);
  // Samples a grid of 62 rows by 183 columns instead of the million pixels of the whole surface.
  for (int y = 0; y < 802; y += 13)
    for (int x = 0; x < 1280; x += 7) ASSERT_EQ(front().pixel(x, y), colour_black);
  EXPECT_TRUE(log().empty());
}

TEST_P(StartTest, AWindowLargerThanTheDesktopIsPlacedAsComputed) {
  platform::DisplayMetrics small = video_->metrics();
  small.desktop_width = 1024;
  small.desktop_height = 768;
  // Set before the start, since the placement is computed from it: 1024 - 6 - 1280 = -262 and 768
  // - 21 - 6 - 802 = -61.
  video_->set_metrics(small);
  ASSERT_EQ(start(), 1);
  // -262 / 2 and -61 / 2, both truncated toward zero.
  EXPECT_EQ(video_->window().x, -131);
  // Rounding down instead, as an arithmetic right shift does, would give -31.
  EXPECT_EQ(video_->window().y, -30);
}

TEST_P(StartTest, FullScreenCoversTheScreen) {
  ASSERT_EQ(start(1280, 802, surface_flag_back_surface, 1), 1);
  EXPECT_TRUE(video_->window().full_screen);
  EXPECT_EQ(video_->window().x, 0);
  EXPECT_EQ(video_->window().y, 0);
  // The outer width is the desktop's, not the 1280 asked for.
  EXPECT_EQ(video_->window().outer_width, 1920);
  EXPECT_TRUE(video_->cooperative_full_screen());
  EXPECT_EQ(is_full_screen(), 1);
}

TEST_P(StartTest, MissingPointerShapesFallBackToTheSystemPointers) {
  video_->set_missing_pointer_resources(true);
  // Missing shapes are no reason to fail: the start returns 1 and a pointer is still set.
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(video_->live_pointers(), 3);
  EXPECT_NE(video_->current_pointer(), 0);
}

// A step made to fail and the mode to start in, with the log text and the box text that must
// follow.
struct StartFailure {
  Step step;
  int full_screen;
  const char* report;
  const char* box;
};

TEST_P(StartTest, EveryFailingStepShowsTheModeBoxReportsAndLeavesTheLayerInert) {
  const StartFailure failures[] = {
      {Step::create_window, 0, "initialise_system() : unable to create main window", windowed_box},
      {Step::create_window, 1, "initialise_system() : unable to create main window",
       full_screen_box},
      {Step::open_device, 0, "initialise_graphics() : unable to create direct draw object",
       windowed_box},
      {Step::set_cooperative_level, 1, "initialise_graphics() : unable to set cooperative level",
       full_screen_box},
      {Step::set_display_mode, 0, "initialise_graphics() : unable to set display mode",
       windowed_box},
      {Step::create_front_surface, 1, "initialise_graphics() : unable to create front surface",
       full_screen_box},
      {Step::create_memory_surface, 0, "initialise_graphics() : unable to create back surface",
       windowed_box},
      {Step::create_clipper, 0, "initialise_graphics() : unable to create clipper object",
       windowed_box},
      {Step::bind_clipper, 0,
       "initialise_graphics() : unable to connect clipping object to main window", windowed_box},
      {Step::attach_clipper, 0,
       "initialise_graphics() : unable to add clipper object to front surface", windowed_box},
  };
  for (const StartFailure& failure : failures) {
    SCOPED_TRACE(failure.report);
    // Begins each case anew; boxes and reports carried over from the case before would break the
    // counts of one below.
    start_over();
    video_->fail_at(failure.step);
    EXPECT_EQ(start(1280, 802, surface_flag_back_surface, failure.full_screen), 0);
    ASSERT_EQ(video_->boxes().size(), 1u);
    EXPECT_EQ(video_->boxes()[0].title, "Error");
    EXPECT_EQ(video_->boxes()[0].text, failure.box);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(reports_of(failure.report), 1);

    // Inert: every operation gives its failure value and reports nothing more.
    EXPECT_EQ(graphics_not_ready, 1);
    ScreenRect rect;
    // With working graphics, 5000 would be reported at the right and at the bottom edge; here the
    // call returns before that check.
    EXPECT_EQ(set_drawing_rect(0, 0, 5000, 5000, &rect), 0);
    blit_to_front(0, 0, 10, 10);
    restore_graphics();
    EXPECT_EQ(make_colour(255, 255, 255), 0);
    EXPECT_EQ(log().size(), 1u);
  }
}

TEST_P(StartTest, ResettingTheContextLeavesNothingOfTheRunBehind) {
  ASSERT_EQ(start(), 1);
  // The calls from here to the reset move state away from its initial values, so that a reset
  // which left one of them alone would be caught.
  ASSERT_EQ(initialise_fonts(0), 1);
  set_cursor_protection(1);
  set_graphics_callbacks({.process_messages = [] {}});
  select_language_without_texts(2);
  ASSERT_GT(get_font_height(3), 0);

  reset_graphics_context();

  EXPECT_EQ(screen_width, 0);
  EXPECT_EQ(screen_height, 0);
  EXPECT_EQ(colour_yellow, 0);
  EXPECT_EQ(get_font_height(3), 0);
  EXPECT_EQ(current_cursor_kind, -1);
  EXPECT_EQ(cursor_protection, 0);
  EXPECT_EQ(graphics_back_surface(), nullptr);
  EXPECT_EQ(graphics_callbacks().process_messages, nullptr);
  EXPECT_EQ(get_language(), -1);
  EXPECT_FALSE(video_->has_window());
  // And it starts again as the first time.
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(screen_width, 1280);
  EXPECT_NE(colour_yellow, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StartTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

class DrawingRectTest : public GraphicsTest {};

// The expected rectangle is the clipped one, filled in even when the result is 0; reports counts
// the edges that lay outside.
struct RectCase {
  int x1, y1, x2, y2;
  int result;
  ScreenRect expected;
  int reports;
};

TEST_P(DrawingRectTest, NormalisesAndClipsEachEdge) {
  ASSERT_EQ(start(), 1);
  // For -1, 0, 10, 802 the left edge becomes 0 and the bottom 801, the last of 802 rows: two
  // edges, two reports, result 0. A caller must therefore test the result, as the rectangle alone
  // looks usable.
  const RectCase cases[] = {
      {10, 20, 30, 40, 1, {10, 20, 30, 40}, 0},
      {30, 40, 10, 20, 1, {10, 20, 30, 40}, 0},       // corners swapped
      {5, 5, 5, 5, 1, {5, 5, 5, 5}, 0},               // one pixel
      {0, 0, 1279, 801, 1, {0, 0, 1279, 801}, 0},     // the whole screen
      {0, 0, 1280, 801, 0, {0, 0, 1279, 801}, 1},     // one past the right edge
      {-1, 0, 10, 802, 0, {0, 0, 10, 801}, 2},        // left and bottom
      {-5, -5, 2000, 2000, 0, {0, 0, 1279, 801}, 4},  // every edge
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
    restart_message_log();
    ScreenRect rect;
    EXPECT_EQ(set_drawing_rect(c.x1, c.y1, c.x2, c.y2, &rect), c.result);
    EXPECT_EQ((std::vector<int>{rect.x1, rect.y1, rect.x2, rect.y2}),
              (std::vector<int>{c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2}));
    EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), c.reports);
  }
}

TEST_P(DrawingRectTest, RefusesAMissingRectangle) {
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(set_drawing_rect(0, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(reports_of("set_drawing_rect() : rectangle passed is null"), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawingRectTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

class BlitTest : public GraphicsTest {
 protected:
  // Paints the whole back surface with one colour, without showing it.
  void paint_back(uint16_t colour) {
    // This rectangle excludes its right and bottom edges, so the full width and height reach
    // exactly the last column and row.
    graphics_back_surface()->fill(platform::PixelRect{0, 0, screen_width, screen_height}, colour);
  }
};

TEST_P(BlitTest, CopiesExactlyTheRectangle) {
  ASSERT_EQ(start(), 1);
  const uint16_t white = make_colour(255, 255, 255);
  paint_back(white);
  // Cleared because the start has already shown the black screen with a copy of its own.
  front_updated = 0;
  blit_to_front(110, 60, 100, 50);  // corners in either order
  EXPECT_EQ(front_updated, 1);
  // Looks five pixels past the rectangle on all sides, so a copy one row or column too large is
  // caught.
  for (int y = 45; y < 66; ++y)
    for (int x = 95; x < 116; ++x) {
      const bool inside = x >= 100 && x <= 110 && y >= 50 && y <= 60;
      ASSERT_EQ(front().pixel(x, y), inside ? white : colour_black) << x << "," << y;
    }
  EXPECT_TRUE(log().empty());
}

TEST_P(BlitTest, ARectangleOffTheScreenCopiesNothingAndIsReportedTwice) {
  ASSERT_EQ(start(), 1);
  paint_back(make_colour(255, 255, 255));
  front_updated = 0;
  blit_to_front(1200, 0, 1280, 10);
  EXPECT_EQ(front().pixel(1279, 0), colour_black);
  // Column 1200 is on the screen, yet it is not copied either: the blit refuses rather than clips.
  EXPECT_EQ(front().pixel(1200, 0), colour_black);
  EXPECT_EQ(front_updated, 0);
  EXPECT_EQ(reports_of("set_drawing_rect() : rectangle is outside the screen"), 1);
  EXPECT_EQ(reports_of("blit_to_front() : unable to set drawing rectangle"), 1);
}

TEST_P(BlitTest, OneSurfaceOnlyIsReported) {
  // Start-up itself shows the black screen with a blit, which is refused the same way.
  ASSERT_EQ(start(1280, 802, 0), 1);
  // Started without the back surface flag, both functions return the same surface, and the start
  // still succeeds.
  EXPECT_EQ(graphics_back_surface(), graphics_front_surface());
  EXPECT_EQ(reports_of("blit_to_front() : only one surface exists"), 1);
  blit_to_front(0, 0, 10, 10);
  EXPECT_EQ(reports_of("blit_to_front() : only one surface exists"), 2);
}

TEST_P(BlitTest, BeforeStartUpThereIsNothingToCopy) {
  blit_to_front(0, 0, 10, 10);
  EXPECT_EQ(reports_of("blit_to_front() : no front surface exists"), 1);
}

struct PointerCase {
  int protection;
  int mouse_x, mouse_y;
  int x1, y1, x2, y2;
  bool hidden;
};

TEST_P(BlitTest, HidesThePointerWhileCopyingNearIt) {
  ASSERT_EQ(start(), 1);
  // The guarded box reaches from 4 pixels before the mouse position to 14 past it: for x = 100
  // that is 96 to 114. A copy that ends at 95 or begins at 115 leaves the pointer alone, while one
  // that reaches 96 or begins at 114 hides it.
  const PointerCase cases[] = {
      {1, 100, 100, 90, 90, 110, 110, true},
      {1, 100, 100, 114, 114, 200, 200, true},  // overlaps the pointer's lower right
      {1, 100, 100, 115, 0, 200, 200, false},   // starts where the box ends
      {1, 100, 100, 0, 0, 95, 200, false},      // ends where the box starts
      {1, 100, 100, 0, 0, 96, 96, true},
      {1, 100, 100, 500, 500, 600, 600, false},
      {0, 100, 100, 90, 90, 110, 110, false},  // protection off
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
    set_cursor_protection(c.protection);
    input_state.mouse_x = c.mouse_x;
    input_state.mouse_y = c.mouse_y;
    // Hides add up from case to case, so only the difference belongs to this blit.
    const int hides_before = video_->pointer_hides();
    blit_to_front(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(video_->pointer_hides() - hides_before, c.hidden ? 1 : 0);
    // Hides and shows must pair up; a count other than 0 would carry over into the next copy.
    EXPECT_EQ(video_->pointer_show_count(), 0);  // shown again afterwards
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlitTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

class RestoreTest : public GraphicsTest {};

TEST_P(RestoreTest, BringsBackLostSurfaces) {
  ASSERT_EQ(start(), 1);
  // The cast gives access to the memory surface's controls for losing and refusing, used below.
  auto* back = static_cast<platform::MemorySurface*>(graphics_back_surface());
  front().lose();
  back->lose();
  // A lost surface refuses its lock, so nothing can be drawn or copied into it.
  uint16_t* pixels = nullptr;
  int pitch = 0;
  EXPECT_FALSE(back->lock({0, 0, 1, 1}, platform::LockMode::write, &pixels, &pitch));
  restore_graphics();
  EXPECT_FALSE(front().is_lost());
  EXPECT_FALSE(back->is_lost());
  EXPECT_TRUE(log().empty());
}

TEST_P(RestoreTest, ReportsSurfacesThatStayLost) {
  ASSERT_EQ(start(), 1);
  auto* back = static_cast<platform::MemorySurface*>(graphics_back_surface());
  front().lose();
  front().refuse_restore(true);
  back->lose();
  back->refuse_restore(true);
  restore_graphics();
  // A front surface that stays lost does not end the call: the back one is tried and reported as
  // well.
  EXPECT_EQ(reports_of("restore_graphics() : unable to restore front surface"), 1);
  EXPECT_EQ(reports_of("restore_graphics() : unable to restore back surface"), 1);
}

TEST_P(RestoreTest, ReportsMissingSurfacesBeforeStartUp) {
  restore_graphics();
  EXPECT_EQ(reports_of("restore_graphics() : no front surface exists"), 1);
  EXPECT_EQ(reports_of("restore_graphics() : no back surface exists"), 1);
}

TEST_P(RestoreTest, CloseReleasesEverythingAndPutsThePointerBack) {
  const platform::PointerHandle before = video_->system_pointer(platform::SystemPointer::arrow);
  // The test sets a pointer of its own first, so that closing has a known one to put back.
  video_->set_pointer(before);
  ASSERT_EQ(start(), 1);
  EXPECT_NE(video_->current_pointer(), before);
  close_graphics();
  EXPECT_EQ(video_->current_pointer(), before);
  EXPECT_EQ(video_->live_pointers(), 1);  // only the test's own
  EXPECT_FALSE(video_->has_window());
  EXPECT_FALSE(video_->device_open());
  EXPECT_EQ(graphics_back_surface(), nullptr);
  blit_to_front(0, 0, 1, 1);
  // After closing, the call reports as it does before a first start, rather than staying silent as
  // after a failed one.
  EXPECT_EQ(reports_of("blit_to_front() : no front surface exists"), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RestoreTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
