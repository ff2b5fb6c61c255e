/*
 * Starts the picture editor, runs it on its screens or as a batch conversion, and closes it down.
 * win_main takes the instance lock and installs the callbacks before initialise_editor brings up
 * graphics and language and runs the command line; the outcome decides whether run_editor is
 * entered. While the screens run, process_messages dispatches window messages, and
 * main_window_proc turns them into redraws, key actions or changes to the shared input_state.
 * system_initialised tells the window code whether it may redraw: it is raised after graphics and
 * language are up and lowered first in shutdown_editor.
 */
#include "plateshop/entry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "framework/graphics/callbacks.h"
#include "framework/graphics/cursor.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/input_messages.h"
#include "framework/graphics/message_box.h"
#include "framework/graphics/region.h"
#include "framework/language/language.h"
#include "framework/platform/audio.h"
#include "framework/platform/clock.h"
#include "framework/platform/instance_lock.h"
#include "framework/platform/video.h"
#include "framework/printing/screen_printing.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_host.h"
#include "framework/screens/screen_manager.h"
#include "framework/sound/sound_pointer.h"
#include "framework/sound/sound_requests.h"
#include "framework/support/data_paths.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"
#include "framework/support/process_state.h"
#include "plateshop/buffer_backups.h"
#include "plateshop/command_line.h"
#include "plateshop/conversion.h"
#include "plateshop/editor_screens.h"

namespace {

constexpr const char* unit = "main";
constexpr int editor_width = 1280;
constexpr int editor_height = 802;

// std::exit does not destroy the locals of functions still on the stack, so callers run
// shutdown_editor first instead of relying on the way back through win_main.
[[noreturn]] void end_process(int exit_code) {
  std::exit(exit_code);
}

void show_failure_box(const char* title, const char* text) {
  message_box(title, text);
}

// The Quit button is offered on boxes that report a problem: leaving through it means the run
// did not finish its work.
[[noreturn]] void quit_from_box() {
  shutdown_editor();
  end_process(exit_failure);
}

void show_back_surface() {
  blit_to_front(0, 0, screen_width - 1, screen_height - 1);
}

// The whole screen again, after the window was uncovered or activated; the click that brought
// the window forward must not reach the screen.
void redraw_whole_screen() {
  // The back surface is copied to the front only when redraw_local_display reports that it did not
  // redraw.
  if (!redraw_local_display()) show_back_surface();
  input_state.left_button_down = 0;
  input_state.right_button_down = 0;
}

// Losing activation minimises a full-screen window, unless the graphics are not ready. Activation
// that comes before system_initialised is raised, as during start-up, is ignored because there is
// nothing to redraw yet.
void on_activate(bool active) {
  if (!active) {
    if (is_full_screen() && !graphics_not_ready) platform::video().minimise_window();
    return;
  }
  if (!system_initialised) return;
  restore_graphics();
  redraw_whole_screen();
}

// The key is recorded before the switch, so last_key also holds keys that are acted on here, and
// an Escape left to a modal screen.
void on_key_down(int key) {
  input_state.last_key = key;
  switch (key) {
    case platform::vk::escape:
      // Over a screen of its own (a file screen, a question) Escape cancels that screen.
      if (screen_manager().is_running() && screen_manager().is_modal() == 1) break;
      report_error(unit, __LINE__, "main_window_proc() : user pressed Escape key", severity_note);
      shutdown_editor();
      // This call never returns, so the case needs no break before the next one.
      end_process(0);
    case platform::vk::add: screen_manager().set_idle_timeout(0, 0); break;
    case platform::vk::subtract: screen_manager().clear_idle_timeout(); break;
    default: break;
  }
}

// A close request ends nothing: the player is pointed to the menubar, whose exit entry asks first.
void on_close() {
  char title[translation_capacity];
  char text[translation_capacity];
  message_box(translate(title, "Exit"),
              translate(text, "Please use the 'Exit Game' option on the menubar"));
}

// Hands the layers below what they call back into the editor.
void install_callbacks() {
  FailureHandlers failures;
  failures.show_box = show_failure_box;
  failures.shutdown = shutdown_editor;
  set_failure_handlers(failures);
  GraphicsCallbacks callbacks;
  callbacks.process_messages = process_messages;
  callbacks.quit_program = quit_from_box;
  callbacks.darken_display_once = darken_current_display_once;
  set_graphics_callbacks(callbacks);
  install_screen_printing();
}

// A window that was taken away (its display gone) sends nothing any more.
bool input_has_stopped() {
  if (platform::video().input_can_arrive()) return false;
  report_error(unit, __LINE__, "run_editor() : no input can arrive any more, so the editor ends",
               severity_note);
  return true;
}

}  // namespace

int win_main(const std::vector<std::string>& arguments) {
  // The lock lives until the process ends; the system releases it then.
  static platform::InstanceLock instance("Picture Editor Process");
  // This test must come before the clean-up below: a second editor started in the same folder
  // would otherwise remove temporaries that the first is still writing.
  if (!instance.acquired()) {
    message_box("Already Running", "The picture editor is already running on this machine.");
    return exit_failure;
  }
  // The buffers live in the current folder: what a killed run left half-written beside them goes.
  remove_stale_temporaries(".");
  // Installed before initialise_editor, so that failures during start-up already have their box
  // and shutdown handlers.
  install_callbacks();
  set_cursor_protection(1);
  switch (initialise_editor(arguments)) {
    case StartOutcome::failed:
      report_error(unit, __LINE__, "WinMain() : unable to initialise the system", severity_error);
      message_box("Error", "WinMain() : unable to initialise the system");
      input_state.left_button_down = 0;
      return exit_failure;
    case StartOutcome::command_line_done: shutdown_editor(); return exit_success;
    case StartOutcome::command_line_failed: shutdown_editor(); return exit_failure;
    case StartOutcome::run_interactively: break;
  }
  run_editor();
  shutdown_editor();
  return exit_success;
}

StartOutcome initialise_editor(const std::vector<std::string>& arguments) {
  // The folder settings look for "-ignoreenv" anywhere in the line, as one text.
  std::string command_line;
  // The blank goes only between arguments: "-ignoreenv" and "--help" become "-ignoreenv --help".
  for (const std::string& argument : arguments)
    command_line += (command_line.empty() ? "" : " ") + argument;
  // Kept before make_path is called below, since the folder settings consult this line.
  keep_command_line(command_line.c_str());
  set_main_window_procedure(main_window_proc);
  if (!initialise_graphics(editor_width, editor_height, surface_flag_back_surface, 0, 0,
                           "Picture Editor")) {
    message_box("Error", "Unable to initialise graphics");
    return StartOutcome::failed;
  }
  if (!setup_language(make_path("MG3_DATA", "language.ldb"), 1)) {
    message_box("Error", "Unable to initialise language system");
    return StartOutcome::failed;
  }
  system_initialised = 1;
  set_cursor(cursor_normal);
  // Runs last because a conversion may have to draw on the screen, which needs the graphics up.
  switch (process_command_line(arguments)) {
    case CommandLineOutcome::interactive: return StartOutcome::run_interactively;
    case CommandLineOutcome::done: return StartOutcome::command_line_done;
    case CommandLineOutcome::failed: return StartOutcome::command_line_failed;
  }
  // Reached only by a value outside the enumeration, which counts as a failure.
  return StartOutcome::command_line_failed;
}

// Runs the screens until the manager's loop ends. `run_is_over` replaces the usual end test,
// input_has_stopped; null keeps it. The result is 0 even when there is no display.
int run_editor(bool (*run_is_over)()) {
  // A batch run cut short left the player's pictures in its backups; the editor shows those.
  put_back_interrupted_buffers();
  // Comes after the backups are put back: it starts any missing buffer from the default picture,
  // which must not take the place of a picture still waiting in a backup.
  prepare_buffer_files();
  if (!platform::video().input_can_arrive()) {
    // Nobody can use the editor: say so where the player started it, not only in the log.
    std::fputs(
        "plateshop: no display to open the editor on; 'plateshop --help' says how to convert "
        "bitmaps without one\n",
        stderr);
    report_error(unit, __LINE__, "run_editor() : no input can arrive any more, so the editor ends",
                 severity_note);
    return 0;
  }
  SCREEN_MANAGER& manager = screen_manager();
  set_common_screen_handler(editor_command);
  open_sound();
  manager.set_hooks({sound_step, nullptr, run_is_over ? run_is_over : input_has_stopped});
  manager.new_screen(editor_screen_setup, editor_screen_handler, 0, nullptr, nullptr);
  manager.monitor();
  manager.release_screens();
  return 0;
}

// A missing sound device is only noted in the log and the editor runs on silently. The sound
// requests are installed either way.
void open_sound() {
  std::string why_not;
  std::unique_ptr<platform::Audio> device = platform::open_audio(&why_not);
  if (device) {
    install_sound(std::make_unique<SOUND>(std::move(device)));
  } else {
    const std::string note = "open_sound() : no sound device (" + why_not + "), so nothing plays";
    report_error(unit, __LINE__, note.c_str(), severity_note);
  }
  install_sound_requests();
}

// The flag is lowered first, so that a paint or activate message arriving during the shutdown no
// longer redraws through graphics being closed.
void shutdown_editor() {
  system_initialised = 0;
  install_sound(nullptr);
  shutdown_language();
  close_graphics();
}

// Handles the waiting messages, up to and including the first button press. A quit message ends
// the whole process from here, with its wparam as the exit code.
void process_messages() {
  platform::Video& video = platform::video();
  while (video.peek_message()) {
    const platform::Message message = video.get_message();
    if (message.message == platform::msg::quit) {
      report_error(unit, __LINE__, "process_messages() : GetMessage returned NULL", severity_error);
      message_box("Error", "process_messages() : GetMessage returned NULL");
      input_state.left_button_down = 0;
      shutdown_editor();
      end_process(static_cast<int>(message.wparam));
    }
    video.dispatch_message(message);
    // input_state holds only the present state of a button. If a press and its release are both
    // waiting, stopping here leaves the release for the next call, so the screens can see the
    // button down in between.
    if (platform::is_button_press(message)) break;
  }
  // Set on every call that gets here, even when no message was waiting.
  input_state.last_message_time = static_cast<int>(platform::milliseconds_since_start());
}

int64_t main_window_proc(const platform::Message& message) {
  namespace msg = platform::msg;
  switch (message.message) {
    // Only the low word tells active from inactive: a wparam of 0x10000 is not zero, yet it means
    // inactive. The application message below uses the whole value.
    case msg::activate: on_activate((message.wparam & 0xFFFF) != 0); return 0;
    case msg::activate_app: on_activate(message.wparam != 0); return 0;
    case msg::paint:
      if (system_initialised) redraw_whole_screen();
      input_state.left_button_down = 0;
      input_state.right_button_down = 0;
      return 0;
    case msg::close: on_close(); return 0;
    case msg::key_down: on_key_down(static_cast<int>(message.wparam)); return 0;
    default: keep_input_state(message); return 0;
  }
}
