// The ten channels on the null sound device: which channel a sound takes, where it is placed,
// its volume, when it counts as finished, and how channels are freed again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound/sound_pointer.h"
#include "tests/framework/sound/sound_fixture.h"

namespace {

// At this rate 100 ms is exactly 2205 frames and 300 ms is 6615, so the sounds last whole
// milliseconds and the tests can check the very moment one finishes.
constexpr uint32_t rate = 22050;

// Adds two sounds of known length to the fixture's scratch folder. Time stands still unless a test
// changes now_, so sounds stay unfinished however long the test itself takes.
class SoundChannels : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    write_wave("short.wav", tone(100));
    write_wave("long.wav", tone(300));
  }
  void TearDown() override {
    // The null device's clock reads now_ from this fixture, so a SOUND that a test installed must
    // not stay installed after the fixture is gone.
    install_sound(nullptr);
    SoundTest::TearDown();
  }

  // A mono 16-bit sound that lasts `milliseconds`.
  static WaveRecipe tone(int milliseconds) {
    WaveRecipe recipe;
    recipe.rate = rate;
    // Multiplying before dividing keeps the frame count exact: 22050 x 100 / 1000 = 2205.
    recipe.samples = sine_samples(int(rate) * milliseconds / 1000, rate, 440, 0.5);
    return recipe;
  }
};

// Channels are handed out from the lowest number up. The clock stays at 0, so none of the ten
// finishes to make room for the eleventh, which leaves a log line but no new buffer.
TEST_F(SoundChannels, TenSoundsPlayAtOnceAndAnEleventhIsRefused) {
  for (int expected = 0; expected < sound_channels; ++expected)
    EXPECT_EQ(sound_->play(sound_centre, "long.wav", 0), expected);
  EXPECT_EQ(sound_->play(sound_centre, "long.wav", 0), no_channel);
  EXPECT_EQ(logged_texts(), std::vector<std::string>{"SOUND::play() : No buffer avalible"});
  EXPECT_EQ(device_->buffer_count(), 10u);
}

TEST_F(SoundChannels, ThePositionSetsThePanAndTheSoundPlaysAtFullVolume) {
  struct Case {
    int position, pan;
  };
  // Pan is in hundredths of a decibel, so 5000 to one side means the opposite side is 50 dB
  // quieter.
  for (const Case& c : {Case{sound_left, -5000}, Case{sound_right, 5000}, Case{sound_centre, 0}}) {
    const int channel = sound_->play(c.position, "long.wav", 0);
    ASSERT_NE(channel, no_channel);
    EXPECT_EQ(newest_buffer().pan, c.pan) << c.position;
    EXPECT_EQ(newest_buffer().volume, 0);
    EXPECT_TRUE(newest_buffer().playing);
    EXPECT_FALSE(newest_buffer().looping);
  }
  // An unknown position is refused before the file is read.
  const size_t created = device_->buffer_count();
  EXPECT_EQ(sound_->play(3, "long.wav", 0), no_channel);
  EXPECT_EQ(sound_->play(-1, "long.wav", 0), no_channel);
  EXPECT_EQ(device_->buffer_count(), created);
}

// The level is (volume - 100) x 100, so 50 gives -5000 and 1 gives -9900. The order of the cases
// matters: 101 follows 0 and must leave -10000, and -1 follows 100 and must leave 0.
TEST_F(SoundChannels, VolumeHundredthsOfADecibel) {
  const int channel = sound_->play(sound_centre, "long.wav", 0);
  struct Case {
    int volume, level;
  };
  // 0 is silence, 100 as recorded; values outside keep what was set before.
  for (const Case& c : {Case{50, -5000}, Case{0, -10000}, Case{101, -10000}, Case{100, 0},
                        Case{-1, 0}, Case{1, -9900}}) {
    sound_->set_volume(channel, c.volume);
    EXPECT_EQ(newest_buffer().volume, c.level) << c.volume;
  }
  // Free and impossible channels are ignored.
  for (int other : {channel + 1, -1, 10}) sound_->set_volume(other, 50);
  // Still the level from volume 1; had one of the calls reached this buffer, it would be -5000.
  EXPECT_EQ(newest_buffer().volume, -9900);
}

TEST_F(SoundChannels, ASoundIsFinishedOnceItsDurationHasPassed) {
  const int short_channel = sound_->play(sound_left, "short.wav", 0);
  const int long_channel = sound_->play(sound_right, "long.wav", 0);
  const int looping = sound_->play(sound_centre, "short.wav", 1);
  // The channel number serves as the buffer's index here only because the three sounds took
  // channels 0, 1 and 2 in the order their buffers were created.
  EXPECT_TRUE(device_->buffer(size_t(looping)).looping);
  // One millisecond short of the 100 ms sound's end; at exactly 100 it counts as finished.
  now_ = 99;
  EXPECT_EQ(sound_->find_finished_channel(), no_channel);
  now_ = 100;
  EXPECT_EQ(sound_->find_finished_channel(), short_channel);
  now_ = 1000;
  // The lowest finished channel first; a looping sound never finishes.
  EXPECT_EQ(sound_->find_finished_channel(), short_channel);
  // Finding a finished channel does not free it, so the same one is reported until it is stopped
  // and the next can show.
  sound_->stop(short_channel);
  EXPECT_EQ(sound_->find_finished_channel(), long_channel);
  sound_->stop(long_channel);
  EXPECT_EQ(sound_->find_finished_channel(), no_channel);
  EXPECT_TRUE(sound_->is_busy(looping));
}

// Channel 2 is the looping one, so stop has to end a sound that would never finish by itself.
TEST_F(SoundChannels, StopFreesTheChannelForTheNextSound) {
  for (int i = 0; i < 4; ++i) sound_->play(sound_centre, "long.wav", i == 2);
  sound_->stop(2);
  EXPECT_FALSE(sound_->is_busy(2));
  EXPECT_TRUE(device_->buffer(2).released);
  EXPECT_FALSE(device_->buffer(2).playing);
  // Stopping what is free or does not exist changes nothing.
  for (int channel : {2, 7, -1, 10, 255}) sound_->stop(channel);
  // The lowest free channel is taken, which is the gap at 2 and not the unused channel 4.
  EXPECT_EQ(sound_->play(sound_centre, "short.wav", 0), 2);

  sound_->stop_all();
  for (int channel = 0; channel < sound_channels; ++channel)
    EXPECT_FALSE(sound_->is_busy(channel)) << channel;
  // The null device keeps the state of released buffers, so all five can still be examined: four
  // from the loop and one from the replay.
  for (size_t i = 0; i < device_->buffer_count(); ++i) EXPECT_TRUE(device_->buffer(i).released);
  EXPECT_EQ(sound_->play(sound_centre, "short.wav", 0), 0);
}

// load_wave names its channel instead of looking for a free one, and returns 1 when the file is
// loaded. The new sound gets a buffer of its own, so index 0 is still the old looping one.
TEST_F(SoundChannels, ReloadingABusyChannelStopsWhatItPlayed) {
  sound_->play(sound_centre, "long.wav", 1);
  ASSERT_EQ(sound_->load_wave(0, "short.wav"), 1);
  EXPECT_TRUE(device_->buffer(0).released);
  EXPECT_FALSE(device_->buffer(0).playing);
}

TEST_F(SoundChannels, ThePeriodicStepFreesOneFinishedChannelPerPass) {
  // The move leaves sound_ empty, so from here the object is reached through sound(). device_ is a
  // plain pointer to the device inside it.
  install_sound(std::move(sound_));
  for (int i = 0; i < 3; ++i) sound()->play(sound_centre, "short.wav", i == 1);
  // Past the end of both short sounds, so channels 0 and 2 are finished together and two passes
  // are needed to free them.
  now_ = 200;
  sound_step();
  EXPECT_FALSE(sound()->is_busy(0));
  EXPECT_TRUE(sound()->is_busy(2));
  sound_step();
  EXPECT_FALSE(sound()->is_busy(2));
  sound_step();
  EXPECT_TRUE(sound()->is_busy(1));  // looping
  install_sound(nullptr);
  EXPECT_EQ(sound(), nullptr);
  sound_step();  // with no SOUND object, nothing to do
}

// A SOUND without a device must accept every call: play and load_wave report failure, the others
// do nothing, and no log line is written.
TEST_F(SoundChannels, WithoutADeviceNothingPlays) {
  SOUND silent(nullptr);
  EXPECT_FALSE(silent.has_device());
  EXPECT_EQ(silent.play(sound_centre, "short.wav", 0), no_channel);
  EXPECT_EQ(silent.load_wave(0, "short.wav"), 0);
  EXPECT_EQ(silent.find_finished_channel(), no_channel);
  silent.set_volume(0, 50);
  silent.stop(0);
  silent.stop_all();
  // This one has a device; here it is the missing file name that is refused.
  EXPECT_EQ(sound_->play(sound_centre, nullptr, 0), no_channel);
  EXPECT_TRUE(logged_texts().empty());
}

}  // namespace
