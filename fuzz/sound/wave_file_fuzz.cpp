// A wave file as the sound effects load it: its header read, its samples put into a buffer of
// the null sound device, then played left, right and in the centre, looped, turned down and
// stopped, as the screens' sound requests do. A fresh device for each input, since the null
// device keeps every buffer it made.

#include <memory>
#include <string>

#include "framework/platform/null/null_audio.h"
#include "framework/sound/sound.h"
#include "fuzz/common/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::write_scratch_file("input.wav", fuzz::bytes_of(data, size));
  SOUND sound(std::make_unique<platform::NullAudio>([] { return int64_t{0}; }));
  if (!sound.load_wave(0, path.c_str())) return 0;
  const int left = sound.play(sound_left, path.c_str(), 0);
  const int looped = sound.play(sound_centre, path.c_str(), 1);
  sound.play(sound_right, path.c_str(), 0);
  sound.set_volume(left, 50);
  sound.set_volume(looped, 0);
  sound.find_finished_channel();
  sound.stop(left);
  sound.stop_all();
  return 0;
}
