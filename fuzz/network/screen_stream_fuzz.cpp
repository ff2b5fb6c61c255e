// What a joined player's program does with the bytes a server sends over its connection: the
// frames taken apart as they arrive, each message acted on by the player's display (a screen
// built, changed, scrolled and clicked; sounds played on the null sound device; lists printed,
// to a PDF file since there is no print queue), the screen drawn when it is complete and when
// the server asks for it again. The input is the byte stream of the connection; a frame with a
// bad length ends it, as the transport drops such a peer.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "framework/network/frame_reader.h"
#include "framework/network/network_msg.h"
#include "framework/network/screen_transmission.h"
#include "framework/platform/audio.h"
#include "framework/printing/screen_printing.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_manager.h"
#include "framework/sound/sound_pointer.h"
#include "framework/sound/sound_requests.h"
#include "framework/support/process_state.h"
#include "fuzz/common/fuzz_support.h"
#include "fuzz/common/memory_scratch.h"

namespace {

namespace fs = std::filesystem;

// A peer that takes every message the player's side sends back (part requests, answers to them).
class DiscardingTransport : public ScreenTransport {
 public:
  int send(int, std::span<const uint8_t> message) override { return int(message.size()); }
};

std::string printed_folder() {
  return fuzz::scratch_folder() + "/printed";
}

// The folders a received screen's pictures and sounds are looked for in: the bundled pictures,
// and no sounds.
void settle_folders() {
  setenv("MG3_PICTURES", KIT_DATA_DIR, 1);
  setenv("MG3_SOUNDS", (fuzz::scratch_folder() + "/no-sounds").c_str(), 1);
}

// Where the pages of a print request go, and a print server that is not there, so that every
// request ends as a file without waiting for one.
void settle_printing() {
  setenv("MG3_TEMP", printed_folder().c_str(), 1);
  setenv("CUPS_SERVER", (fuzz::scratch_folder() + "/no-print-server").c_str(), 1);
  unsetenv("PLATESHOP_PRINTER");
}

void open_null_sound() {
  setenv("PLATESHOP_AUDIO", "null", 1);
  std::string why_not;
  std::unique_ptr<platform::Audio> device = platform::open_audio(&why_not);
  if (!device) std::abort();
  install_sound(std::make_unique<SOUND>(std::move(device)));
}

// Hands each whole frame of `stream` to the display as the transport delivers it, taking as
// much as the reader has room for at a time.
void receive_stream(DISPLAY& display, std::span<const uint8_t> stream) {
  FrameReader reader;
  static NETWORK_MSG message(frame_limit);
  while (!stream.empty()) {
    const std::span<uint8_t> room = reader.room();
    const size_t taken = std::min(room.size(), stream.size());
    std::copy_n(stream.begin(), taken, room.begin());
    stream = stream.subspan(taken);
    const FrameReader::Step step = reader.took(taken);
    if (step == FrameReader::Step::bad_length) return;
    if (step != FrameReader::Step::complete) continue;
    if (!message.receive(reader.message())) std::abort();  // a frame always fits the buffer
    if (receive_message(display, message, 0) == peer_gone) return;
  }
}

}  // namespace

// Printing keeps fontconfig's configuration and caches for the life of the process, as every
// program does (scripts/lsan.supp); they grow with the first lists printed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::keep_scratch_in_memory();
  if (!fuzz::start_graphics()) std::abort();
  settle_folders();
  settle_printing();
  screen_manager();  // the displays' screen host, as in every program
  static DiscardingTransport peer;
  set_screen_transport(&peer);
  open_null_sound();
  install_sound_requests();
  install_screen_printing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  input_state = {};
  forget_player_sounds();
  std::error_code error;
  fs::remove_all(printed_folder(), error);
  fs::create_directories(printed_folder(), error);

  // A new display for each input, built in the same memory: its pools take megabytes, which
  // fresh pages would make the slowest part of an input.
  static std::optional<DISPLAY> display;
  display.emplace(0);
  receive_stream(*display, fuzz::bytes_of(data, size));
  display.reset();
  sound()->stop_all();
  return 0;
}
