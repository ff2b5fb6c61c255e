/*
 * Plays sound through DirectSound, turning its result codes into the program's own. Opening first
 * makes sure that an output exists, then creates the device and ties it to a window; the resulting
 * audio object makes buffers that start out silent. The device is shared by the audio object and
 * its buffers and is released with the last of them. Samples are written between lock() and
 * unlock(), and one buffer can hold only one lock at a time.
 */
#include "framework/platform/win32/directsound_audio.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <utility>

#include "framework/platform/win32/program_window.h"

namespace platform {
namespace {

// A static buffer whose pan, volume and rate can be changed.
constexpr DWORD buffer_capabilities =
    DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Releases a COM interface when the last owner lets go of it.
template <class Interface>
std::shared_ptr<Interface> owned(Interface* pointer) {
  // A shared_ptr with its own deleter runs it even for a null pointer, hence the test.
  return std::shared_ptr<Interface>(pointer, [](Interface* p) {
    if (p) p->Release();
  });
}

std::string result_text(HRESULT result) {
  switch (result) {
    case DSERR_NODRIVER: return "no sound driver";
    case DSERR_ALLOCATED: return "the sound device is taken by another program";
    case DSERR_OUTOFMEMORY: return "out of memory";
    case DSERR_INVALIDPARAM: return "invalid parameter";
    case DSERR_UNSUPPORTED: return "unsupported";
    default: break;
  }
  // Codes without a text of their own are shown in hexadecimal: E_FAIL becomes "error 0x80004005",
  // 16 characters and the closing zero, which fits.
  char text[32];
  std::snprintf(text, sizeof text, "error 0x%08lX", static_cast<unsigned long>(result));
  return text;
}

BOOL CALLBACK count_device(GUID*, const char*, const char*, void* count) {
  ++*static_cast<int*>(count);
  // TRUE keeps the enumeration going.
  return TRUE;
}

// DirectSound answers a machine without any output with a mere parameter failure, so the
// outputs are counted first to give the true reason.
bool has_output_device() {
  int count = 0;
  return SUCCEEDED(DirectSoundEnumerateA(count_device, &count)) && count > 0;
}

WAVEFORMATEX wave_format_of(const WaveFormat& format) {
  WAVEFORMATEX wave{};
  wave.wFormatTag = format.format_tag;
  wave.nChannels = format.channels;
  wave.nSamplesPerSec = format.samples_per_second;
  // One block holds a sample for every channel, so the byte rate is blocks times rate: 16-bit
  // stereo at 22050 samples a second has blocks of 4 bytes and needs 88200 bytes a second.
  wave.nAvgBytesPerSec = format.block_align * format.samples_per_second;
  wave.nBlockAlign = format.block_align;
  wave.wBitsPerSample = format.bits_per_sample;
  // No extra format bytes follow the structure.
  wave.cbSize = 0;
  return wave;
}

class DirectSoundBuffer : public AudioBuffer {
 public:
  // Keeps the device alive as long as the buffer: a buffer must not outlive it.
  DirectSoundBuffer(std::shared_ptr<IDirectSound> device, IDirectSoundBuffer* buffer, size_t bytes)
      : device_(std::move(device)), buffer_(buffer), bytes_(bytes) {}
  ~DirectSoundBuffer() override {
    // The order matters: a lock still held is given back first, then playing stops, then the
    // buffer goes. The member device_ is destroyed only after this body, so the device is still
    // there for all three calls.
    if (locked_) buffer_->Unlock(locked_, locked_bytes_, nullptr, 0);
    buffer_->Stop();
    buffer_->Release();
  }
  DirectSoundBuffer(const DirectSoundBuffer&) = delete;
  DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

  AudioResult lock(std::span<uint8_t>* samples) override {
    if (locked_) return AudioResult::invalid_param;
    void* first = nullptr;
    DWORD first_bytes = 0;
    // Locks the whole buffer from its start. Such a range never wraps round the end, so the second
    // pointer and size that DirectSound offers for a wrapped part are not asked for.
    HRESULT result = buffer_->Lock(0, DWORD(bytes_), &first, &first_bytes, nullptr, nullptr, 0);
    // A buffer whose memory the device took back gets it again, its samples lost.
    if (result == DSERR_BUFFERLOST && SUCCEEDED(buffer_->Restore()))
      result = buffer_->Lock(0, DWORD(bytes_), &first, &first_bytes, nullptr, nullptr, 0);
    // On failure locked_ stays null and `samples` is left untouched. Only lock() restores a lost
    // buffer; other calls that fail for that reason report other.
    if (FAILED(result)) return audio_result_of(result);
    locked_ = first;
    locked_bytes_ = first_bytes;
    *samples = std::span<uint8_t>(static_cast<uint8_t*>(first), first_bytes);
    return AudioResult::ok;
  }
  AudioResult unlock() override {
    if (!locked_) return AudioResult::invalid_param;
    // The exchange clears locked_ before the result is known, so the buffer counts as unlocked
    // even when the call fails, and the destructor does not unlock it a second time.
    const HRESULT result = buffer_->Unlock(std::exchange(locked_, nullptr), locked_bytes_, nullptr, 0);
    return audio_result_of(result);
  }
  AudioResult set_pan(int pan) override {
    // Values outside the range are refused here and not clamped, so the setting in force stays as
    // it was. set_volume() does the same.
    if (pan < pan_full_left || pan > pan_full_right) return AudioResult::invalid_param;
    return audio_result_of(buffer_->SetPan(pan));
  }
  AudioResult set_volume(int volume) override {
    if (volume < level_silent || volume > level_full) return AudioResult::invalid_param;
    return audio_result_of(buffer_->SetVolume(volume));
  }
  AudioResult play(bool loop) override {
    // Starts at the current position, so a sound that should begin anew needs rewind() first.
    return audio_result_of(buffer_->Play(0, 0, loop ? DSBPLAY_LOOPING : 0));
  }
  AudioResult stop() override { return audio_result_of(buffer_->Stop()); }
  AudioResult rewind() override { return audio_result_of(buffer_->SetCurrentPosition(0)); }
  unsigned status() const override {
    DWORD status = 0;
    // A status that cannot be read counts as neither playing nor looping.
    if (FAILED(buffer_->GetStatus(&status))) return 0;
    unsigned bits = 0;
    if (status & DSBSTATUS_PLAYING) bits |= audio_status_playing;
    if (status & DSBSTATUS_LOOPING) bits |= audio_status_looping;
    return bits;
  }

 private:
  std::shared_ptr<IDirectSound> device_;
  IDirectSoundBuffer* buffer_;
  size_t bytes_;
  void* locked_ = nullptr;
  DWORD locked_bytes_ = 0;
};

class DirectSoundAudio : public Audio {
 public:
  DirectSoundAudio(std::shared_ptr<IDirectSound> device, bool own_window)
      : device_(std::move(device)), own_window_(own_window) {}

  const char* name() const override { return "directsound"; }
  AudioResult create_buffer(const WaveFormat& format, size_t bytes,
                            std::unique_ptr<AudioBuffer>* buffer) override {
    const AudioResult checked = check_buffer_request(format, bytes);
    if (checked != AudioResult::ok) return checked;
    WAVEFORMATEX wave = wave_format_of(format);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    // Without a window of its own the program is never in front, so its sound must not depend
    // on that.
    description.dwFlags = buffer_capabilities | (own_window_ ? 0 : DSBCAPS_GLOBALFOCUS);
    description.dwBufferBytes = DWORD(bytes);
    description.lpwfxFormat = &wave;
    IDirectSoundBuffer* created = nullptr;
    const HRESULT result = device_->CreateSoundBuffer(&description, &created, nullptr);
    if (FAILED(result)) return audio_result_of(result);
    // From here the wrapper owns the new buffer, so a failure to silence it releases it on return.
    // The caller's pointer is set only after every step has succeeded.
    auto made = std::make_unique<DirectSoundBuffer>(device_, created, bytes);
    const AudioResult silenced = fill_with_silence(*made, format);
    if (silenced != AudioResult::ok) return silenced;
    *buffer = std::move(made);
    return AudioResult::ok;
  }

 private:
  // A new buffer's memory holds whatever was there before.
  static AudioResult fill_with_silence(AudioBuffer& buffer, const WaveFormat& format) {
    std::span<uint8_t> samples;
    const AudioResult locked = buffer.lock(&samples);
    if (locked != AudioResult::ok) return locked;
    // 8-bit samples are unsigned with their rest level in the middle, at 0x80; 16-bit samples are
    // signed and rest at 0. Zeros in an 8-bit buffer would be the lowest level, not silence.
    std::memset(samples.data(), format.bits_per_sample == 8 ? 0x80 : 0, samples.size());
    return buffer.unlock();
  }

  std::shared_ptr<IDirectSound> device_;
  // Fixed when the device is opened; a window that appears later does not change the flags of new
  // buffers.
  bool own_window_;
};

}  // namespace

AudioResult audio_result_of(long result) {
  // Tests for any success code, not just zero. Failures without a counterpart below, such as a
  // missing driver or a lost buffer, become other.
  if (SUCCEEDED(result)) return AudioResult::ok;
  switch (static_cast<HRESULT>(result)) {
    case DSERR_ALLOCATED: return AudioResult::allocated;
    case DSERR_BADFORMAT: return AudioResult::bad_format;
    case DSERR_INVALIDPARAM: return AudioResult::invalid_param;
    case DSERR_NOAGGREGATION: return AudioResult::no_aggregation;
    case DSERR_OUTOFMEMORY: return AudioResult::out_of_memory;
    case DSERR_UNINITIALIZED: return AudioResult::uninitialized;
    case DSERR_UNSUPPORTED: return AudioResult::unsupported;
    default: return AudioResult::other;
  }
}

std::unique_ptr<Audio> open_directsound_audio(std::string* why_not) {
  if (!has_output_device()) {
    if (why_not) *why_not = "no sound output device";
    return nullptr;
  }
  IDirectSound* created = nullptr;
  HRESULT result = DirectSoundCreate(nullptr, &created, nullptr);
  if (FAILED(result)) {
    if (why_not) *why_not = "DirectSoundCreate() : " + result_text(result);
    return nullptr;
  }
  // Taken into ownership at once, so that the early return below releases the device.
  std::shared_ptr<IDirectSound> device = owned(created);
  // Sound is heard while the window it follows is in front.
  const bool own_window = program_window() != nullptr;
  result = device->SetCooperativeLevel(program_or_desktop_window(), DSSCL_PRIORITY);
  if (FAILED(result)) {
    if (why_not) *why_not = "SetCooperativeLevel() : " + result_text(result);
    return nullptr;
  }
  return std::make_unique<DirectSoundAudio>(std::move(device), own_window);
}

}  // namespace platform
