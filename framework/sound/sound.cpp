/*
 * Plays wave files through a platform audio device, one device buffer per busy channel. `play`
 * picks a free channel, lets `load_wave` read the header and copy the samples into a new buffer,
 * then sets pan and volume and starts it. A channel is busy for as long as its entry in
 * `channels_` holds a buffer, so a sound that has ended keeps its channel until somebody calls
 * `stop`; `find_finished_channel` names such a channel. Failures come back as `no_channel` or 0,
 * and refusals by the device can also leave a note in the log.
 */
#include "framework/sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "framework/sound/wave_header.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"

namespace {

constexpr const char* unit = "sound";
constexpr int pan_of_side = 5000;  // hundredths of a decibel taken off the other side

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<FILE, FileCloser>;

bool is_channel(int channel) {
  return channel >= 0 && channel < sound_channels;
}

// The log line for what the device answered; null for results that are not logged.
const char* result_text(platform::AudioResult result) {
  using platform::AudioResult;
  switch (result) {
    case AudioResult::allocated: return "DirectSound ERROR: Allocated";
    case AudioResult::bad_format: return "DirectSound ERROR: Bad format";
    case AudioResult::invalid_param: return "DirectSound ERROR: Invalid parameter";
    case AudioResult::no_aggregation: return "DirectSound ERROR: No aggregation";
    case AudioResult::out_of_memory: return "DirectSound ERROR: Out of memory";
    case AudioResult::uninitialized: return "DirectSound ERROR: Uninitialized";
    case AudioResult::unsupported: return "DirectSound ERROR: Unsuppoerted";
    default: return nullptr;
  }
}

void log_result(platform::AudioResult result, int line) {
  if (const char* text = result_text(result)) report_error(unit, line, text, severity_note);
}

// The devices play one or two channels; a file with more asks for two.
platform::WaveFormat buffer_format(const WaveHeader& header) {
  platform::WaveFormat format;
  format.format_tag = header.format_tag;
  format.channels = header.channels > 1 ? 2 : 1;
  format.samples_per_second = header.samples_per_second;
  format.block_align = header.block_align;
  format.bits_per_sample = header.bits_per_sample;
  // Computed here because `WaveHeader` carries no byte rate: 4 bytes a frame at 44100 frames a
  // second give 176400.
  format.average_bytes_per_second = uint32_t(header.block_align) * header.samples_per_second;
  return format;
}

// Bytes from the current position to the end of the file; -1 when the file cannot say.
int64_t bytes_left(FILE* file) {
  const int64_t here = ftello(file);
  if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
  const int64_t end = ftello(file);
  // Going back to `here` matters: `load_wave` reads the samples from the current position right
  // after this call.
  if (end < 0 || fseeko(file, here, SEEK_SET) != 0) return -1;
  return end - here;
}

}  // namespace

SOUND::SOUND(std::unique_ptr<platform::Audio> device) : device_(std::move(device)) {}

SOUND::~SOUND() {
  // Members are destroyed in reverse order of declaration, so `device_` goes before `channels_`.
  // The buffers have to be dropped here, while the device that made them still exists.
  stop_all();
}

int SOUND::play(int position, const char* file_name, int loop) {
  if (!device_ || !file_name || !*file_name) return no_channel;
  const int channel = lowest_free_channel();
  if (channel == no_channel) {
    report_error(unit, __LINE__, "SOUND::play() : No buffer avalible", severity_note);
    return no_channel;
  }
  int pan = 0;
  // An unknown position is turned away before the file is opened, so the channel stays free.
  switch (position) {
    case sound_left: pan = -pan_of_side; break;
    case sound_right: pan = pan_of_side; break;
    case sound_centre: pan = 0; break;
    default: return no_channel;
  }
  if (!load_wave(channel, file_name)) return no_channel;
  platform::AudioBuffer& buffer = *channels_[size_t(channel)];
  buffer.set_pan(pan);
  buffer.set_volume(platform::level_full);
  // A channel whose sound never started is not busy: the caller would wait for it in vain.
  const platform::AudioResult started = buffer.play(loop != 0);
  if (started != platform::AudioResult::ok) {
    log_result(started, __LINE__);
    channels_[size_t(channel)].reset();
    return no_channel;
  }
  return channel;
}

void SOUND::set_volume(int channel, int volume) {
  if (!is_busy(channel) || volume < 0 || volume > 100) return;
  // Linear in hundredths of a decibel: 100 gives 0, 50 gives -5000 (50 dB down) and 0 gives
  // -10000.
  channels_[size_t(channel)]->set_volume(100 * volume - 10000);
}

void SOUND::stop(int channel) {
  if (!is_busy(channel)) return;
  platform::AudioBuffer& buffer = *channels_[size_t(channel)];
  buffer.stop();
  buffer.rewind();
  channels_[size_t(channel)].reset();
}

void SOUND::stop_all() {
  for (int channel = 0; channel < sound_channels; ++channel) stop(channel);
}

int SOUND::find_finished_channel() {
  if (!device_) return no_channel;
  for (int channel = 0; channel < sound_channels; ++channel) {
    const auto& buffer = channels_[size_t(channel)];
    if (!buffer) continue;
    const unsigned status = buffer->status();
    // A looping sound is not reported while its flag is set, so it keeps its channel until it is
    // stopped or replaced.
    if (!(status & (platform::audio_status_playing | platform::audio_status_looping)))
      return channel;
  }
  return no_channel;
}

int SOUND::load_wave(int channel, const char* file_name) {
  if (!device_ || !is_channel(channel) || !file_name) return 0;
  // Freed before the file is opened, so a failed load leaves the channel empty, not with its old
  // sound.
  stop(channel);
  OpenFile file(open_file(file_name, "rb"));
  if (!file) return 0;
  uint8_t header_bytes[wave_header_size];
  if (std::fread(header_bytes, 1, sizeof header_bytes, file.get()) != sizeof header_bytes) return 0;
  const std::optional<WaveHeader> header = read_wave_header(header_bytes);
  if (!header) return 0;
  // The buffer holds what the file has, however much its header announces.
  const int64_t left = bytes_left(file.get());
  if (left < 0) return 0;
  // With 50000 bytes announced and 30000 left after the header, the buffer gets 30000.
  const size_t size = size_t(std::min<int64_t>(header->data_size, left));

  std::unique_ptr<platform::AudioBuffer> buffer;
  platform::AudioResult result = device_->create_buffer(buffer_format(*header), size, &buffer);
  if (result != platform::AudioResult::ok) return refuse_load(channel, result, __LINE__);
  std::span<uint8_t> samples;
  result = buffer->lock(&samples);
  if (result != platform::AudioResult::ok) return refuse_load(channel, result, __LINE__);
  // A read cut short by a failing disk leaves the rest of the buffer silent.
  [[maybe_unused]] const size_t read =
      std::fread(samples.data(), 1, std::min(samples.size(), size), file.get());
  result = buffer->unlock();
  if (result != platform::AudioResult::ok) return refuse_load(channel, result, __LINE__);
  // The channel receives the buffer only once it is filled and unlocked; on the earlier returns
  // the local pointer releases it.
  channels_[size_t(channel)] = std::move(buffer);
  return 1;
}

// Also serves as the range check for `set_volume` and `stop`, which index `channels_` right after
// it.
bool SOUND::is_busy(int channel) const {
  return device_ && is_channel(channel) && channels_[size_t(channel)];
}

int SOUND::lowest_free_channel() const {
  for (int channel = 0; channel < sound_channels; ++channel)
    if (!channels_[size_t(channel)]) return channel;
  return no_channel;
}

// `line` comes from the caller, so the log entry points at the step of `load_wave` that failed,
// not at this helper.
int SOUND::refuse_load(int channel, platform::AudioResult result, int line) {
  channels_[size_t(channel)].reset();
  log_result(result, line);
  return 0;
}
