// Writes the starters of the screen stream target into FOLDER: streams that a server sends a
// player, framed as on the connection. Two are pages of drawshow's demo as `drawshow serve` sends
// them; the third is a screen of one area and one button over the bundled background picture,
// followed by the messages a server sends while a screen is shown: status, a changed text, a
// redisplay, scrolling, a remote click, sounds, and a list to print.
//
//   make_stream_starters FOLDER

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/graphics/colours.h"
#include "framework/network/frame_reader.h"
#include "framework/network/screen_transmission.h"
#include "framework/screens/display.h"
#include "framework/screens/display_buffers.h"
#include "framework/screens/screen_host.h"
#include "fuzz/common/fuzz_support.h"
#include "tools/drawshow/screens_demo_screen.h"

#include "base/program_help.h"

namespace {

// Keeps every message sent, framed.
class FramingTransport : public ScreenTransport {
 public:
  int send(int, std::span<const uint8_t> message) override {
    append(message);
    return int(message.size());
  }
  void append(std::span<const uint8_t> message) {
    const auto header = frame_header(int32_t(message.size()));
    stream.insert(stream.end(), header.begin(), header.end());
    stream.insert(stream.end(), message.begin(), message.end());
  }
  std::vector<uint8_t> stream;
};

// A screen host that names the background picture a sent screen asks for, as a server's screen
// manager does; it has nothing else to do here.
class NamingHost : public ScreenHost {
 public:
  const char* background_name() const override { return name.c_str(); }
  DISPLAY* current_player_display() override { return nullptr; }
  void area_scrolled(int16_t, int32_t) override {}
  bool is_running() const override { return false; }
  DISPLAY* local_display() override { return nullptr; }
  int set_current_player(int) override { return 0; }
  void set_background_name(const char* wanted) override { name = wanted ? wanted : ""; }
  void record_scroll_change(int, int16_t, int32_t) override {}
  std::string name;
};

FramingTransport transport;
NETWORK_MSG buffer(screen_buffer_capacity);

void start(ScreenMessage type) {
  buffer.reset();
  buffer.put(static_cast<unsigned char>(type));
}
void send_built() {
  transport.append(buffer.message());
}

// The messages of a shown screen whose guio 0 and area 0 exist.
void send_changes() {
  build_status_message(buffer, 3, 10, "Saving the game");
  send_built();
  build_text_change(buffer, 0, "Changed");
  send_built();
  build_redisplay(buffer);
  send_built();
  build_scroll_change(buffer, 0, 2);
  send_built();
  start(message_start_line);
  buffer.put(int16_t{0});
  buffer.put(int32_t{1});
  send_built();
  start(message_remote_left_click);
  buffer.put(int16_t{0});
  send_built();
  start(message_play_sound);
  buffer.put(int32_t{7});
  buffer.put(static_cast<unsigned char>(1));
  buffer.put(static_cast<unsigned char>(0));
  buffer.put_text("C:\\Matchgrid\\Sounds\\WHISTLE.WAV");
  send_built();
  start(message_sound_volume);
  buffer.put(static_cast<unsigned char>(1));
  buffer.put(int16_t{-300});
  send_built();
  start(message_stop_sound);
  buffer.put(static_cast<unsigned char>(255));
  send_built();
}

void send_list_to_print() {
  start(message_new_drawing);
  buffer.put(int16_t{40});
  send_built();
  for (const char* line : {"Squad list", "1  Goalkeeper", "2  Defender"}) {
    start(message_drawing_line);
    buffer.put_text(line);
    send_built();
  }
  start(message_drawing_blank_line);
  send_built();
  start(message_print_drawing);
  send_built();
  start(message_free_drawing);
  send_built();
}

void add_button_screen(DISPLAY& display) {
  const int16_t area =
      display.add_area(100, 100, 500, 300, 1, nullptr, 4, nullptr, 0, colour_grey, no_object);
  display.add_area_to_screen(area);
  display.add_guio(guio_clickable, 10, 10, 200, 40, 0, 0, 0x30, colour_grey, colour_red, 0, 1,
                   colour_black, "Play", 0, 1, 0, area);
}

bool write_starter(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(transport.stream.data()),
             std::streamsize(transport.stream.size()));
  transport.stream.clear();
  file.close();
  if (!file) std::fprintf(stderr, "make_stream_starters: cannot write %s\n", path.c_str());
  return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const usage = "usage: make_stream_starters FOLDER\n";
  static const char* const help =
      "\n"
      "Writes the starters of the screen stream fuzz target into FOLDER: streams that a server\n"
      "sends a player, framed as on the connection.\n"
      "\n"
      "Exit codes:\n"
      "  0  written\n"
      "  1  a wrong argument, the graphics did not start, or a file could not be written\n";
  if (const auto code = answer_help(argc, argv, usage, help)) return *code;
  if (argc != 2) {
    std::fputs(usage, stderr);
    return 1;
  }
  if (!fuzz::start_graphics()) return 1;
  set_screen_transport(&transport);
  const std::string folder = argv[1];

  auto served = std::make_unique<DISPLAY>(0);
  build_served_page(*served);
  send_screen(*served, 1, buffer);
  if (!write_starter(folder + "/served_page.stream")) return 1;

  auto text = std::make_unique<DISPLAY>(0);
  build_text_page(*text);
  send_screen(*text, 1, buffer);
  if (!write_starter(folder + "/text_page.stream")) return 1;

  auto button = std::make_unique<DISPLAY>(0);
  add_button_screen(*button);
  NamingHost host;
  host.set_background_name("C:\\Matchgrid\\Pictures\\DEFAULT_PIC.RGN");
  set_screen_host(&host);
  send_screen(*button, 1, buffer);
  set_screen_host(nullptr);
  send_changes();
  send_list_to_print();
  return write_starter(folder + "/button_and_changes.stream") ? 0 : 1;
}
