// The Windows sound device: it opens on the system's output or says why not, and a buffer plays
// to its end, loops until stopped and refuses what the device cannot play. A machine without any
// output (a test machine, mostly) checks the refusal alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>
// clang-format on

#include "framework/platform/audio.h"
#include "framework/platform/win32/directsound_audio.h"

namespace {

using platform::AudioBuffer;
using platform::AudioResult;
using platform::WaveFormat;

// Sets PLATESHOP_AUDIO for one test.
class AudioChoice {
 public:
  // The variable belongs to the whole process, so the choice is tied to a scope.
  // platform::open_audio has to be called while this object lives to see it.
  explicit AudioChoice(const char* value) { _putenv_s("PLATESHOP_AUDIO", value); }
  ~AudioChoice() { _putenv_s("PLATESHOP_AUDIO", ""); }
};

// The last three values follow from the first ones: 2 channels of 2 bytes make a frame of 4 bytes,
// and 22050 frames a second x 4 give 88200 bytes a second. A case that changes one field has to
// keep the others in step, or the device refuses it for another reason.
constexpr WaveFormat stereo_16{1, 2, 22050, 88200, 4, 16};

// S_FALSE is a success code that differs from DS_OK, so it too must come out as ok. The last two
// failures have no kind of their own and fall into other.
TEST(DirectSoundResults, EachFailureKeepsItsKind) {
  const struct {
    HRESULT result;
    AudioResult expected;
  } cases[] = {
      {DS_OK, AudioResult::ok},
      {S_FALSE, AudioResult::ok},
      {DSERR_ALLOCATED, AudioResult::allocated},
      {DSERR_BADFORMAT, AudioResult::bad_format},
      {DSERR_INVALIDPARAM, AudioResult::invalid_param},
      {DSERR_NOAGGREGATION, AudioResult::no_aggregation},
      {DSERR_OUTOFMEMORY, AudioResult::out_of_memory},
      {DSERR_UNINITIALIZED, AudioResult::uninitialized},
      {DSERR_UNSUPPORTED, AudioResult::unsupported},
      {DSERR_NODRIVER, AudioResult::other},
      {DSERR_BUFFERLOST, AudioResult::other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::audio_result_of(c.result), c.expected) << std::hex << c.result;
}

TEST(DirectSoundDevice, NullWhenAskedForElseTheSystemsDeviceOrAReason) {
  {
    // The inner block ends before the second open_audio call, so the forced choice cannot leak
    // into the part that looks for the system's device.
    const AudioChoice choice("null");
    std::string why_not;
    const std::unique_ptr<platform::Audio> device = platform::open_audio(&why_not);
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->name(), "null");
  }
  std::string why_not;
  const std::unique_ptr<platform::Audio> device = platform::open_audio(&why_not);
  // Both outcomes pass, since the machine decides which one occurs. What is checked is that a
  // device has the right name and that a null result comes with a reason.
  if (device)
    EXPECT_STREQ(device->name(), "directsound");
  else
    EXPECT_FALSE(why_not.empty()) << "a missing device must come with its reason";
}

// Opens the DirectSound device directly, without open_audio and its environment variable. A skip
// in SetUp keeps the test body from running, so the tests use device_ without checking it for
// null.
class DirectSoundBufferTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why_not;
    device_ = platform::open_directsound_audio(&why_not);
    if (!device_) GTEST_SKIP() << "no sound output here: " << why_not;
  }

  // Waits until the buffer's status is `wanted`, for at most a few seconds (a guard against a
  // hang, not a measure of speed).
  static bool status_becomes(const AudioBuffer& buffer, unsigned wanted) {
    // The steady clock never jumps, so a change of the system time can neither shorten nor stretch
    // the wait.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The whole status word is compared, not one bit: waiting for 0 means neither playing nor
    // looping, and a looping buffer does not match the playing bit alone.
    while (buffer.status() != wanted) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Belongs to the fixture, so the buffers that a test body holds as locals are destroyed before
  // the device that made them.
  std::unique_ptr<platform::Audio> device_;
};

// Takes one buffer through its whole life for each sample size: create, lock, fill, unlock, play
// once, loop, stop and rewind. The order matters, because every step checks the state the previous
// one left.
TEST_F(DirectSoundBufferTest, BufferStartsSilentPlaysToItsEndAndLoopsUntilStopped) {
  const struct {
    WaveFormat format;
    // Silence depends on the sample size: 16-bit samples are signed and rest at 0, while 8-bit
    // wave samples are unsigned and rest at their midpoint, 0x80.
    uint8_t silence;
  } formats[] = {{stereo_16, 0}, {WaveFormat{1, 1, 8000, 8000, 1, 8}, 0x80}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format.bits_per_sample);
    // 22050 x 4 / 10 = 8820 bytes for the stereo format and 8000 x 1 / 10 = 800 for the mono one,
    // both whole numbers of frames.
    const size_t bytes = f.format.samples_per_second * f.format.block_align / 10;  // 0.1 s
    std::unique_ptr<AudioBuffer> buffer;
    ASSERT_EQ(device_->create_buffer(f.format, bytes, &buffer), AudioResult::ok);
    std::span<uint8_t> samples;
    ASSERT_EQ(buffer->lock(&samples), AudioResult::ok);
    ASSERT_EQ(samples.size(), bytes);
    // Has to come before the fill loop, since it looks at what a new buffer holds before anything
    // is written.
    EXPECT_EQ(std::count(samples.begin(), samples.end(), f.silence), long(bytes));
    // The same span is passed again and the loop below still writes through it, so the test counts
    // on a refused lock leaving it alone.
    EXPECT_EQ(buffer->lock(&samples), AudioResult::invalid_param) << "one lock at a time";
    // The cast keeps the low byte, so the pattern runs 0, 37, 74 and so on, and wraps at i = 7,
    // where 259 becomes 3.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 37);
    ASSERT_EQ(buffer->unlock(), AudioResult::ok);
    EXPECT_EQ(buffer->unlock(), AudioResult::invalid_param) << "nothing left to unlock";

    EXPECT_EQ(buffer->set_pan(platform::pan_full_left), AudioResult::ok);
    // 50 dB down, in hundredths of a decibel, so the test is hardly heard where it runs.
    EXPECT_EQ(buffer->set_volume(-5000), AudioResult::ok);
    EXPECT_EQ(buffer->status(), 0u);
    ASSERT_EQ(buffer->play(false), AudioResult::ok);
    // Read straight after play, while the 0.1 s of sound is still running; a long pause before
    // this line would find the buffer already finished.
    EXPECT_TRUE(buffer->status() & platform::audio_status_playing);
    EXPECT_TRUE(status_becomes(*buffer, 0)) << "a sound that does not loop ends by itself";

    ASSERT_EQ(buffer->play(true), AudioResult::ok);
    // Two and a half times the buffer's length, so a buffer still playing afterwards must have
    // started over.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(buffer->status(), platform::audio_status_playing | platform::audio_status_looping);
    EXPECT_EQ(buffer->stop(), AudioResult::ok);
    // Stopping a DirectSound buffer keeps its play position, so going back to the start is a step
    // of its own. It must not start the sound again, hence the status of 0 below.
    EXPECT_EQ(buffer->rewind(), AudioResult::ok);
    EXPECT_EQ(buffer->status(), 0u);
  }
}

// Each format case breaks one rule and keeps the rest consistent. Three channels, for example,
// come with a frame of 3 x 2 = 6 bytes and a rate of 22050 x 6 = 132300, so only the channel count
// can be the reason for the refusal. The last case has a good format but 3 bytes where a frame
// needs 4, which is a bad parameter and not a bad format.
TEST_F(DirectSoundBufferTest, WhatTheDeviceCannotHoldIsRefused) {
  const struct {
    const char* what;
    WaveFormat format;
    size_t bytes;
    AudioResult expected;
  } cases[] = {
      {"three channels", {1, 3, 22050, 132300, 6, 16}, 600, AudioResult::bad_format},
      {"float samples", {3, 2, 22050, 176400, 8, 32}, 800, AudioResult::bad_format},
      {"frame size that does not match", {1, 2, 22050, 88200, 3, 16}, 600,
       AudioResult::bad_format},
      {"shorter than a frame", stereo_16, 3, AudioResult::invalid_param},
  };
  // A refusal must also leave the caller's pointer empty, so that nobody plays a half-made buffer.
  for (const auto& c : cases) {
    std::unique_ptr<AudioBuffer> buffer;
    EXPECT_EQ(device_->create_buffer(c.format, c.bytes, &buffer), c.expected) << c.what;
    EXPECT_FALSE(buffer) << c.what;
  }
  std::unique_ptr<AudioBuffer> buffer;
  ASSERT_EQ(device_->create_buffer(stereo_16, 400, &buffer), AudioResult::ok);
  // Each call goes one step past a limit. Volume 0 is the sound as recorded and the upper end of
  // the range, so 1 would ask for amplification.
  EXPECT_EQ(buffer->set_pan(platform::pan_full_right + 1), AudioResult::invalid_param);
  EXPECT_EQ(buffer->set_volume(1), AudioResult::invalid_param);
  EXPECT_EQ(buffer->set_volume(platform::level_silent - 1), AudioResult::invalid_param);
}

}  // namespace
