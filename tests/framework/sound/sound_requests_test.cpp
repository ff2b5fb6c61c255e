// The sound messages of a screen stream, as the hooks hand them to the SOUND object.

#include <gtest/gtest.h>

#include "framework/network/screen_transmission.h"
#include "framework/sound/sound_pointer.h"
#include "framework/sound/sound_requests.h"
#include "tests/framework/sound/sound_fixture.h"

namespace {

// Installs the sound hooks for each test but leaves the SOUND object to the test, because the
// hooks must work with and without one.
class SoundRequests : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    write_wave("goal.wav", WaveRecipe{});
    install_sound_requests();
  }
  // The installed object, the hooks and the reported sounds all live outside the fixture, so each
  // is reset here; otherwise one test's reports and hooks would reach the next.
  void TearDown() override {
    install_sound(nullptr);
    set_screen_stream_hooks({});
    forget_player_sounds();
    SoundTest::TearDown();
  }
  const ScreenStreamHooks& hooks() const { return screen_stream_hooks(); }
};

// The hooks return the channel that SOUND::play chose, and later requests address the sound by it.
// Position 7 does not exist, so the third request gets no channel.
TEST_F(SoundRequests, PlayStopAndVolumeReachTheSoundObject) {
  install_sound(std::move(sound_));
  EXPECT_EQ(hooks().play_sound(0, 7, sound_left, 1, "goal.wav"), 0);
  EXPECT_EQ(device_->buffer(0).pan, -5000);
  EXPECT_TRUE(device_->buffer(0).looping);
  EXPECT_EQ(hooks().play_sound(0, 8, sound_right, 0, "goal.wav"), 1);
  EXPECT_EQ(device_->buffer(1).pan, 5000);
  EXPECT_EQ(hooks().play_sound(0, 9, 7, 0, "goal.wav"), no_channel);

  hooks().set_sound_volume(0, 1, 50);
  EXPECT_EQ(device_->buffer(1).volume, -5000);
  // Out of range, so the level set by volume 50 stays: (50 - 100) x 100 = -5000.
  hooks().set_sound_volume(0, 1, 1000);
  EXPECT_EQ(device_->buffer(1).volume, -5000);

  hooks().stop_sound(0, 1);
  EXPECT_FALSE(sound()->is_busy(1));
  EXPECT_TRUE(sound()->is_busy(0));
  hooks().play_sound(0, 8, sound_centre, 0, "goal.wav");
  // The hook gives 255 its meaning of every channel; SOUND::stop itself ignores that number.
  // Channel 1 was filled again just before, so two busy channels are there to be stopped.
  hooks().stop_sound(0, 255);  // every channel
  EXPECT_FALSE(sound()->is_busy(0));
  EXPECT_FALSE(sound()->is_busy(1));
}

// Stopping is tried with 255 and with a single channel, since both kinds of request must cope with
// a missing object.
TEST_F(SoundRequests, WithoutASoundObjectRequestsAreSkipped) {
  install_sound(nullptr);
  EXPECT_EQ(hooks().play_sound(0, 7, sound_left, 0, "goal.wav"), no_channel);
  hooks().set_sound_volume(0, 0, 50);
  hooks().stop_sound(0, 255);
  hooks().stop_sound(0, 0);
}

// Players run from 0 to 15 and channels from 0 to 9, so 16 and 10 are the first numbers to be
// dropped.
TEST_F(SoundRequests, BusyAndFreeReportsAreKeptPerPlayerAndChannel) {
  hooks().mark_sound_busy(3, 42, 9);
  hooks().mark_sound_busy(3, 43, 0);
  hooks().mark_sound_busy(16, 1, 0);  // no such player
  hooks().mark_sound_busy(2, 1, 10);  // no such channel
  EXPECT_EQ(reported_player_sound(3, 9), 42);
  EXPECT_EQ(reported_player_sound(3, 0), 43);
  EXPECT_EQ(reported_player_sound(2, 9), std::nullopt);
  hooks().mark_sound_free(3, 9);
  // Unlike in a stop request, 255 does not stand for every channel here: the report for channel 0
  // survives.
  hooks().mark_sound_free(3, 255);
  EXPECT_EQ(reported_player_sound(3, 9), std::nullopt);
  EXPECT_EQ(reported_player_sound(3, 0), 43);
  EXPECT_EQ(reported_player_sound(-1, 0), std::nullopt);
}

TEST_F(SoundRequests, OtherHooksAreKept) {
  install_sound_requests();
  ScreenStreamHooks with_print = screen_stream_hooks();
  with_print.print = [](int, const ReceivedDrawing*) {};
  set_screen_stream_hooks(with_print);
  // Installing again must start from the hooks already set and replace only the sound ones, or the
  // print hook would be lost.
  install_sound_requests();
  EXPECT_NE(screen_stream_hooks().print, nullptr);
}

}  // namespace
