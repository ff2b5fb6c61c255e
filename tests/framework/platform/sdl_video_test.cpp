/*
 * Checks when the SDL back end declines to start and how SDL key codes become virtual keys. A
 * refused create_sdl_video returns null and puts the reason in why_not. Both refusals are provoked
 * through environment variables, so these tests need no display.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "framework/platform/messages.h"
#include "framework/platform/sdl/sdl_video.h"
#include "tests/common/test_environment.h"

namespace {

TEST(SdlVideo, ADriverThatDrawsIntoMemoryIsNoDisplay) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    testing_support::ScopedEnvironment environment;
    environment.set("SDL_VIDEODRIVER", driver);
    std::string why_not;
    EXPECT_EQ(platform::create_sdl_video(&why_not), nullptr);
    EXPECT_EQ(why_not, std::string("the video driver '") + driver + "' shows nothing");
  }
}

TEST(SdlVideo, WithoutADisplayNamedSdlIsNotEvenAsked) {
  testing_support::ScopedEnvironment environment;
  // SDL_VIDEODRIVER is cleared as well, because a driver named there would lead to a different
  // refusal, as in the test above.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    environment.set(variable, std::nullopt);
  testing::internal::CaptureStderr();
  std::string why_not;
  EXPECT_EQ(platform::create_sdl_video(&why_not), nullptr);
  EXPECT_EQ(why_not, "neither DISPLAY nor WAYLAND_DISPLAY names a display");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no window system's complaints
}

TEST(VirtualKeys, TranslateTheKeysTheEditorReads) {
  // Letters change case: SDLK_a is 97, but its virtual key is 'A', 65. Both Enter keys share one
  // code, keypad digits and function keys count up from the first of their kind, and a key without
  // a translation gives 0.
  const struct {
    int sdl;
    int virtual_key;
  } cases[] = {
      {SDLK_ESCAPE, platform::vk::escape},
      {SDLK_RETURN, platform::vk::return_key},
      {SDLK_KP_ENTER, platform::vk::return_key},
      {SDLK_a, 'A'},
      {SDLK_z, 'Z'},
      {SDLK_0, '0'},
      {SDLK_KP_PLUS, platform::vk::add},
      {SDLK_KP_MINUS, platform::vk::subtract},
      {SDLK_KP_0, platform::vk::numpad_0},
      {SDLK_KP_9, platform::vk::numpad_0 + 9},
      {SDLK_F12, platform::vk::f1 + 11},
      {SDLK_PAGEDOWN, platform::vk::next},
      {SDLK_BACKSPACE, platform::vk::back},
      {SDLK_DELETE, platform::vk::delete_key},
      {SDLK_APPLICATION, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::virtual_key_from_sdl(c.sdl), c.virtual_key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
