/*
 * Checks the darkening, grey scale and fade operations by painting known colours and comparing the
 * resulting pixels, on the back surface for effects done in place and frame by frame on the front
 * surface for fades. Expected colours are mostly worked out with the same packing helpers, since
 * the two layouts round differently. The fade fixture builds on the effects fixture and adds a
 * recorder, which has to be installed before the fade runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/effects.h"
#include "framework/graphics/pixel_format.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

class EffectsTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
    white_ = make_colour(255, 255, 255);
  }
  std::vector<int> components(uint16_t colour) const {
    int r = 0, g = 0, b = 0;
    split_colour(colour, &r, &g, &b);
    return {r, g, b};
  }
  uint16_t white_ = 0;
};

TEST_P(EffectsTest, DarkeningTwiceLeavesAboutAThirdTruncatedAtEachStep) {
  draw_rectangle(0, 0, 99, 99, 0, white_);
  darken_screen(10, 10, 19, 19);
  // Packing keeps multiples of 8 (4 for 5-6-5 green), so both steps round down: 60 % of 248 is
  // 148.8 and becomes 144, 60 % of 144 is 86.4 and becomes 80.
  darken_screen(10, 10, 19, 19);
  // White is 248 (252 for 5-6-5 green); 60 % packs to 144 (148), and 60 % of that to 80 (88).
  EXPECT_EQ(components(back().pixel(10, 10)), (std::vector<int>{80, is_555() ? 80 : 88, 80}));
  EXPECT_EQ(back().pixel(9, 10), white_);
  EXPECT_EQ(back().pixel(20, 19), white_);
  darken_screen(1270, 0, 1280, 5);
  EXPECT_EQ(reports_of("darken_screen() : unable to set drawing rectangle"), 1);
}

TEST_P(EffectsTest, DarkeningEveryColourIsSixtyPercentOfIt) {
  {
    // This rectangle excludes its right and bottom edges, unlike the one passed to darken_screen
    // below; both cover 256 x 256 pixels. The braces end the lock before the darkening works on
    // the same surface.
    platform::SurfaceLock lock(back(), {0, 0, 256, 256}, platform::LockMode::write);
    // Colour 0x1234 lands in row 0x12, column 0x34. The counter is an int because a 16-bit one
    // would wrap before reaching 0x10000.
    for (int c = 0; c < 0x10000; ++c) lock.row(c / 256)[c % 256] = static_cast<uint16_t>(c);
  }
  darken_screen(0, 0, 255, 255);
  for (int c = 0; c < 0x10000; ++c)
    ASSERT_EQ(back().pixel(c % 256, c / 256), shade_colour(static_cast<uint16_t>(c), 60)) << c;
}

TEST_P(EffectsTest, GreyScaleTakesTheMeanOfTheComponents) {
  const uint16_t orange = make_colour(255, 128, 0);
  draw_rectangle(0, 0, 9, 9, 0, orange);
  grey_scale_backbuffer(0, 0, 4, 9);
  const std::vector<int> c = components(orange);
  // Taken from the packed components, 248 + 128 + 0, so the mean is 125 and not the 127 of the
  // values passed in.
  const int grey = (c[0] + c[1] + c[2]) / 3;
  EXPECT_EQ(back().pixel(4, 9), make_colour(grey, grey, grey));
  EXPECT_EQ(back().pixel(5, 9), orange);
  // Off the screen: only the rectangle check reports.
  grey_scale_backbuffer(0, 0, 1280, 9);
  EXPECT_EQ(log().size(), 1u);
}

class FadeTest : public EffectsTest {
 protected:
  // Records the pixel at (x, y) of every frame copied to the screen.
  std::vector<uint16_t>& watch(int x, int y) {
    video_->watch_front([this, x, y](const platform::MemorySurface& front) {
      frames_.push_back(front.pixel(x, y));
    });
    // A reference, so the caller sees frames that are recorded later.
    return frames_;
  }
  std::vector<uint16_t> frames_;
};

TEST_P(FadeTest, FadesInFromBlackAndOutToBlack) {
  draw_rectangle(0, 0, 9, 9, 0, white_);
  const auto& frames = watch(5, 5);
  fade_to_front(0, 0, 9, 9, 1);
  // One step gives two frames, 0 % and 100 %; a negative count runs the other way.
  EXPECT_EQ(frames, (std::vector<uint16_t>{colour_black, white_}));
  EXPECT_EQ(back().pixel(5, 5), white_);

  frames_.clear();
  fade_to_front(0, 0, 9, 9, -1);
  EXPECT_EQ(frames, (std::vector<uint16_t>{white_, colour_black}));
  EXPECT_EQ(back().pixel(5, 5), colour_black);
}

TEST_P(FadeTest, EachFrameShadesEveryColourOfThePicture) {
  const uint16_t orange = make_colour(255, 128, 0);
  draw_rectangle(0, 0, 9, 9, 0, white_);
  draw_rectangle(5, 0, 9, 9, 0, orange);
  std::vector<uint16_t> left, right;
  video_->watch_front([&](const platform::MemorySurface& front) {
    left.push_back(front.pixel(0, 0));
    right.push_back(front.pixel(9, 9));
  });
  fade_to_front(0, 0, 9, 9, -4);
  const std::vector<int> percents = {100, 75, 50, 25, 0};
  ASSERT_EQ(left.size(), percents.size());
  for (size_t k = 0; k < percents.size(); ++k) {
    // Shaded from the original colour, not from the previous frame, so rounding does not build up
    // as it does when darken_screen runs twice.
    EXPECT_EQ(left[k], shade_colour(white_, percents[k])) << k;
    EXPECT_EQ(right[k], shade_colour(orange, percents[k])) << k;
  }
  EXPECT_EQ(back().pixel(20, 20), colour_black);  // outside: untouched
}

TEST_P(FadeTest, RefusesZeroStepsAndRectanglesOffTheScreen) {
  draw_rectangle(0, 0, 9, 9, 0, white_);
  const auto& frames = watch(5, 5);
  fade_to_front(0, 0, 9, 9, 0);
  EXPECT_EQ(reports_of("fade_to_front() : steps passed is 0"), 1);
  fade_to_front(1275, 0, 1280, 9, 2);
  EXPECT_EQ(reports_of("fade_to_front() : unable to set drawing rectangle"), 1);
  // One report for the zero steps and two for the rectangle, from the check and from the fade.
  EXPECT_EQ(log().size(), 3u);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(back().pixel(5, 5), white_);
}

TEST_P(FadeTest, ALostBackSurfaceCannotBeCaptured) {
  back().lose();
  fade_to_front(0, 0, 9, 9, 2);
  EXPECT_EQ(reports_of("capture_region() : unable to lock back surface"), 1);
  EXPECT_EQ(reports_of("fade_to_front() : unable to capture region"), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EffectsTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);
// GoogleTest does not run a base fixture's tests for a derived one, so this suite needs an
// instantiation of its own.
INSTANTIATE_TEST_SUITE_P(Layouts, FadeTest, testing::Values(Layout::rgb565, Layout::rgb555),
                         layout_name);

}  // namespace
