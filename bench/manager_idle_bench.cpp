// The CPU time that a running screen manager spends showing the busy screen (50 areas, 600
// guios, one flashing and one alternating guio) while nobody touches it, over ten seconds of
// wall time: as a share of one core, read from /proc/self/stat. Runs in a window when there is
// a display, else on the null back end.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/busy_screen.h"
#include "bench/graphics_start.h"
#include "framework/platform/sdl/sdl_video.h"
#include "framework/screens/screen_manager.h"

#include "base/program_help.h"

namespace {

constexpr const char* kUsage = "usage: bench_manager_idle\n";
constexpr const char* kHelp =
    "\n"
    "Runs the screen manager on the busy screen for ten seconds of wall time while nobody\n"
    "touches it, in a window when there is a display, else on the null back end, and prints the\n"
    "CPU time it spent as a share of one core.\n"
    "\n"
    "Exit codes:\n"
    "  0  measured\n"
    "  1  a wrong argument, or the graphics did not start\n";

using Clock = std::chrono::steady_clock;

constexpr double run_seconds = 10.0;

SCREEN_MANAGER* manager = nullptr;
std::unique_ptr<bench::BusyScreen> screen;
Clock::time_point started;
int passes = 0;

// User and system time of this process in seconds.
double cpu_seconds() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i == 12) utime = std::stoull(field);
    if (i == 13) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void set_up_busy_screen() {
  screen = std::make_unique<bench::BusyScreen>(*manager->current_player_display());
  manager->set_background_name(KIT_DATA_DIR "/default_pic.rgn");
}

int stay_until_time_is_up(int16_t) {
  ++passes;
  const std::chrono::duration<double> elapsed = Clock::now() - started;
  return elapsed.count() >= run_seconds ? code_end_run : code_stay;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = answer_help(argc, argv, kUsage, kHelp)) return *code;
  if (argc != 1) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::string why_not;
  std::unique_ptr<platform::Video> window = platform::create_sdl_video(&why_not);
  const char* back_end = window ? "a window" : "the null back end";
  if (!bench::start_graphics(std::move(window))) {
    std::fprintf(stderr, "bench_manager_idle: the graphics did not start\n");
    return 1;
  }
  SCREEN_MANAGER screens;
  manager = &screens;
  screens.new_screen(set_up_busy_screen, stay_until_time_is_up, 0, nullptr, nullptr);

  started = Clock::now();
  const double cpu_before = cpu_seconds();
  screens.monitor();
  const double cpu = cpu_seconds() - cpu_before;
  const std::chrono::duration<double> wall = Clock::now() - started;
  std::printf("Idle screen manager on %s, busy screen, %.1f s of wall time:\n", back_end,
              wall.count());
  std::printf("  CPU %.3f s = %.2f %% of one core (aim: below 1 %%), %d passes of the loop\n", cpu,
              100.0 * cpu / wall.count(), passes);
  screen.reset();
  return 0;
}
