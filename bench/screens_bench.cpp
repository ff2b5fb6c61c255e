// Drawing a busy screen (50 areas, 600 guios) with display_screen, and one idle input step on it
// (the pointer over a button, no button held), each against one memcpy of the back surface.
// After the ratios it counts what idle steps allocate, which should be nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/busy_screen.h"
#include "bench/graphics_start.h"
#include "bench/pixel_copy.h"
#include "bench/ratio_report.h"
#include "framework/screens/display.h"
#include "framework/support/process_state.h"

namespace {

constexpr int width = 1280;
constexpr int height = 800;
constexpr int counted_steps = 1000;

// The screen all measurements share, built on first use; null when the graphics do not start.
bench::BusyScreen* shared_screen() {
  static std::unique_ptr<bench::BusyScreen> screen;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (bench::start_graphics()) screen = std::make_unique<bench::BusyScreen>();
  }
  return screen.get();
}

// The pointer over the middle of a button of a grid, no button held, no key.
void rest_pointer_on_button(bench::BusyScreen& screen) {
  const GUIO& button = screen.display().guios[screen.resting_button()];
  input_state.mouse_x = (button.x1 + button.x2) / 2;
  input_state.mouse_y = (button.y1 + button.y2) / 2;
  input_state.left_button_down = 0;
  input_state.right_button_down = 0;
}

void memcpy_back_surface(benchmark::State& state) {
  bench::copy_pixels(state, width, height);
}

void display_screen_whole(benchmark::State& state) {
  bench::BusyScreen* screen = shared_screen();
  if (!screen) {
    state.SkipWithError("graphics did not start");
    return;
  }
  DISPLAY& display = screen->display();
  for (auto _ : state) {
    display.display_screen(-1, -1, -1, -1);
    benchmark::ClobberMemory();
  }
}

void monitor_idle_step(benchmark::State& state) {
  bench::BusyScreen* screen = shared_screen();
  if (!screen) {
    state.SkipWithError("graphics did not start");
    return;
  }
  DISPLAY& display = screen->display();
  rest_pointer_on_button(*screen);
  for (auto _ : state) {
    benchmark::DoNotOptimize(display.monitor());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(memcpy_back_surface);
BENCHMARK(display_screen_whole);
BENCHMARK(monitor_idle_step);

// Operator new calls over `steps` idle steps with the pointer wandering over the whole screen
// and the clock moving on by `milliseconds_per_step`, so that the cursor changes shape and the
// animation clocks fire as they would while a player looks around.
uint64_t allocations_in_idle_steps(DISPLAY& display, int steps, int32_t milliseconds_per_step) {
  const uint64_t before = bench::allocations_so_far();
  for (int step = 0; step < steps; ++step) {
    input_state.mouse_x = step * 37 % width;
    input_state.mouse_y = step * 53 % height;
    input_state.last_message_time += milliseconds_per_step;
    display.monitor();
  }
  return bench::allocations_so_far() - before;
}

// Operator new calls while the pointer drags a guio's outline around for `steps` steps.
uint64_t allocations_in_drag_steps(bench::BusyScreen& screen, int steps) {
  DISPLAY& display = screen.display();
  const GUIO& tool = display.guios[screen.dragged_tool()];
  input_state.mouse_x = (tool.x1 + tool.x2) / 2;
  input_state.mouse_y = (tool.y1 + tool.y2) / 2;
  input_state.left_button_down = 1;
  display.monitor();  // the press starts the drag
  const uint64_t before = bench::allocations_so_far();
  for (int step = 0; step < steps; ++step) {
    input_state.mouse_x = 100 + step * 37 % 1000;
    input_state.mouse_y = 100 + step * 53 % 600;
    display.monitor();
  }
  const uint64_t counted = bench::allocations_so_far() - before;
  input_state.left_button_down = 0;
  display.monitor();  // the drop
  return counted;
}

uint64_t allocations_in_one_display_screen(DISPLAY& display) {
  const uint64_t before = bench::allocations_so_far();
  display.display_screen(-1, -1, -1, -1);
  return bench::allocations_so_far() - before;
}

void print_allocations(bench::BusyScreen& screen) {
  DISPLAY& display = screen.display();
  const uint64_t still = allocations_in_idle_steps(display, counted_steps, 0);
  const uint64_t ticking = allocations_in_idle_steps(display, counted_steps, 16);
  std::printf("\nOn a screen of %d areas and %d guios:\n", display.areas_allocated,
              display.guios_allocated);
  std::printf(
      "  allocations in %d idle input steps: %llu with the clock still, %llu with it "
      "running (should be 0)\n",
      counted_steps, static_cast<unsigned long long>(still),
      static_cast<unsigned long long>(ticking));
  std::printf("  allocations in %d steps dragging a guio: %llu (should be 0)\n", counted_steps,
              static_cast<unsigned long long>(allocations_in_drag_steps(screen, counted_steps)));
  std::printf("  allocations in one display_screen of the whole screen: %llu\n",
              static_cast<unsigned long long>(allocations_in_one_display_screen(display)));
}

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::run_with_ratios(argc, argv,
                                            {{"display_screen_whole", "memcpy_back_surface"},
                                             {"monitor_idle_step", "memcpy_back_surface"}});
  bench::BusyScreen* screen = shared_screen();
  if (!screen) {
    std::fprintf(stderr, "bench_screens: the graphics did not start\n");
    return 1;
  }
  print_allocations(*screen);
  return result;
}
