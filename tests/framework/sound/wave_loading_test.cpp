// Loading wave files into a channel: which headers are refused, what reaches the device, and the
// log lines that name the device's answer.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/sound/wave_header.h"
#include "tests/framework/sound/sound_fixture.h"

namespace {

using platform::AudioResult;

struct HeaderCase {
  const char* name;
  // Spoils a recipe that would load as it stands, so each case differs from a good file only in
  // what it names.
  std::function<void(WaveRecipe&)> change;
  // What load_wave returns: 1 when the channel was loaded, 0 when the file was refused.
  int loaded;
  const char* log_text;  // "" for no line
};

class WaveLoading : public SoundTest, public testing::WithParamInterface<HeaderCase> {};

// Ties three results together: the return value, whether the channel is busy and the log. A
// refused file must leave its channel free.
TEST_P(WaveLoading, RefusesOrLoadsAsTheHeaderSays) {
  WaveRecipe recipe;
  GetParam().change(recipe);
  write_wave("sound.wav", recipe);
  EXPECT_EQ(sound_->load_wave(3, "sound.wav"), GetParam().loaded);
  EXPECT_EQ(sound_->is_busy(3), GetParam().loaded == 1);
  const std::string expected_log = GetParam().log_text;
  EXPECT_EQ(logged_texts(), expected_log.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{expected_log});
}

// Refusals come from two places. A wrong RIFF, WAVE or fmt mark is found while reading the header
// and leaves no log line; a format or size the device rejects is logged with the device's answer.
// "fmtX" loads while "fnt " does not, so the fourth character of that mark does not count. With
// 0xFFFFFFF0 announced bytes the sound still loads, because the size is cut to what the file
// holds.
INSTANTIATE_TEST_SUITE_P(
    Headers, WaveLoading,
    testing::Values(HeaderCase{"Mono16", [](WaveRecipe&) {}, 1, ""},
                    HeaderCase{"Stereo8", [](WaveRecipe& s) { s.channels = 2, s.bits = 8; }, 1, ""},
                    HeaderCase{"FormatTagOnlyNeedsFmt", [](WaveRecipe& s) { s.fmt = "fmtX"; }, 1,
                               ""},
                    HeaderCase{"NotRiff", [](WaveRecipe& s) { s.riff = "RIFX"; }, 0, ""},
                    HeaderCase{"NotWave", [](WaveRecipe& s) { s.wave = "AVI "; }, 0, ""},
                    HeaderCase{"NoFmt", [](WaveRecipe& s) { s.fmt = "fnt "; }, 0, ""},
                    HeaderCase{"FloatSamples", [](WaveRecipe& s) { s.format_tag = 3, s.bits = 32; },
                               0, "DirectSound ERROR: Bad format"},
                    HeaderCase{"TwelveBits", [](WaveRecipe& s) { s.bits = 12; }, 0,
                               "DirectSound ERROR: Bad format"},
                    HeaderCase{"FrameSizeDisagrees", [](WaveRecipe& s) { s.block_align = 4; }, 0,
                               "DirectSound ERROR: Bad format"},
                    HeaderCase{"RateOfZero", [](WaveRecipe& s) { s.rate = 0; }, 0,
                               "DirectSound ERROR: Bad format"},
                    HeaderCase{"NoSamples", [](WaveRecipe& s) { s.samples.clear(); }, 0,
                               "DirectSound ERROR: Invalid parameter"},
                    HeaderCase{"LessThanOneFrame",
                               [](WaveRecipe& s) {
                                 // Two channels of 16 bits make a frame of 4 bytes, so 3 bytes are
                                 // one short.
                                 s.channels = 2, s.samples = {1, 2, 3};
                               },
                               0, "DirectSound ERROR: Invalid parameter"},
                    HeaderCase{"MoreAnnouncedThanHeld",
                               [](WaveRecipe& s) { s.announced_bytes = 0xFFFFFFF0; }, 1, ""}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The number of bytes loaded is the smaller of what the header announces and what follows it.
// Announcing 1000000 over 6 bytes gives 6, and announcing 4 over the same 6 gives the first 4.
TEST_F(SoundTest, AHeaderThatAnnouncesTooMuchGivesWhatTheFileHolds) {
  WaveRecipe recipe;
  recipe.samples = {1, 2, 3, 4, 5, 6};
  recipe.announced_bytes = 1000000;
  write_wave("long.wav", recipe);
  ASSERT_EQ(sound_->load_wave(0, "long.wav"), 1);
  EXPECT_EQ(newest_buffer().samples, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

  // A header that announces less than the file holds gives what it announces.
  recipe.announced_bytes = 4;
  write_wave("short.wav", recipe);
  ASSERT_EQ(sound_->load_wave(1, "short.wav"), 1);
  EXPECT_EQ(newest_buffer().samples, (std::vector<uint8_t>{1, 2, 3, 4}));
}

// Any count other than 2 or 3 in these cases becomes mono: 0 and 1 ask for one channel, 2 and 3
// for two. The frame size is passed on as the file has it, so the file with three channels carries
// 4 bytes, which fits the two that are asked for; 6 would be refused as a bad format.
TEST_F(SoundTest, TheDeviceIsAskedForOneOrTwoChannels) {
  struct Case {
    uint16_t channels, block_align;
    uint16_t asked;
  };
  for (const Case& c : {Case{1, 2, 1}, Case{2, 4, 2}, Case{3, 4, 2}, Case{0, 2, 1}}) {
    WaveRecipe recipe;
    recipe.channels = c.channels;
    recipe.block_align = c.block_align;
    write_wave("sound.wav", recipe);
    ASSERT_EQ(sound_->load_wave(0, "sound.wav"), 1) << c.channels;
    const platform::WaveFormat& format = newest_buffer().format;
    EXPECT_EQ(format.channels, c.asked) << c.channels;
    EXPECT_EQ(format.samples_per_second, 22050u);
    // 44100 for the frames of 2 bytes and 88200 for those of 4.
    EXPECT_EQ(format.average_bytes_per_second, 22050u * c.block_align);
    EXPECT_EQ(format.bits_per_sample, 16);
  }
}

// The log is compared once at the end, so the order of the lines and the absence of extra ones are
// checked as well.
TEST_F(SoundTest, EachRefusalOfTheDeviceHasItsLogLine) {
  write_wave("sound.wav", WaveRecipe{});
  struct Case {
    AudioResult result;
    const char* text;
  };
  const Case cases[] = {
      {AudioResult::allocated, "DirectSound ERROR: Allocated"},
      {AudioResult::bad_format, "DirectSound ERROR: Bad format"},
      {AudioResult::invalid_param, "DirectSound ERROR: Invalid parameter"},
      {AudioResult::no_aggregation, "DirectSound ERROR: No aggregation"},
      {AudioResult::out_of_memory, "DirectSound ERROR: Out of memory"},
      {AudioResult::uninitialized, "DirectSound ERROR: Uninitialized"},
      {AudioResult::unsupported, "DirectSound ERROR: Unsuppoerted"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // Arms one failure only, so it is set anew before each play; the last play of the test
    // succeeds without any reset.
    device_->fail_next_create(c.result);
    EXPECT_EQ(sound_->play(sound_centre, "sound.wav", 0), no_channel);
    expected.push_back(c.text);
  }
  // A failure without a name of its own is not written.
  device_->fail_next_create(AudioResult::other);
  EXPECT_EQ(sound_->play(sound_centre, "sound.wav", 0), no_channel);
  EXPECT_EQ(logged_texts(), expected);
  EXPECT_EQ(sound_->find_finished_channel(), no_channel);
  // Channel 0 is still free, so none of the refused sounds held on to a channel.
  EXPECT_EQ(sound_->play(sound_centre, "sound.wav", 0), 0);
}

TEST_F(SoundTest, WhatCannotBeOpenedIsRefusedWithoutALine) {
  // A folder with a wave file's name exists on disk but cannot be read as a file.
  std::filesystem::create_directory("folder.wav");
  for (const char* name : {"missing.wav", "folder.wav", ""})
    EXPECT_EQ(sound_->load_wave(0, name), 0);
  EXPECT_EQ(sound_->load_wave(0, nullptr), 0);
  const std::vector<uint8_t> header = wave_bytes(WaveRecipe{});
  // One byte less than the 44-byte header, so the header is incomplete although its marks are all
  // right.
  testing_support::write_file("cut.wav", std::string(header.begin(), header.begin() + 43));
  EXPECT_EQ(sound_->load_wave(0, "cut.wav"), 0);
  write_wave("sound.wav", WaveRecipe{});
  for (int channel : {-1, 10, 255}) EXPECT_EQ(sound_->load_wave(channel, "sound.wav"), 0);
  EXPECT_TRUE(logged_texts().empty());
  // Every refusal here happens before the device is asked for a buffer.
  EXPECT_EQ(device_->buffer_count(), 0u);
}

// On a file system that tells case apart, opening the name as given would fail, so the loader has
// to find the file whose name differs only in case.
TEST_F(SoundTest, NamesDifferingInCaseFindTheFile) {
  write_wave("Goal.WAV", WaveRecipe{});
  EXPECT_EQ(sound_->play(sound_centre, "goal.wav", 0), 0);
}

// The bytes count upwards through the file, so a swapped or shifted field gives a wrong number:
// 0x0201 is stored as 01 02 and the rate as 05 06 07 08. The byte rate between them is computed by
// the recipe and is not checked.
TEST(WaveHeader, ReadsTheFieldsLittleEndian) {
  WaveRecipe recipe;
  recipe.format_tag = 0x0201;
  recipe.channels = 0x0403;
  recipe.rate = 0x08070605;
  recipe.block_align = 0x0A09;
  recipe.bits = 0x0C0B;
  recipe.announced_bytes = 0x100F0E0D;
  const std::vector<uint8_t> bytes = wave_bytes(recipe);
  const std::optional<WaveHeader> header = read_wave_header(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format_tag, 0x0201);
  EXPECT_EQ(header->channels, 0x0403);
  EXPECT_EQ(header->samples_per_second, 0x08070605u);
  EXPECT_EQ(header->block_align, 0x0A09);
  EXPECT_EQ(header->bits_per_sample, 0x0C0B);
  // Returned as announced, though only 400 bytes of samples follow; cutting the size to the file
  // is left to the loading.
  EXPECT_EQ(header->data_size, 0x100F0E0Du);
  EXPECT_FALSE(read_wave_header(std::span(bytes).first(43)));
}

}  // namespace
