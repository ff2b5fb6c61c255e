/*
 * Checks the in-memory surface of 16-bit pixels: locking, filling, copying, clearing and loss.
 * Rectangles are given as left, top, right, bottom, with the right and bottom edges excluded.
 * Lock, fill and blit report a refusal by returning false, and a lock must end before the next one
 * can begin. A lost surface refuses all three until restore succeeds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/platform/surface.h"

namespace {

using platform::LockMode;
using platform::MemorySurface;
using platform::PixelRect;

TEST(MemorySurface, LocksOnlyRectanglesInsideItOneAtATime) {
  MemorySurface surface(8, 4, platform::masks_565);
  uint16_t* pixels = nullptr;
  int pitch = 0;
  // In turn: a negative left edge, a right edge of 9 on a width of 8, a bottom of 5 on a height of
  // 4, and an empty rectangle whose left equals its right.
  const PixelRect refused[] = {{-1, 0, 2, 2}, {0, 0, 9, 1}, {0, 3, 1, 5}, {2, 2, 2, 3}};
  for (const PixelRect& r : refused)
    EXPECT_FALSE(surface.lock(r, LockMode::read, &pixels, &pitch)) << r.left << "," << r.top;

  ASSERT_TRUE(surface.lock({2, 1, 4, 3}, LockMode::write, &pixels, &pitch));
  // The pitch counts bytes, not pixels: 8 pixels of 2 bytes, the whole surface's row and not the
  // locked part.
  EXPECT_EQ(pitch, 16);
  // The pointer starts at the rectangle's own corner: one row of 8 pixels down, then 2 across.
  EXPECT_EQ(pixels, surface.pixels() + 8 + 2);
  EXPECT_FALSE(surface.lock({0, 0, 1, 1}, LockMode::read, &pixels, &pitch));
  surface.unlock();
  EXPECT_TRUE(surface.lock({0, 0, 1, 1}, LockMode::read, &pixels, &pitch));
  surface.unlock();
}

TEST(MemorySurface, FillsAndCopiesRectangles) {
  MemorySurface back(6, 5, platform::masks_555);
  MemorySurface front(6, 5, platform::masks_555);
  ASSERT_TRUE(back.fill({1, 1, 4, 3}, 0x1234));
  // Source (1, 1) lands on (2, 2), so the copied block covers x 2 to 4 and y 2 to 3.
  ASSERT_TRUE(front.blit({2, 2, 5, 4}, back, {1, 1, 4, 3}));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(back.pixel(x, y), (x >= 1 && x < 4 && y >= 1 && y < 3) ? 0x1234 : 0);
      EXPECT_EQ(front.pixel(x, y), (x >= 2 && x < 5 && y >= 2 && y < 4) ? 0x1234 : 0);
    }
  EXPECT_FALSE(front.blit({0, 0, 2, 2}, back, {0, 0, 3, 2}));  // sizes differ
}

// A new surface skips the writes of clearing it to 0 until something is drawn on it: every way of
// drawing must end that, so that the next clear really clears.
TEST(MemorySurface, AClearAfterAnyDrawingClears) {
  const std::function<void(MemorySurface&, MemorySurface&)> drawings[] = {
      [](MemorySurface& surface, MemorySurface&) {
        surface.fill({0, 0, 2, 2}, 0x0F0F);
      },
      [](MemorySurface& surface, MemorySurface&) {
        uint16_t* pixels = nullptr;
        int pitch = 0;
        ASSERT_TRUE(surface.lock({0, 0, 2, 2}, LockMode::write, &pixels, &pitch));
        pixels[0] = 0x0F0F;
        surface.unlock();
      },
      [](MemorySurface& surface, MemorySurface& drawn) {
        ASSERT_TRUE(surface.blit({0, 0, 2, 2}, drawn, {0, 0, 2, 2}));
      },
  };
  for (const auto& draw : drawings) {
    // Each round gets new surfaces, so one way of drawing cannot end the undrawn state on behalf
    // of the next.
    MemorySurface surface(4, 3, platform::masks_565);
    MemorySurface drawn(4, 3, platform::masks_565);
    ASSERT_TRUE(drawn.fill({0, 0, 4, 3}, 0x0F0F));
    ASSERT_TRUE(surface.fill({0, 0, 4, 3}, 0));  // a clear of a new surface
    draw(surface, drawn);
    EXPECT_EQ(surface.pixel(0, 0), 0x0F0F);
    ASSERT_TRUE(surface.fill({0, 0, 4, 3}, 0));
    EXPECT_EQ(surface.pixel(0, 0), 0);
    // Copying from a surface that was never drawn on must still overwrite the old pixels with 0;
    // it cannot be skipped just because the source is blank.
    MemorySurface blank(4, 3, platform::masks_565);
    ASSERT_TRUE(surface.fill({0, 0, 4, 3}, 0x0F0F));
    ASSERT_TRUE(surface.blit({0, 0, 4, 3}, blank, {0, 0, 4, 3}));  // blank over drawn
    EXPECT_EQ(surface.pixel(3, 2), 0);
  }
}

TEST(MemorySurface, ALostSurfaceRefusesEverythingUntilRestored) {
  MemorySurface surface(4, 4, platform::masks_565);
  MemorySurface other(4, 4, platform::masks_565);
  uint16_t* pixels = nullptr;
  int pitch = 0;
  surface.lose();
  EXPECT_FALSE(surface.lock({0, 0, 1, 1}, LockMode::read, &pixels, &pitch));
  EXPECT_FALSE(surface.fill({0, 0, 1, 1}, 1));
  EXPECT_FALSE(other.blit({0, 0, 1, 1}, surface, {0, 0, 1, 1}));  // lost as a source too
  // A refused restore leaves the surface lost, so a caller has to check the result and try again.
  surface.refuse_restore(true);
  EXPECT_FALSE(surface.restore());
  EXPECT_TRUE(surface.is_lost());
  surface.refuse_restore(false);
  EXPECT_TRUE(surface.restore());
  EXPECT_TRUE(surface.fill({0, 0, 1, 1}, 1));
}

TEST(SurfaceLock, UnlocksWhenItGoesOutOfScope) {
  MemorySurface surface(4, 4, platform::masks_565);
  {
    platform::SurfaceLock lock(surface, {0, 1, 4, 3}, LockMode::write);
    ASSERT_TRUE(lock.locked());
    // Rows and columns count from the locked rectangle's corner: row 1 under a top of 1 is surface
    // row 2.
    lock.row(1)[3] = 7;
  }
  EXPECT_EQ(surface.pixel(3, 2), 7);
  EXPECT_TRUE(surface.fill({0, 0, 1, 1}, 1));  // no longer locked
}

}  // namespace
