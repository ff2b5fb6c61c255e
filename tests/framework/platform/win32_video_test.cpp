// The Win32 video back end in a real window: it needs a desktop (under Wine, an X display).

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/platform/messages.h"
#include "framework/platform/video.h"
#include "framework/platform/win32/win32_video.h"
#include "tests/common/test_environment.h"

namespace {

using platform::Message;
using platform::PixelRect;
namespace msg = platform::msg;

constexpr const char* title = "Win32 video test";
constexpr int client_width = 320;
constexpr int client_height = 200;

// Gives a test its Win32 back end, or skips the test when none can be made. The test calls
// open_window first, then drives the window with plain Windows calls through window_ and watches
// the outcome through video_ and front_.
class Win32VideoTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why_not;
    video_ = platform::create_win32_video(&why_not);
    // Under Wine without an X display there is no desktop to put a window on.
    if (!video_) GTEST_SKIP() << why_not;
  }

  // A shown window with its front surface, as the graphics layer opens it.
  void open_window() {
    platform::WindowPlacement placement;
    placement.title = title;
    placement.x = 20;
    placement.y = 30;
    placement.client_width = client_width;
    placement.client_height = client_height;
    ASSERT_TRUE(video_->create_window(placement));
    video_->show_window();
    ASSERT_TRUE(video_->open_device());
    ASSERT_TRUE(video_->set_cooperative_level(false));
    ASSERT_TRUE(video_->set_display_mode(1024, 768, 16));
    front_ = video_->create_front_surface();
    ASSERT_NE(front_, nullptr);
    // The window is looked up from outside, by class and title, so that tests can post to it and
    // read its pixels.
    window_ = FindWindowA("main", title);
    ASSERT_NE(window_, nullptr);
    drain();
  }

  // Takes every message that is waiting, in order.
  std::vector<Message> drain() {
    std::vector<Message> messages;
    while (video_->peek_message()) messages.push_back(video_->get_message());
    return messages;
  }

  // Reads client coordinates from the window itself rather than from front_, so it shows what
  // really reached the window. The device context has to be released after each read.
  COLORREF window_pixel(int x, int y) {
    HDC dc = GetDC(window_);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return colour;
  }

  std::unique_ptr<platform::Video> video_;
  platform::Surface* front_ = nullptr;
  HWND window_ = nullptr;
};

// Whether `colour` is near 8-bit red, green, blue: a 5- or 6-bit channel widens to 8 bits by
// shifting or by repeating its top bits, depending on the driver.
void expect_colour(COLORREF colour, int red, int green, int blue, const char* where) {
  // The tolerance of 8 admits both ways of widening: a full 5-bit channel, 31, becomes 248 by
  // shifting and 255 by repeating.
  EXPECT_NEAR(GetRValue(colour), red, 8) << where;
  EXPECT_NEAR(GetGValue(colour), green, 8) << where;
  EXPECT_NEAR(GetBValue(colour), blue, 8) << where;
}

TEST_F(Win32VideoTest, TheClientAreaHasTheAskedSize) {
  open_window();
  RECT client{};
  ASSERT_TRUE(GetClientRect(window_, &client));
  EXPECT_EQ(client.right - client.left, client_width);
  EXPECT_EQ(client.bottom - client.top, client_height);
  EXPECT_EQ(front_->width(), client_width);
  EXPECT_EQ(front_->height(), client_height);
  const platform::DisplayMetrics metrics = video_->metrics();
  EXPECT_GT(metrics.desktop_width, 0);
  EXPECT_GT(metrics.caption_height, 0);
}

TEST_F(Win32VideoTest, ARectangleCopiedToTheFrontReachesTheWindowInEitherLayout) {
  // The same three colours as each format stores them. In 555 each channel has 5 bits; 565 gives
  // green a sixth, which moves red up by one.
  const struct {
    const char* format;
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    uint32_t green_mask;
  } layouts[] = {{"565", 0xF800, 0x07E0, 0x001F, 0x07E0}, {"555", 0x7C00, 0x03E0, 0x001F, 0x03E0}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.format);
    testing_support::ScopedEnvironment environment;
    environment.set("PLATESHOP_PIXEL_FORMAT", std::string(layout.format));
    // The variable is set before the back end is made anew. The old one is destroyed first,
    // because both use the same window title, which open_window searches by.
    video_.reset();
    SetUp();
    // SetUp is called by hand here, so its skip only marks the test and returns; the body has to
    // stop by itself.
    if (IsSkipped()) return;
    open_window();
    EXPECT_EQ(front_->masks().green, layout.green_mask);

    std::unique_ptr<platform::MemorySurface> back = video_->create_memory_surface(100, 60);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->fill({0, 0, 100, 60}, layout.red));
    ASSERT_TRUE(back->fill({50, 0, 100, 60}, layout.blue));
    // With right and bottom excluded, the copy covers x 10 to 109 and y 20 to 79. That is why
    // (109, 79) must be blue and (110, 79) still black.
    ASSERT_TRUE(front_->blit({10, 20, 110, 80}, *back, {0, 0, 100, 60}));
    expect_colour(window_pixel(10, 20), 255, 0, 0, "top left of the copy");
    expect_colour(window_pixel(109, 79), 0, 0, 255, "bottom right of the copy");
    expect_colour(window_pixel(9, 20), 0, 0, 0, "left of the copy");
    expect_colour(window_pixel(110, 79), 0, 0, 0, "right of the copy");

    // Pixels written under a lock appear when it ends.
    {
      platform::SurfaceLock lock(*front_, {200, 100, 210, 110}, platform::LockMode::write);
      ASSERT_TRUE(lock.locked());
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) lock.row(y)[x] = layout.green;
    }
    expect_colour(window_pixel(205, 105), 0, 255, 0, "inside the locked rectangle");

    // A repaint shows the picture again without the program, and tells it to redraw.
    InvalidateRect(window_, nullptr, TRUE);
    // UpdateWindow has the window procedure paint at once, without going through the message
    // queue, so the pixel can be checked before drain runs.
    UpdateWindow(window_);
    expect_colour(window_pixel(10, 20), 255, 0, 0, "after a repaint");
    bool paint = false;
    for (const Message& message : drain()) paint = paint || message.message == msg::paint;
    EXPECT_TRUE(paint);
  }
}

TEST_F(Win32VideoTest, TheWindowsInputBecomesTheKitsMessages) {
  open_window();
  // Posted messages wait in the thread's queue until drain takes them. F1 types no character, so
  // the only character expected is the one posted next.
  PostMessageA(window_, WM_KEYDOWN, VK_F1, 0);
  PostMessageA(window_, WM_CHAR, 0xE9, 0);  // é in Windows-1252
  PostMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(-3, 150));
  PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
  PostMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
  PostMessageA(window_, WM_CLOSE, 0, 0);
  // Messages the program posts itself keep their place among the window's.
  video_->post_message(Message{msg::right_button_down, 0, platform::pack_position(5, 6)});
  video_->post_message(Message{msg::quit, 7, 0});

  std::vector<Message> messages;
  // Paint and activation messages depend on what the desktop does meanwhile, so they are left out
  // of the comparison.
  for (const Message& message : drain())
    if (message.message != msg::paint && message.message != msg::activate &&
        message.message != msg::activate_app)
      messages.push_back(message);
  // The button flags do not come through: MK_LBUTTON was posted, yet wparam is 0. Positions are
  // compared in the packed form, so the -3 must survive as a signed word.
  const Message expected[] = {
      {msg::key_down, VK_F1, 0},
      {msg::character, 0xE9, 0},
      {msg::mouse_move, 0, platform::pack_position(-3, 150)},
      {msg::left_button_down, 0, platform::pack_position(10, 20)},
      {msg::left_button_up, 0, platform::pack_position(11, 21)},
      {msg::close, 0, 0},
      {msg::right_button_down, 0, platform::pack_position(5, 6)},
      {msg::quit, 7, 0},
  };
  ASSERT_EQ(messages.size(), std::size(expected));
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].message, expected[i].message) << i;
    EXPECT_EQ(messages[i].wparam, expected[i].wparam) << i;
    EXPECT_EQ(messages[i].lparam, expected[i].lparam) << i;
  }
  // Closing is the program's decision: the window stays.
  EXPECT_TRUE(IsWindow(window_));
}

TEST_F(Win32VideoTest, WaitingEndsWhenAMessageArrives) {
  open_window();
  // Posted before the wait starts, so the wait has to notice a message that is already queued, not
  // just a new arrival.
  PostMessageA(window_, WM_KEYDOWN, 'A', 0);
  // Would sleep the whole minute if the waiting message were not seen.
  video_->wait_for_message(60000);
  ASSERT_TRUE(video_->peek_message());
  EXPECT_EQ(video_->get_message().message, msg::key_down);
}

TEST_F(Win32VideoTest, ThePointerShapesComeFromTheProgramsResources) {
  open_window();
  const struct {
    int resource;
    int hotspot_x;
    int hotspot_y;
  } shapes[] = {{platform::pointer_resource_normal, 0, 0},
                {platform::pointer_resource_pointing, 7, 0},
                {platform::pointer_resource_busy, 11, 14}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.resource);
    const platform::PointerHandle pointer = video_->load_pointer(shape.resource);
    ASSERT_NE(pointer, 0);
    video_->set_pointer(pointer);
    EXPECT_EQ(video_->current_pointer(), pointer);
    ICONINFO info{};
    // GetCursor tells what Windows itself now uses, so this checks the real shape and not just the
    // remembered handle. A false fIcon means a cursor rather than an icon.
    ASSERT_TRUE(GetIconInfo(GetCursor(), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(static_cast<int>(info.xHotspot), shape.hotspot_x);
    EXPECT_EQ(static_cast<int>(info.yHotspot), shape.hotspot_y);
    // GetIconInfo creates these bitmaps for the caller, who must delete them; a monochrome cursor
    // has no colour bitmap.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  EXPECT_EQ(video_->load_pointer(102), 0);
  const platform::PointerHandle wait = video_->system_pointer(platform::SystemPointer::wait);
  ASSERT_NE(wait, 0);
  video_->set_pointer(wait);
  EXPECT_EQ(video_->current_pointer(), wait);
  // Destroying the pointer in use must also clear it, so that no dead handle stays current.
  video_->destroy_pointer(wait);
  EXPECT_EQ(video_->current_pointer(), 0);
}

// Carries the text from close_box to the test, since a timer callback can return nothing.
std::string box_text;

// Reads what the system's box says and closes it, once it is up, from inside its own loop.
void CALLBACK close_box(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowA(nullptr, "Win32 box title");
  // The box may not be up at this tick; the timer keeps running and tries again 50 ms later.
  if (!box) return;
  KillTimer(nullptr, timer);
  char text[64] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the box's static text
  box_text = text;
  // Posted rather than sent, so this callback returns before the box handles its OK and closes.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(Win32VideoTest, TheMessageBoxShowsTheTextAndReturnsWhenClosed) {
  open_window();
  // The call to message_box returns only after the box is closed, so the closing must be arranged
  // beforehand. The box's own message loop dispatches this timer and so runs close_box on the same
  // thread. With no window given, Windows picks the timer's id, which close_box receives and uses
  // to stop it.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, close_box);
  ASSERT_NE(timer, 0u);
  video_->message_box("Win32 box title", "Caf\xE9 closed");
  EXPECT_EQ(box_text, "Caf\xE9 closed");
  EXPECT_EQ(FindWindowA(nullptr, "Win32 box title"), nullptr);
}

TEST(Win32VideoChoice, TheWindowsBackEndUnlessNullIsAsked) {
  std::string why_not;
  if (!platform::create_win32_video(&why_not)) GTEST_SKIP() << why_not;
  testing_support::ScopedEnvironment environment;
  environment.set("PLATESHOP_VIDEO", std::nullopt);
  // Installing null drops the current back end, so the next platform::video() chooses again from
  // the environment.
  platform::install_video(nullptr);
  EXPECT_STREQ(platform::video().name(), "win32");
  environment.set("PLATESHOP_VIDEO", std::string("null"));
  platform::install_video(nullptr);
  EXPECT_STREQ(platform::video().name(), "null");
  platform::install_video(nullptr);
}

}  // namespace
