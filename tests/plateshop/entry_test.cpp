// The editor run as a user runs it, on the null video back end with scripted input.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tests/plateshop/editor_run_fixture.h"

namespace {

using testing_support::read_lines;
using testing_support::run_program;
using testing_support::write_file;

class EditorRun : public EditorRunTest {
 protected:
  testing_support::ProgramRun run_with_input(const std::string& script) {
    write_file("input.txt", script);
    return run_program(PLATESHOP_BINARY, {}, {"PLATESHOP_INPUT=input.txt"});
  }

  // Whether a log line ends with the report "text ".
  static bool logged(const std::string& line, const std::string& prefix, const std::string& text) {
    return line.rfind(prefix, 0) == 0 && line.size() >= text.size() + 1 &&
           line.compare(line.size() - text.size() - 1, std::string::npos, text + " ") == 0;
  }
};

TEST_F(EditorRun, EscapeEndsTheEditorWithANote) {
  const auto run = run_with_input("move 640 400\nleft-down\nleft-up\nchar 65\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(logged(log[0], "'main'(", "main_window_proc() : user pressed Escape key")) << log[0];
}

TEST_F(EditorRun, TheCloseButtonOnlyShowsTheExitBox) {
  const auto run = run_with_input("close\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.error_output, "Exit: Please use the 'Exit Game' option on the menubar\n");
}

TEST_F(EditorRun, TheExitBoxSpeaksTheLanguageOfTheSystem) {
  environment_.set("LC_ALL", "fr_FR.UTF-8");
  const auto run = run_with_input("close\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0);
  // The texts are Windows-1252 inside; what leaves the program for a terminal is UTF-8.
  EXPECT_EQ(run.error_output,
            "Quitter: Veuillez utiliser l'option « Quitter le jeu » de la barre de menus\n");
}

TEST_F(EditorRun, AQuitMessageEndsTheEditorWithItsCode) {
  const auto run = run_with_input("paint\nactivate 1\nquit 3\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.error_output, "Error: process_messages() : GetMessage returned NULL\n");
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(logged(log[0], "ERROR 'main'(", "process_messages() : GetMessage returned NULL"));
}

TEST_F(EditorRun, WithoutADisplayTheWindowBackEndFallsBackToNone) {
  environment_.set("PLATESHOP_VIDEO", std::nullopt);
  environment_.set("DISPLAY", std::nullopt);
  environment_.set("WAYLAND_DISPLAY", std::nullopt);
  environment_.set("SDL_VIDEODRIVER", "x11");
  const auto run = run_with_input("key 27\n");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("'platform'(", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("): video() : no display could be opened ("), std::string::npos);
  EXPECT_NE(log[0].find("), so the editor runs without a window "), std::string::npos);
  EXPECT_TRUE(logged(log[1], "'main'(", "main_window_proc() : user pressed Escape key"));
}

TEST_F(EditorRun, TheLogFollowsTheDebugFolder) {
  std::filesystem::create_directory("logs");
  environment_.set("MG3_DEBUG", "logs");
  EXPECT_EQ(run_with_input("key 27\n").exit_code, 0);
  EXPECT_EQ(read_lines("logs/msg.out").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists("msg.out"));
}

TEST_F(EditorRun, ASecondCopyIsRefused) {
  // The first copy waits for input that never comes.
  write_file("input.txt", "");
  std::vector<std::string> env_text = {"PLATESHOP_INPUT=input.txt"};
  char program[] = PLATESHOP_BINARY;
  char* argv[] = {program, nullptr};
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, PLATESHOP_BINARY, nullptr, nullptr, argv, environ), 0);

  // Until the first copy holds the lock, a second one may still start; wait for the refusal.
  testing_support::ProgramRun second;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second = run_with_input("key 27\n");
    if (second.exit_code == -1) break;
  }
  kill(first, SIGTERM);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.exit_code, -1);
  EXPECT_EQ(second.error_output,
            "Already Running: The picture editor is already running on this machine.\n");
}

}  // namespace
