// Sending the busy screen (50 areas, 600 guios) as a screen stream, and rebuilding it on a second
// display from that stream, each against one memcpy of the back surface. Then the bytes of the
// stream, part by part.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "bench/busy_screen.h"
#include "bench/graphics_start.h"
#include "bench/pixel_copy.h"
#include "bench/ratio_report.h"
#include "framework/network/screen_transmission.h"
#include "framework/screens/display.h"
#include "framework/screens/display_buffers.h"

namespace {

constexpr int width = 1280;
constexpr int height = 800;
constexpr int64_t screen_bytes = int64_t{width} * height * 2;

// A peer's name of the bundled background, which the receiver finds in its pictures folder.
constexpr const char* peer_background = "C:\\Matchgrid\\Pictures\\DEFAULT_PIC.RGN";

// Keeps the messages of one whole screen, or only counts them.
class KeepingTransport : public ScreenTransport {
 public:
  int send(int, std::span<const uint8_t> message) override {
    if (keeping) messages.emplace_back(message.begin(), message.end());
    return int(message.size());
  }
  bool keeping = false;
  std::vector<std::vector<uint8_t>> messages;
};

KeepingTransport transport;

bench::BusyScreen* shared_screen() {
  static std::unique_ptr<bench::BusyScreen> screen;
  static bool tried = false;
  if (!tried) {
    tried = true;
    setenv("MG3_PICTURES", KIT_DATA_DIR, 1);
    if (bench::start_graphics()) {
      screen = std::make_unique<bench::BusyScreen>();
      screen_host()->set_background_name(peer_background);
      set_screen_transport(&transport);
    }
  }
  return screen.get();
}

// The busy screen's stream: header, creation log, guios, start lines and end.
const std::vector<std::vector<uint8_t>>& busy_stream() {
  static std::vector<std::vector<uint8_t>> stream;
  if (stream.empty() && shared_screen()) {
    static NETWORK_MSG buffer(screen_buffer_capacity);
    transport.keeping = true;
    send_screen(shared_screen()->display(), 1, buffer);
    transport.keeping = false;
    stream = std::move(transport.messages);
  }
  return stream;
}

void memcpy_back_surface(benchmark::State& state) {
  bench::copy_pixels(state, width, height);
}

void send_busy_screen(benchmark::State& state) {
  bench::BusyScreen* screen = shared_screen();
  if (!screen) return state.SkipWithError("graphics did not start");
  NETWORK_MSG buffer(screen_buffer_capacity);
  for (auto _ : state) benchmark::DoNotOptimize(send_screen(screen->display(), 1, buffer));
}

// Every message of the stream but the end mark, whose whole-screen drawing bench_screens measures.
void receive_busy_screen(benchmark::State& state) {
  const auto& stream = busy_stream();
  if (stream.empty()) return state.SkipWithError("graphics did not start");
  auto receiver = std::make_unique<DISPLAY>(1);
  NETWORK_MSG message(screen_buffer_capacity);
  for (auto _ : state) {
    for (size_t i = 0; i + 1 < stream.size(); ++i) {
      message.receive(stream[i]);
      receive_message(*receiver, message, 1);
    }
    benchmark::ClobberMemory();
  }
  if (receiver->guios_allocated != shared_screen()->display().guios_allocated)
    state.SkipWithError("the screen was not rebuilt");
}

BENCHMARK(memcpy_back_surface);
BENCHMARK(send_busy_screen);
BENCHMARK(receive_busy_screen);

void print_stream_bytes() {
  const auto& stream = busy_stream();
  DISPLAY& display = shared_screen()->display();
  size_t total = 0;
  for (const auto& message : stream) total += message.size();
  std::printf("\nThe stream of a screen of %d areas and %d guios: %zu bytes in %zu messages\n",
              display.areas_allocated, display.guios_allocated, total, stream.size());
  std::printf("  header %zu, creation log %zu, guios %zu, start lines and end %zu\n",
              stream[0].size(), stream[1].size(), stream[2].size(),
              total - stream[0].size() - stream[1].size() - stream[2].size());
  std::printf("  (the back surface it draws is %lld bytes)\n",
              static_cast<long long>(screen_bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::run_with_ratios(argc, argv,
                                            {{"send_busy_screen", "memcpy_back_surface"},
                                             {"receive_busy_screen", "memcpy_back_surface"}});
  if (busy_stream().size() < 4) {
    std::fprintf(stderr, "bench_stream: the busy screen was not sent\n");
    return 1;
  }
  print_stream_bytes();
  return result;
}
