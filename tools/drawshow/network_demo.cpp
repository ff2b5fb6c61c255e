#include "tools/drawshow/network_demo.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/input_messages.h"
#include "framework/language/language.h"
#include "framework/network/screen_transmission.h"
#include "framework/network/transport.h"
#include "framework/platform/video.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/process_state.h"
#include "tools/drawshow/screens_demo.h"
#include "tools/drawshow/screens_demo_screen.h"

namespace {

constexpr int window_width = 1280;
constexpr int window_height = 802;
// How long a player waits for the server to take the connection, and for an answer to its
// requests for servers, which it repeats in case one is lost or comes before the server is ready.
constexpr int connect_wait_ms = 10000;
constexpr int answer_wait_ms = 5000;
constexpr int request_every_ms = 500;
// The most messages one pass takes, so that a peer that sends without pause cannot hold up the
// loop: the rest wait for the next pass.
constexpr int messages_per_pass = 64;
// How often the player's loop looks at the network while nothing else happens.
constexpr int network_step_ms = 15;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// A fingerprint of the picture on the screen (FNV-1a over its pixels), so that two programs can
// tell whether they show the same thing.
std::string screen_fingerprint() {
  uint64_t hash = 0xCBF29CE484222325ull;
  platform::Surface* surface = graphics_front_surface();
  for (platform::Surface* source : {surface, graphics_back_surface()}) {
    if (!source) continue;
    platform::SurfaceLock lock(*source, {0, 0, picture_width, picture_height},
                               platform::LockMode::read);
    if (!lock.locked()) continue;
    for (int y = 0; y < picture_height; ++y) {
      const uint16_t* row = lock.row(y);
      for (int x = 0; x < picture_width; ++x) {
        hash = (hash ^ (row[x] & 0xFF)) * 0x100000001B3ull;
        hash = (hash ^ (row[x] >> 8)) * 0x100000001B3ull;
      }
    }
    break;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The server's side.
struct Server {
  std::unique_ptr<Transport> transport;
  NETWORK_MSG received{frame_limit};
  NETWORK_MSG screen{frame_limit};
  std::vector<int> joined;
  bool anyone_joined = false;
  bool send_again = false;
};
Server* server = nullptr;

// What a player may send to the server. The server runs the screen, so a player's copy of a
// screen or its changes have no business here; and the whole screen goes out at once, so a
// request for one of its parts is not needed.
bool player_may_send(uint8_t type) {
  switch (type) {
    case message_disconnect:
    case message_sound_busy:
    case message_sound_free:
    case message_scroll_change:
    case message_clear_left_click:
    case message_clear_right_click:
    case message_remote_left_click:
    case message_remote_right_click: return true;
    default: return false;
  }
}

void send_screen_to(int player) {
  DISPLAY* display = screen_manager().local_display();
  if (send_screen(*display, player, server->screen) == 0) return;
  if (player != Transport::every_player)
    say("sent: player " + std::to_string(player) + ", screen " + screen_fingerprint());
}

// The loop's pump: the window's messages, then the network's. A player's choice is answered in
// this pass; the next pass sends the screen again, so that every player sees what it changed.
void serve_pump() {
  pump_waiting_messages();
  if (std::exchange(server->send_again, false) && server->transport->player_count() > 0)
    send_screen_to(Transport::every_player);
  int source = 0;
  for (int taken = 0;
       taken < messages_per_pass && server->transport->poll(server->received, &source); ++taken) {
    const std::span<const uint8_t> message = server->received.message();
    if (message.empty() || !player_may_send(message[0])) continue;
    const int16_t result =
        receive_message(*screen_manager().local_display(), server->received, source);
    if (result == peer_gone) server->transport->drop_player(source);
    if (message[0] == message_remote_left_click || message[0] == message_remote_right_click)
      server->send_again = true;
  }
  for (int player : std::exchange(server->joined, {})) send_screen_to(player);
}

// Without a window the server serves until its last player has left.
bool serve_goes_on() {
  return platform::video().input_can_arrive() || !server->anyone_joined ||
         server->transport->player_count() > 0;
}

bool read_settings(TransportSettings* settings) {
  std::string problem;
  if (read_transport_settings(settings, &problem)) return true;
  std::fprintf(stderr, "drawshow: %s\n", problem.c_str());
  return false;
}

}  // namespace

int run_network_server() {
  TransportSettings settings;
  if (!read_settings(&settings)) return 1;
  Server state;
  server = &state;
  state.transport = std::make_unique<Transport>(settings);
  state.transport->set_player_joined([](int player) {
    say("joined: player " + std::to_string(player));
    server->joined.push_back(player);
    server->anyone_joined = true;
  });
  state.transport->set_player_left(
      [](int player) { say("left: player " + std::to_string(player)); });
  if (!state.transport->start_server({"drawshow serve", 0, Transport::player_slots})) {
    std::fprintf(stderr, "drawshow: port %d cannot be had (see msg.out)\n", int(settings.port));
    return 1;
  }
  set_screen_transport(state.transport.get());
  say("serving: port " + std::to_string(settings.port));
  const int code = run_served_demo(serve_pump, serve_goes_on);
  set_screen_transport(nullptr);
  state.transport->close();
  server = nullptr;
  return code;
}

namespace {

bool player_running = true;

int64_t player_window_procedure(const platform::Message& message) {
  namespace msg = platform::msg;
  switch (message.message) {
    case msg::paint:
    case msg::activate: blit_to_front(0, 0, picture_width - 1, picture_height - 1); return 0;
    case msg::close: player_running = false; return 0;
    case msg::key_down:
      input_state.last_key = int(message.wparam);
      if (message.wparam == platform::vk::escape) player_running = false;
      return 0;
    default: keep_input_state(message); return 0;
  }
}

// The server to join: the one named, else the first that answers a request for servers.
std::string find_server(Transport& transport) {
  if (!transport.start_client()) return "";
  NETWORK_MSG unused(frame_limit);
  int source = 0;
  using Clock = std::chrono::steady_clock;
  const auto give_up = Clock::now() + std::chrono::milliseconds(answer_wait_ms);
  auto next_request = Clock::now();
  while (transport.servers().servers().empty() && Clock::now() < give_up) {
    if (Clock::now() >= next_request) {
      transport.ask_for_servers();
      next_request = Clock::now() + std::chrono::milliseconds(request_every_ms);
    }
    transport.poll(unused, &source);
    std::this_thread::sleep_for(std::chrono::milliseconds(network_step_ms));
  }
  for (const FoundServer& found : transport.servers().servers())
    say("found: " + found.address + " " + found.description.name);
  return transport.servers().servers().empty() ? "" : transport.servers().servers()[0].address;
}

// Tries again while the server is still starting, for a while.
bool connect(Transport& transport, const std::string& address) {
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(connect_wait_ms);
  while (!transport.connect_to_server(address, 1000)) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

void send_click(Transport& transport, const DISPLAY& display, int16_t guio, bool left) {
  NETWORK_MSG click(8);
  click.put(
      static_cast<unsigned char>(left ? message_remote_left_click : message_remote_right_click));
  click.put(guio);
  transport.send(0, click.message());
  char room[256];
  say(std::string("clicked: ") + shown_text(display.guios[guio].text, room));
}

// Shows what the server sends and sends back what the player chooses, until the server goes,
// the player leaves, or (without a window) the scripted input is used up.
void play(Transport& transport) {
  DISPLAY display(0);
  NETWORK_MSG message(frame_limit);
  bool shown = false;
  while (player_running) {
    int source = 0;
    for (int taken = 0; taken < messages_per_pass && transport.poll(message, &source); ++taken) {
      if (receive_message(display, message, 0) == peer_gone) return;
      if (display.complete && !shown) say("shown: screen " + screen_fingerprint());
      shown = shown || display.complete;
    }
    if (!transport.connected_to_server()) {
      say("left: the server has gone");
      return;
    }
    if (!shown) {
      platform::video().wait_for_message(network_step_ms);
      continue;
    }
    pump_waiting_messages();
    const bool right = input_state.right_clicked != 0;
    const int16_t selected = display.monitor();
    if (display.guio_at(selected)) send_click(transport, display, selected, !right);
    if (!platform::video().input_can_arrive() && display.monitor_mode == monitor_normal) return;
    platform::video().wait_for_message(network_step_ms);
  }
}

}  // namespace

int run_network_client(const char* address) {
  TransportSettings settings;
  if (!read_settings(&settings)) return 1;
  Ipv4Address named;
  if (address && !parse_address(address, settings.port, &named)) {
    std::fprintf(stderr, "drawshow: '%s' is not an address such as 192.168.1.20\n", address);
    return 1;
  }
  Transport transport(settings);
  const std::string server_address = address ? address : find_server(transport);
  if (server_address.empty()) {
    std::fprintf(stderr, "drawshow: no server answered on port %d\n", int(settings.port));
    return 1;
  }
  if (!connect(transport, server_address)) {
    std::fprintf(stderr, "drawshow: nobody takes connections at %s port %d\n",
                 server_address.c_str(), int(settings.port));
    return 1;
  }
  set_main_window_procedure(player_window_procedure);
  if (!initialise_graphics(window_width, window_height, surface_flag_back_surface, 0, 0,
                           "Joined screen")) {
    std::fprintf(stderr, "drawshow: the graphics could not start (see msg.out)\n");
    return 1;
  }
  GraphicsCallbacks callbacks;
  callbacks.process_messages = pump_waiting_messages;
  set_graphics_callbacks(callbacks);
  select_language_without_texts(language_english);
  system_initialised = 1;
  set_screen_transport(&transport);
  say("joined: " + server_address);

  // The screens are drawn over the same backdrop on both sides.
  draw_demo_backdrop();
  blit_to_front(0, 0, picture_width - 1, picture_height - 1);
  play(transport);

  set_screen_transport(nullptr);
  transport.close();
  system_initialised = 0;
  close_graphics();
  return 0;
}
