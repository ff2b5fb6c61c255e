// The editor's start-up to its first drawn screen against window_only, a program that only
// opens the window and presents it once, on the same back end: a real window when there is a
// display, else the null back end. Each start-up is a fresh process, timed from just before it
// is started to the moment its first screen reaches the window, so loading the program and its
// libraries counts as it does for a player. Prints the best of several rounds of each in
// milliseconds and their ratio. Not a Google benchmark: one start-up is one process.
//
//   bench_editor_start                 the comparison
//   bench_editor_start editor START_NS one start-up of the editor; prints the nanoseconds of the
//                                      steady clock since START_NS and the back end's name

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "base/memory_reuse.h"
#include "framework/platform/video.h"
#include "plateshop/entry.h"

#include "base/program_help.h"

namespace {

constexpr const char* kUsage =
    "usage: bench_editor_start\n"
    "       bench_editor_start editor START_NS\n";
constexpr const char* kHelp =
    "\n"
    "Times the editor's start-up to its first drawn screen against window_only, a program that\n"
    "only opens the window and presents it once, each a fresh process, on the same back end (a\n"
    "window when there is a display, else the null back end), and prints the best of several\n"
    "rounds in milliseconds and their ratio. With 'editor START_NS' it is one start-up of the\n"
    "editor, printing the nanoseconds since START_NS and the back end's name.\n"
    "\n"
    "Exit codes:\n"
    "  0  measured\n"
    "  1  a wrong argument, or a start-up that failed\n";

namespace fs = std::filesystem;

constexpr int rounds = 5;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t start_ns = 0;
int64_t first_screen_ns = 0;

// The screen manager asks after each pass whether the run is over; after the first, the first
// screen has been drawn and presented.
bool first_pass_done() {
  first_screen_ns = now_ns();
  return true;
}

void report_child(int64_t presented_ns) {
  std::printf("%lld %s\n", static_cast<long long>(presented_ns - start_ns),
              platform::video().name());
}

// The editor as win_main starts it, without the single-instance lock: the rounds follow each
// other too closely for the lock's release to be what is measured.
int start_editor() {
  set_temporary_owner("plateshop");
  keep_freed_memory_for_reuse();
  if (initialise_editor({}) != StartOutcome::run_interactively) return 1;
  run_editor(first_pass_done);
  if (first_screen_ns == 0) return 1;
  report_child(first_screen_ns);
  shutdown_editor();
  return 0;
}

struct ChildResult {
  double milliseconds = -1;
  std::string back_end;
};

// Runs `program` with the moment it was started; its time, or -1 when it failed.
ChildResult run_child(const std::string& program, const char* kind) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  const std::string start = std::to_string(now_ns());
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    ::execl(program.c_str(), program.c_str(), kind, start.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  std::string output;
  char block[256];
  for (ssize_t got; (got = ::read(pipe_ends[0], block, sizeof(block))) > 0;)
    output.append(block, static_cast<size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return {};
  long long nanoseconds = 0;
  char name[64] = "";
  if (std::sscanf(output.c_str(), "%lld %63s", &nanoseconds, name) != 2) return {};
  return {static_cast<double>(nanoseconds) / 1e6, name};
}

ChildResult best_of_rounds(const std::string& program, const char* kind) {
  ChildResult best;
  for (int round = 0; round < rounds; ++round) {
    const ChildResult result = run_child(program, kind);
    if (result.milliseconds < 0) return {};
    if (best.milliseconds < 0 || result.milliseconds < best.milliseconds) best = result;
  }
  return best;
}

// The children run in a folder of their own, where the editor makes its buffers, with the data
// of the build; without a display, on the null back end with an input script that keeps the
// editor waiting for input rather than ending at once.
fs::path prepare_surroundings() {
  setenv("BF_DATA", KIT_DATA_DIR, 0);
  setenv("MG3_DATA", KIT_DATA_DIR, 0);
  char name[] = "/tmp/bench_editor_start.XXXXXX";
  if (!::mkdtemp(name)) return {};
  const fs::path folder = name;
  setenv("MG3_DEBUG", folder.c_str(), 1);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!std::getenv("PLATESHOP_VIDEO") && !(display && *display) && !(wayland && *wayland))
    setenv("PLATESHOP_VIDEO", "null", 1);
  const char* video = std::getenv("PLATESHOP_VIDEO");
  if (video && std::strcmp(video, "null") == 0) {
    std::ofstream(folder / "input.txt") << "move 1 1\n";
    setenv("PLATESHOP_INPUT", (folder / "input.txt").c_str(), 1);
  }
  fs::current_path(folder);
  return folder;
}

int compare() {
  // Beside this program in the build.
  const fs::path programs = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path folder = prepare_surroundings();
  if (folder.empty()) {
    std::fprintf(stderr, "bench_editor_start: no folder for the runs\n");
    return 1;
  }
  const ChildResult window = best_of_rounds(programs / "window_only", "window");
  const ChildResult editor = best_of_rounds(programs / "bench_editor_start", "editor");
  std::error_code error;
  fs::current_path("/", error);
  fs::remove_all(folder, error);
  if (window.milliseconds < 0 || editor.milliseconds < 0) {
    std::fprintf(stderr, "bench_editor_start: a start-up failed\n");
    return 1;
  }
  std::printf("Start-up to the first drawn screen, %s back end, best of %d rounds:\n",
              editor.back_end.c_str(), rounds);
  std::printf("  %-48s %8.1f ms\n", "plateshop editor (first screen drawn)", editor.milliseconds);
  std::printf("  %-48s %8.1f ms\n", "window only (opened, presented once)", window.milliseconds);
  if (window.back_end != editor.back_end)
    std::printf("  (the window-only program ran on the %s back end)\n", window.back_end.c_str());
  std::printf("\nRatio against the reference of the same run:\n");
  std::printf("  %-48s %6.2fx  window only\n", "editor start-up",
              editor.milliseconds / window.milliseconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = answer_help(argc, argv, kUsage, kHelp)) return *code;
  if (argc == 3 && std::strcmp(argv[1], "editor") == 0) {
    start_ns = std::strtoll(argv[2], nullptr, 10);
    return start_editor();
  }
  if (argc != 1) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return compare();
}
