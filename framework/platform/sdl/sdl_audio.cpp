#include "framework/platform/sdl/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/platform/sdl/sdl_library.h"

namespace platform {
namespace {

constexpr int wanted_rate = 44100;
constexpr Uint16 frames_per_callback = 1024;

// What the callback reads of one buffer; changed only while the device is locked.
struct Voice {
  std::vector<float> frames;  // left and right, at the device's rate
  size_t position = 0;        // in frames
  float left_gain = 1.0f;
  float right_gain = 1.0f;
  bool playing = false;
  bool looping = false;
};

// Holds the device lock for one change of what the callback reads.
class DeviceLock {
 public:
  DeviceLock(const SdlLibrary& sdl, SDL_AudioDeviceID device) : sdl_(sdl), device_(device) {
    sdl_.SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() { sdl_.SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  const SdlLibrary& sdl_;
  SDL_AudioDeviceID device_;
};

// The open device and the voices it mixes. Buffers share it, so it closes after the last one.
class Mixer {
 public:
  explicit Mixer(const SdlLibrary& sdl) : sdl_(sdl) {}
  // Closes the device, and with it the audio subsystem that open_sdl_audio started.
  ~Mixer() {
    if (device_) sdl_.SDL_CloseAudioDevice(device_);
    sdl_.SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the system's output in floats, left and right, and starts calling `callback`.
  bool open() {
    SDL_AudioSpec wanted{};
    wanted.freq = wanted_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = frames_per_callback;
    wanted.callback = callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ =
        sdl_.SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    rate_ = obtained.freq;
    sdl_.SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  const SdlLibrary& sdl() const { return sdl_; }
  int rate() const { return rate_; }
  // Keeps the callback out while what it reads changes.
  DeviceLock lock() const { return DeviceLock(sdl_, device_); }
  void add(Voice* voice) {
    const DeviceLock locked = lock();
    voices_.push_back(voice);
  }
  void remove(Voice* voice) {
    const DeviceLock locked = lock();
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
  }

  static void callback(void* self, Uint8* stream, int length) {
    static_cast<Mixer*>(self)->mix(reinterpret_cast<float*>(stream),
                                   size_t(length) / (2 * sizeof(float)));
  }

 private:
  void mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice* voice : voices_) add_voice(*voice, out, frames);
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  static void add_voice(Voice& voice, float* out, size_t frames) {
    const size_t length = voice.frames.size() / 2;
    for (size_t i = 0; i < frames && voice.playing; ++i) {
      if (voice.position >= length) {
        if (!voice.looping || length == 0) {
          voice.playing = false;
          break;
        }
        voice.position = 0;
      }
      out[2 * i] += voice.frames[2 * voice.position] * voice.left_gain;
      out[2 * i + 1] += voice.frames[2 * voice.position + 1] * voice.right_gain;
      ++voice.position;
    }
    // A sound that ends with the callback's block is over now, not one block later.
    if (voice.playing && !voice.looping && voice.position >= length) voice.playing = false;
  }

  const SdlLibrary& sdl_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = wanted_rate;
  std::vector<Voice*> voices_;
};

// Keeps standard error closed while it lives. The system's sound libraries print their own
// complaints there when a machine has no sound card, and a player without one is not to be
// bothered: the reason reaches the message log through SDL_GetError instead.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
    if (null_device >= 0) close(null_device);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// A level in hundredths of a decibel as a factor; -100 dB and below is silence.
float gain_of(int level) {
  if (level <= level_silent) return 0.0f;
  return float(std::pow(10.0, level / 2000.0));
}

// The samples as left and right floats at their own rate.
std::vector<float> stereo_floats(const WaveFormat& format, const std::vector<uint8_t>& bytes) {
  const size_t frames = bytes.size() / format.block_align;
  std::vector<float> out(frames * 2);
  for (size_t frame = 0; frame < frames; ++frame) {
    for (int side = 0; side < 2; ++side) {
      const size_t channel = format.channels == 2 ? size_t(side) : 0;
      float value;
      if (format.bits_per_sample == 8) {
        value = (float(bytes[frame * format.block_align + channel]) - 128.0f) / 128.0f;
      } else {
        const size_t at = frame * format.block_align + channel * 2;
        value = float(int16_t(uint16_t(bytes[at] | bytes[at + 1] << 8))) / 32768.0f;
      }
      out[frame * 2 + size_t(side)] = value;
    }
  }
  return out;
}

// Stereo floats from one rate to another; empty when SDL cannot convert them.
std::vector<float> resampled(const SdlLibrary& sdl, const std::vector<float>& frames, int from_rate,
                             int to_rate) {
  if (from_rate == to_rate) return frames;
  SDL_AudioStream* stream =
      sdl.SDL_NewAudioStream(AUDIO_F32SYS, 2, from_rate, AUDIO_F32SYS, 2, to_rate);
  if (!stream) return {};
  std::vector<float> out;
  if (sdl.SDL_AudioStreamPut(stream, frames.data(), int(frames.size() * sizeof(float))) == 0 &&
      sdl.SDL_AudioStreamFlush(stream) == 0) {
    out.resize(size_t(sdl.SDL_AudioStreamAvailable(stream)) / sizeof(float));
    const int got = sdl.SDL_AudioStreamGet(stream, out.data(), int(out.size() * sizeof(float)));
    out.resize(got > 0 ? size_t(got) / sizeof(float) / 2 * 2 : 0);
  }
  sdl.SDL_FreeAudioStream(stream);
  return out;
}

class SdlAudioBuffer : public AudioBuffer {
 public:
  SdlAudioBuffer(std::shared_ptr<Mixer> mixer, const WaveFormat& format, size_t bytes)
      : mixer_(std::move(mixer)),
        format_(format),
        samples_(bytes, format.bits_per_sample == 8 ? 0x80 : 0) {
    mixer_->add(&voice_);
  }
  ~SdlAudioBuffer() override { mixer_->remove(&voice_); }

  AudioResult lock(std::span<uint8_t>* samples) override {
    *samples = samples_;
    return AudioResult::ok;
  }
  AudioResult unlock() override {
    const std::vector<float> recorded = stereo_floats(format_, samples_);
    std::vector<float> frames =
        resampled(mixer_->sdl(), recorded, int(format_.samples_per_second), mixer_->rate());
    if (frames.empty() && !recorded.empty()) return AudioResult::out_of_memory;
    const DeviceLock locked = mixer_->lock();
    voice_.frames.swap(frames);
    voice_.position = std::min(voice_.position, voice_.frames.size() / 2);
    return AudioResult::ok;
  }
  AudioResult set_pan(int pan) override {
    if (pan < pan_full_left || pan > pan_full_right) return AudioResult::invalid_param;
    pan_ = pan;
    update_gains();
    return AudioResult::ok;
  }
  AudioResult set_volume(int volume) override {
    if (volume < level_silent || volume > level_full) return AudioResult::invalid_param;
    volume_ = volume;
    update_gains();
    return AudioResult::ok;
  }
  AudioResult play(bool loop) override {
    const DeviceLock locked = mixer_->lock();
    voice_.playing = true;
    voice_.looping = loop;
    return AudioResult::ok;
  }
  AudioResult stop() override {
    const DeviceLock locked = mixer_->lock();
    voice_.playing = false;
    return AudioResult::ok;
  }
  AudioResult rewind() override {
    const DeviceLock locked = mixer_->lock();
    voice_.position = 0;
    return AudioResult::ok;
  }
  unsigned status() const override {
    const DeviceLock locked = mixer_->lock();
    if (!voice_.playing) return 0;
    return audio_status_playing | (voice_.looping ? audio_status_looping : 0);
  }

 private:
  // A negative pan quietens the right side, a positive one the left.
  void update_gains() {
    const float left = gain_of(volume_ + std::min(0, -pan_));
    const float right = gain_of(volume_ + std::min(0, pan_));
    const DeviceLock locked = mixer_->lock();
    voice_.left_gain = left;
    voice_.right_gain = right;
  }

  std::shared_ptr<Mixer> mixer_;
  WaveFormat format_;
  std::vector<uint8_t> samples_;
  int pan_ = 0;
  int volume_ = level_full;
  Voice voice_;
};

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

  const char* name() const override { return "sdl"; }
  AudioResult create_buffer(const WaveFormat& format, size_t bytes,
                            std::unique_ptr<AudioBuffer>* buffer) override {
    const AudioResult checked = check_buffer_request(format, bytes);
    if (checked != AudioResult::ok) return checked;
    *buffer = std::make_unique<SdlAudioBuffer>(mixer_, format, bytes);
    return AudioResult::ok;
  }

 private:
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace

std::unique_ptr<Audio> open_sdl_audio(std::string* why_not) {
  const SdlLibrary* sdl = sdl_library(why_not);
  if (!sdl) return nullptr;
  QuietStandardError quiet;
  if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why_not) *why_not = sdl->SDL_GetError();
    return nullptr;
  }
  auto mixer = std::make_shared<Mixer>(*sdl);
  if (!mixer->open()) {
    if (why_not) *why_not = sdl->SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlAudio>(std::move(mixer));
}

}  // namespace platform
