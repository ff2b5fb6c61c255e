// What the sdl sound device really plays, written by SDL's disk driver to a file of float
// samples (left, right) and measured there: the levels of pan and volume in decibels.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/audio.h"
#include "tests/framework/sound/sound_fixture.h"

namespace {

constexpr uint32_t device_rate = 44100;  // what the device asks for, and the disk driver takes
constexpr double amplitude = 0.5;
constexpr double tone_rms = amplitude / M_SQRT2;

struct Levels {
  double left_db, right_db;  // relative to the recorded tone
};

class SoundOutput : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    output_ = (std::filesystem::current_path() / "played.raw").string();
    set_env("PLATESHOP_AUDIO", "sdl");
    set_env("SDL_AUDIODRIVER", "disk");
    set_env("SDL_DISKAUDIOFILE", output_);
  }

  // Plays `file` on a device of its own until it has finished, and closes the device.
  void play_through(const char* file, int position, int volume) {
    std::string why_not;
    std::unique_ptr<platform::Audio> device = platform::open_audio(&why_not);
    ASSERT_TRUE(device) << why_not;
    ASSERT_STREQ(device->name(), "sdl");
    SOUND sound(std::move(device));
    const int channel = sound.play(position, file, 0);
    ASSERT_NE(channel, no_channel);
    if (volume >= 0) sound.set_volume(channel, volume);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound.find_finished_channel() != channel) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the sound never finished";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // The levels of the last 0.2 s of sound in the output: late enough that a volume set just after
  // the start has reached every sample.
  Levels measured() const {
    const std::string bytes = testing_support::read_file(output_);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    size_t end = samples.size() / 2;
    while (end > 0 && samples[2 * end - 2] == 0 && samples[2 * end - 1] == 0) --end;
    const size_t window = device_rate / 5;
    EXPECT_GT(end, window);
    double left = 0, right = 0;
    for (size_t frame = end - window; frame < end; ++frame) {
      left += double(samples[2 * frame]) * samples[2 * frame];
      right += double(samples[2 * frame + 1]) * samples[2 * frame + 1];
    }
    auto decibels = [&](double sum) {
      return 20 * std::log10(std::max(std::sqrt(sum / window), 1e-12) / tone_rms);
    };
    return {decibels(left), decibels(right)};
  }

  std::string output_;
};

struct LevelCase {
  const char* name;
  int position;
  int volume;  // -1 leaves the full volume of play
  Levels expected;
};

class SoundLevels : public SoundOutput, public testing::WithParamInterface<LevelCase> {};

TEST_P(SoundLevels, PanAndVolumeGiveTheLevelsTheyName) {
  WaveRecipe tone;
  tone.rate = device_rate;
  tone.samples = sine_samples(int(device_rate) / 2, device_rate, 1000, amplitude);
  write_wave("tone.wav", tone);
  play_through("tone.wav", GetParam().position, GetParam().volume);
  const Levels levels = measured();
  EXPECT_NEAR(levels.left_db, GetParam().expected.left_db, 0.02);
  EXPECT_NEAR(levels.right_db, GetParam().expected.right_db, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Disk, SoundLevels,
    testing::Values(LevelCase{"Centre", sound_centre, -1, {0, 0}},
                    LevelCase{"Left", sound_left, -1, {0, -50}},
                    LevelCase{"Right", sound_right, -1, {-50, 0}},
                    LevelCase{"CentreAtVolume50", sound_centre, 50, {-50, -50}},
                    LevelCase{"LeftAtVolume75", sound_left, 75, {-25, -75}}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Stereo at half the device's rate: each side stays on its side through the rate conversion.
TEST_F(SoundOutput, StereoAtAnotherRateKeepsItsSides) {
  constexpr uint32_t rate = device_rate / 2;
  const std::vector<uint8_t> mono = sine_samples(int(rate) / 2, rate, 1000, amplitude);
  WaveRecipe stereo;
  stereo.channels = 2;
  stereo.rate = rate;
  stereo.samples.clear();
  for (size_t at = 0; at < mono.size(); at += 2)
    stereo.samples.insert(stereo.samples.end(), {mono[at], mono[at + 1], 0, 0});
  write_wave("stereo.wav", stereo);
  play_through("stereo.wav", sound_centre, -1);
  const Levels levels = measured();
  EXPECT_NEAR(levels.left_db, 0, 0.2);
  EXPECT_LT(levels.right_db, -90);
}

TEST_F(SoundOutput, ADriverThatCannotOpenLeavesNoDevice) {
  set_env("SDL_AUDIODRIVER", "no-such-driver");
  std::string why_not;
  EXPECT_EQ(platform::open_audio(&why_not), nullptr);
  EXPECT_FALSE(why_not.empty());
  set_env("PLATESHOP_AUDIO", "null");
  std::unique_ptr<platform::Audio> device = platform::open_audio(&why_not);
  ASSERT_TRUE(device);
  EXPECT_STREQ(device->name(), "null");
}

}  // namespace
