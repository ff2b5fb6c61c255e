// The editor run as a user runs it, on the null video back end with scripted input.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/network/screen_transmission.h"
#include "framework/sound/sound_pointer.h"
#include "plateshop/entry.h"
#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tests/plateshop/editor_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_lines;
using testing_support::run_program;
using testing_support::run_program_within;
using testing_support::write_file;

// Long enough for any run under the sanitizers; a run that has not ended by then never will.
constexpr int time_limit_seconds = 120;

// Each test but one starts the real editor binary and judges it from outside, by its exit code,
// its standard error and the lines it leaves in msg.out. What a test sets through environment_ has
// to be in place before the run that should see it. TheSoundObjectExistsOnlyWhileADeviceIsOpen is
// the exception: it calls the sound code inside the test process.
class EditorRun : public EditorRunTest {
 protected:
  // The script holds one command per line and goes into the current directory, where the child
  // finds it by its relative name. Each call replaces the script before it, so a test may run the
  // editor more than once.
  testing_support::ProgramRun run_with_input(const std::string& script) {
    write_file("input.txt", script);
    return run_program(PLATESHOP_BINARY, {}, {"PLATESHOP_INPUT=input.txt"});
  }

  // Whether a log line ends with the report "text ".
  static bool logged(const std::string& line, const std::string& prefix, const std::string& text) {
    // What stands between prefix and text is left open, as it differs from run to run. The size
    // check has to come before the subtraction, which is unsigned and would wrap on a short line.
    // With a text of 5 characters, a line of 10 is compared from position 4, and a line of 5 is
    // refused.
    return line.rfind(prefix, 0) == 0 && line.size() >= text.size() + 1 &&
           line.compare(line.size() - text.size() - 1, std::string::npos, text + " ") == 0;
  }
};

TEST_F(EditorRun, EscapeEndsTheEditorWithANote) {
  // The click and the character come before Escape to show that they leave nothing in the log: its
  // only line is the note about Escape.
  const auto run = run_with_input("move 640 400\nleft-down\nleft-up\nchar 65\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(logged(log[0], "'main'(", "main_window_proc() : user pressed Escape key")) << log[0];
}

TEST_F(EditorRun, TheCloseButtonOnlyShowsTheExitBox) {
  // Escape follows because the close alone is not meant to end the editor. The exact match on
  // standard error also shows that the box appears once and with nothing beside it.
  const auto run = run_with_input("close\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.error_output, "Exit: Please use the 'Exit Game' option on the menubar\n");
}

TEST_F(EditorRun, TheExitBoxSpeaksTheLanguageOfTheSystem) {
  // LC_ALL outranks LANG and the other LC_ variables, so the locale of the machine that runs the
  // tests does not matter.
  environment_.set("LC_ALL", "fr_FR.UTF-8");
  const auto run = run_with_input("close\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0);
  // The texts are Windows-1252 inside; what leaves the program for a terminal is UTF-8.
  EXPECT_EQ(run.error_output,
            "Quitter: Veuillez utiliser l'option « Quitter le jeu » de la barre de menus\n");
}

TEST_F(EditorRun, AQuitMessageEndsTheEditorWithItsCode) {
  // A code other than 0 and 1 shows that the number in the message itself becomes the exit code,
  // and not a general success or failure.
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
  // Naming the driver keeps SDL from trying others that need no display. With DISPLAY unset, x11
  // has nothing to connect to.
  environment_.set("SDL_VIDEODRIVER", "x11");
  const auto run = run_with_input("key 27\n");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 2u);
  // A search backwards from position 0 can match only at the start, so this is a test for a
  // prefix. The reason inside the parentheses is SDL's own wording and is not compared.
  EXPECT_EQ(log[0].rfind("'platform'(", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("): video() : no display could be opened ("), std::string::npos);
  EXPECT_NE(log[0].find("), so the editor runs without a window "), std::string::npos);
  EXPECT_TRUE(logged(log[1], "'main'(", "main_window_proc() : user pressed Escape key"));
}

// SDL is opened only when the window or the sound is, so a copy of it that cannot be loaded is
// what a display that cannot be opened and a missing sound card are: the editor runs on without.
TEST_F(EditorRun, AWindowLibraryThatCannotBeLoadedLeavesTheEditorWithoutWindowAndSound) {
  fs::create_directory("broken");
  // The dynamic loader searches LD_LIBRARY_PATH before the system folders, so it meets this empty
  // file first and cannot load it as a library. The path is made absolute so that it holds
  // whatever the current directory is.
  write_file("broken/libSDL2-2.0.so.0", "");
  environment_.set("LD_LIBRARY_PATH", fs::absolute("broken").string());
  environment_.set("PLATESHOP_VIDEO", std::nullopt);
  environment_.set("PLATESHOP_AUDIO", std::nullopt);
  // A display is named here so that the log has to blame the library and not a missing setting.
  environment_.set("DISPLAY", ":77");
  const auto run = run_with_input("key 27\n");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.error_output, "");
  const auto log = read_lines("msg.out");
  // The order of the lines is part of the check: video is tried first, then sound, and both
  // failures are noted before the first input is handled.
  ASSERT_EQ(log.size(), 3u);
  const std::string why = "(SDL2 could not be loaded: ";
  EXPECT_EQ(log[0].rfind("'platform'(", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("): video() : no display could be opened " + why), std::string::npos)
      << log[0];
  EXPECT_NE(log[0].find("libSDL2-2.0.so.0"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("), so the editor runs without a window "), std::string::npos);
  EXPECT_EQ(log[1].rfind("'main'(", 0), 0u) << log[1];
  EXPECT_NE(log[1].find("): open_sound() : no sound device " + why), std::string::npos) << log[1];
  EXPECT_TRUE(logged(log[2], "'main'(", "main_window_proc() : user pressed Escape key"));
}

// A sound card that does not exist: the sound library's own complaints do not reach the player.
TEST_F(EditorRun, WithoutASoundDeviceTheEditorRunsSilentAndSaysWhy) {
  environment_.set("PLATESHOP_AUDIO", std::nullopt);
  environment_.set("SDL_AUDIODRIVER", "alsa");
  environment_.set("AUDIODEV", "hw:99");
  const auto run = run_with_input("move 640 400\nleft-down\nleft-up\nkey 27\n");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.error_output, "");
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("'main'(", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("): open_sound() : no sound device ("), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("), so nothing plays "), std::string::npos) << log[0];
  EXPECT_TRUE(logged(log[1], "'main'(", "main_window_proc() : user pressed Escape key"));
}

TEST_F(EditorRun, TheSoundObjectExistsOnlyWhileADeviceIsOpen) {
  environment_.set("PLATESHOP_AUDIO", std::nullopt);
  // SDL has no driver of this name, so opening fails on every machine, whether or not it has a
  // sound card.
  environment_.set("SDL_AUDIODRIVER", "no-such-driver");
  open_sound();
  EXPECT_EQ(sound(), nullptr);
  environment_.set("PLATESHOP_AUDIO", "null");
  open_sound();
  ASSERT_NE(sound(), nullptr);
  EXPECT_TRUE(sound()->has_device());
  EXPECT_NE(screen_stream_hooks().play_sound, nullptr);
  // The sound object and the hooks belong to the whole process. They are taken down here so that a
  // later test in the same process does not start with them.
  install_sound(nullptr);
  set_screen_stream_hooks({});
}

TEST_F(EditorRun, TheLogFollowsTheDebugFolder) {
  std::filesystem::create_directory("logs");
  environment_.set("MG3_DEBUG", "logs");
  EXPECT_EQ(run_with_input("key 27\n").exit_code, 0);
  EXPECT_EQ(read_lines("logs/msg.out").size(), 1u);
  // The log has to move to the folder, not be written in both places.
  EXPECT_FALSE(std::filesystem::exists("msg.out"));
}

TEST_F(EditorRun, ASecondCopyIsRefused) {
  // The first copy takes the lock before it opens its input script, a FIFO that the test writes
  // only once the second copy has been refused. A writer can open a FIFO without waiting only
  // when a reader has it open, so that open tells that the first copy holds the lock.
  ASSERT_EQ(mkfifo("input.fifo", 0600), 0);
  std::vector<std::string> env_text = {"PLATESHOP_INPUT=input.fifo"};
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  std::vector<char*> envp;
  // The pointers are taken only once env_text is complete. A vector that grows moves its strings,
  // and pointers taken earlier would dangle.
  for (std::string& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char program[] = PLATESHOP_BINARY;
  char* argv[] = {program, nullptr};
  pid_t first = 0;
  // The first copy is spawned by hand because run_program returns only when its program has ended,
  // and this one must still be running while the second is tried.
  ASSERT_EQ(posix_spawn(&first, PLATESHOP_BINARY, nullptr, nullptr, argv, envp.data()), 0);

  int fifo = -1;
  // 20 attempts a second for 120 seconds make 2400 attempts, 50 ms apart. Without O_NONBLOCK the
  // open would wait for ever if the first copy died before it opened the FIFO.
  for (int attempt = 0; attempt < 20 * time_limit_seconds && fifo < 0; ++attempt) {
    fifo = open("input.fifo", O_WRONLY | O_NONBLOCK);
    if (fifo < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The assertion below leaves the test at once, so a first copy that never opened its script is
  // killed before it.
  if (fifo < 0) kill(first, SIGKILL);
  ASSERT_GE(fifo, 0);

  const auto second =
      run_program_within(time_limit_seconds, PLATESHOP_BINARY, {}, {"PLATESHOP_INPUT=input.txt"});
  // The first copy reads its script from the FIFO and ends on this Escape, so the write has to
  // come before waitpid, which would otherwise wait for ever.
  EXPECT_EQ(write(fifo, "key 27\n", 7), 7);
  close(fifo);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.error_output,
            "Already Running: The picture editor is already running on this machine.\n");
}

TEST_F(EditorRun, WithNoInputToComeTheEditorEnds) {
  // No script is named here, so a fault would show as a run that never ends; the time limit turns
  // that into a failed check.
  const auto run = run_program_within(time_limit_seconds, PLATESHOP_BINARY, {});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.error_output,
            "plateshop: no display to open the editor on; 'plateshop --help' says how to convert "
            "bitmaps without one\n");
  const auto log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(logged(log[0], "'main'(",
                     "run_editor() : no input can arrive any more, so the "
                     "editor ends"));
  // Scripted input is read to its end first.
  const auto scripted = run_with_input("close\n");
  EXPECT_EQ(scripted.exit_code, 0);
  // The exact match shows that a script which runs out does not bring up the message about the
  // missing display.
  EXPECT_EQ(scripted.error_output, "Exit: Please use the 'Exit Game' option on the menubar\n");
}

// SDL opens its drivers that draw into memory where there is no display; those are no display.
TEST_F(EditorRun, WithoutARealDisplayTheBoxesOfABatchRunReachStandardError) {
  environment_.set("PLATESHOP_VIDEO", std::nullopt);
  environment_.set("DISPLAY", std::nullopt);
  environment_.set("WAYLAND_DISPLAY", std::nullopt);
  for (const char* buffer : {"~BG.RGN", "~MB.MBR", "~HIS.HSR", "~HELP.RGN"})
    write_file(buffer, "a picture");
  fs::create_directory("pics");
  write_file("pics/bad.bmp", "not a bitmap");
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    environment_.set("SDL_VIDEODRIVER", driver);
    const auto run = run_program_within(time_limit_seconds, PLATESHOP_BINARY, {"-b", "pics"});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.error_output.find("convert_bitmap() : unable to load bitmap \"pics/bad.bmp\""),
              std::string::npos)
        << run.error_output;
    EXPECT_NE(run.error_output.find("Error: Unable to load bitmap\nPlateshop: 0 files have been "
                                    "converted\n"),
              std::string::npos)
        << run.error_output;
    const auto log = read_lines("msg.out");
    ASSERT_FALSE(log.empty());
    // The second pass looks for its own driver's name in the first line, which holds only if each
    // run starts msg.out afresh.
    EXPECT_NE(log[0].find(std::string("no display could be opened (the video driver '") + driver +
                          "' shows nothing)"),
              std::string::npos)
        << log[0];
  }
}

TEST_F(EditorRun, HelpNeedsNoDataNoDisplayAndWritesNothing) {
  // Every folder setting points to a folder that does not exist, so the help has to be printed
  // before any of them is needed.
  for (const std::string& name : testing_support::folder_setting_names)
    environment_.set(name, "nowhere");
  environment_.set("PLATESHOP_VIDEO", std::nullopt);
  environment_.set("DISPLAY", std::nullopt);
  const auto run = run_program_within(time_limit_seconds, PLATESHOP_BINARY, {"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.error_output, "");
  for (const char* word : {"-b FOLDER",       "-m FOLDER",
                           "-hy FOLDER",      "-hp FOLDER",
                           "-ignoreenv",      "BF_DATA",
                           "MG3_DATA",        "MG3_HISTORY",
                           "MG3_HELP",        "MG3_PICTURES",
                           "MG3_DEBUG",       "PLATESHOP_VIDEO",
                           "PLATESHOP_AUDIO", "PLATESHOP_PIXEL_FORMAT",
                           "PLATESHOP_INPUT", "~BG.RGN",
                           "~bgback.tmp",     "msg.out",
                           "Exit codes",      "share/matchgrid-kit"})
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
  // This test does not use run_with_input, whose script would itself be a file in this folder.
  EXPECT_TRUE(testing_support::names_in(".").empty());
}

TEST_F(EditorRun, AStartThatFailsNamesTheFolderAndFails) {
  environment_.set("BF_DATA", "nowhere");
  const auto run = run_program_within(time_limit_seconds, PLATESHOP_BINARY, {"-b", "."});
  EXPECT_EQ(run.exit_code, 1);
  // One failure is reported from the inside out: the cause with its folder and setting first, then
  // a line from each step that gave up because of it.
  const std::string detail =
      "): initialise_graphics() : unable to load the fonts from the folder 'nowhere' (BF_DATA), "
      "which does not exist\nError: Unable to load the fonts\nError: Unable to initialise "
      "graphics\nError: WinMain() : unable to initialise the system\n";
  EXPECT_EQ(run.error_output.rfind("'Graph'(", 0), 0u) << run.error_output;
  EXPECT_NE(run.error_output.find(detail), std::string::npos) << run.error_output;
}

// Started from a folder of the player's, without any folder setting, the editor finds the data
// that the build made beside its own folder.
TEST_F(EditorRun, FromAnyFolderTheDataBesideTheProgramIsFound) {
  // The child gets no hint of where the data is. KIT_DATA_DIR serves only the test, for the
  // picture it copies and the file it compares with.
  for (const std::string& name : testing_support::folder_setting_names)
    environment_.set(name, std::nullopt);
  fs::create_directory("pics");
  fs::copy_file(KIT_DATA_DIR "/../pictures/crest_800x600.bmp", "pics/crest.bmp");
  const auto batch = run_program_within(time_limit_seconds, PLATESHOP_BINARY, {"-hp", "pics"});
  EXPECT_EQ(batch.exit_code, 0) << batch.error_output;
  EXPECT_TRUE(fs::exists("pics/crest.RGN"));
  // The editor starts its buffers from the default pictures there.
  const auto editor = run_with_input("key 27\n");
  EXPECT_EQ(editor.exit_code, 0) << editor.error_output;
  EXPECT_EQ(testing_support::read_file("~HIS.HSR"),
            testing_support::read_file(KIT_DATA_DIR "/../history/default.hsr"));
}

}  // namespace
