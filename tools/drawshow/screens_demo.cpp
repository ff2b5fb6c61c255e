#include "tools/drawshow/screens_demo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/input_messages.h"
#include "framework/graphics/message_box.h"
#include "framework/language/language.h"
#include "framework/platform/clock.h"
#include "framework/platform/video.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"
#include "framework/screens/screen_manager.h"
#include "framework/screens/viewer.h"
#include "framework/support/process_state.h"
#include "tools/drawshow/screens_demo_screen.h"

namespace {

constexpr int window_width = 1280;
constexpr int window_height = 802;

bool running = true;

bool input_can_arrive() {
  return platform::video().input_can_arrive();
}
// Whether the run waits for more input; a served run also waits for its players.
bool (*input_goes_on)() = input_can_arrive;

// The whole screen again after the window was uncovered or activated; the press that brought
// the window forward does not reach the screen.
void redraw_whole_screen() {
  if (!redraw_local_display()) blit_to_front(0, 0, screen_width - 1, screen_height - 1);
  input_state.left_button_down = 0;
  input_state.right_button_down = 0;
}

// Keeps the input state that the display reads.
int64_t window_procedure(const platform::Message& message) {
  namespace msg = platform::msg;
  switch (message.message) {
    case msg::activate:
      if (message.wparam & 0xFFFF) {
        restore_graphics();
        redraw_whole_screen();
      }
      return 0;
    case msg::paint: redraw_whole_screen(); return 0;
    case msg::close: running = false; return 0;
    case msg::key_down:
      input_state.last_key = int(message.wparam);
      if (message.wparam == platform::vk::escape) running = false;
      return 0;
    default: keep_input_state(message); return 0;
  }
}

// Says what happened on standard output and on the status line.
void report(DISPLAY& display, const DemoScreen& screen, const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
  if (GUIO* status = display.guio_at(screen.status)) status->set_guio_text(line, 1);
}

void act_on_drop(DISPLAY& display, const DemoScreen& screen, const GUIO& card) {
  char room[256];
  char line[600];
  const GUIO* target = display.guio_at(card.drop_target);
  std::snprintf(line, sizeof line, "dropped: %s on %s", card.text,
                target ? shown_text(target->text, room) : "nothing");
  report(display, screen, line);
  if (GUIO* result = display.guio_at(screen.drop_result)) {
    char where[600];
    if (target) {
      std::snprintf(where, sizeof where, "The card landed on %s, at %d,%d", room, card.drop_x1,
                    card.drop_y1);
    } else {
      std::snprintf(where, sizeof where, "The card was dropped beside the targets");
    }
    result->set_guio_text(where, 1);
  }
}

// What a chosen guio does, as the screen manager's answer. A held press is reported on every
// step, so a handled press lets go of the buttons.
int act(DISPLAY& display, const DemoScreen& screen, int16_t chosen) {
  GUIO* guio = display.guio_at(chosen);
  if (!guio) return code_stay;
  char room[256];
  char line[600];
  if (guio->index == screen.card) {
    act_on_drop(display, screen, *guio);
    return code_stay;
  }
  if (guio->is_edit_box()) {
    const GUIO* caption = display.guio_at(int16_t(chosen - 1));
    std::snprintf(line, sizeof line, "edited: %s = %s",
                  caption ? shown_text(caption->text, room) : "?", guio->text);
    report(display, screen, line);
    return code_stay;
  }
  input_state.left_button_down = 0;
  input_state.right_button_down = 0;
  if (guio->action == demo_phrase) {
    std::snprintf(line, sizeof line, "phrase: %s", demo_phrase_text(guio->user_data));
  } else {
    std::snprintf(line, sizeof line, "chosen: %s", shown_text(guio->text, room));
  }
  report(display, screen, line);
  switch (guio->action) {
    case demo_hello:
      // The box runs its own loop: the button is let go of before it.
      guio->set_highlight(0);
      message_box("Hello", "This box comes from the graphics layer; the screen stays as it was.");
      break;
    case demo_rename:
      if (GUIO* header = display.guio_at(screen.header))
        header->set_guio_text(std::strcmp(header->text, "Screen framework") == 0
                                  ? "Screens of Matchgrid 01/02"
                                  : "Screen framework",
                              1);
      break;
    case demo_clear_status:
      if (GUIO* status = display.guio_at(screen.status))
        status->set_guio_text("Nothing chosen yet", 1);
      break;
    case demo_back: return code_back;
    case demo_forward: return code_forward;
    default: break;
  }
  return code_stay;
}

// What the display is busy with between two steps: a menu open, a guio dragged, a box edited.
struct Activity {
  uint32_t mode = monitor_normal;
  int16_t editing = no_object;

  bool operator==(const Activity&) const = default;
};

Activity activity_of(DISPLAY& display) {
  Activity now;
  now.mode = display.monitor_mode;
  for (int16_t i = 0; i < display.guios_allocated; ++i)
    if (display.guios[i].is_edit_box() && display.guios[i].cursor >= 0) now.editing = i;
  return now;
}

// Says when a menu opens, a drag starts or another edit box takes the focus.
void report_activity(DISPLAY& display, const DemoScreen& screen, const Activity& before,
                     const Activity& now) {
  char room[256];
  char line[600];
  if (now.mode != before.mode && now.mode == monitor_menu) {
    const AREA* menu = display.area_at(display.menu_area);
    const GUIO* title = menu ? display.guio_at(menu->owner) : nullptr;
    std::snprintf(line, sizeof line, "opened: %s", title ? shown_text(title->text, room) : "?");
    report(display, screen, line);
  }
  if (now.mode != before.mode && now.mode == monitor_drag_guio) {
    const GUIO* dragged = display.guio_at(display.dragged_guio);
    std::snprintf(line, sizeof line, "dragging: %s", dragged ? dragged->text : "?");
    report(display, screen, line);
  }
  if (now.editing != before.editing && now.editing != no_object) {
    // Each box's caption is the guio made just before it.
    const GUIO* caption = display.guio_at(int16_t(now.editing - 1));
    std::snprintf(line, sizeof line, "editing: %s",
                  caption ? shown_text(caption->text, room) : "?");
    report(display, screen, line);
  }
}

// The pages: what each set-up built, and what each handler has seen since.
DemoEditBuffers edit_buffers;
DemoScreen page;
Activity before;
int32_t page_started = 0;
int32_t clock_shown = 0;
int32_t work_started = -1;  // when the modal screen's work began, -1 while none runs
int32_t scroll_line_seen = 0;

constexpr int32_t work_steps = 40;

void start_page(const DemoScreen& built, const char* name) {
  page = built;
  before = Activity{};
  page_started = input_state.last_message_time;
  clock_shown = 0;
  work_started = -1;
  scroll_line_seen = 0;
  std::printf("screen: %s\n", name);
  std::fflush(stdout);
}

DISPLAY& shown_display() {
  return *screen_manager().current_player_display();
}

void set_up_objects() {
  screen_manager().set_background_name("");
  start_page(build_objects_page(shown_display(), edit_buffers), "Objects");
}
void set_up_text() {
  screen_manager().set_background_name("");
  start_page(build_text_page(shown_display()), "Text");
}
void set_up_progress() {
  screen_manager().set_background_name("");
  start_page(build_progress_page(shown_display()), "Progress");
}

int handle_progress(int16_t chosen);
int handle_text(int16_t chosen);

// What every page does with a pass: end the demo when asked, report what the display is busy
// with, and answer a chosen guio.
int handle_common(int16_t chosen, int* action) {
  *action = 0;
  // A choice that came in with the last input is still answered.
  if ((!running || !input_goes_on()) && chosen == no_object) return code_end_run;
  DISPLAY& display = shown_display();
  const Activity now = activity_of(display);
  if (!(now == before)) report_activity(display, page, before, now);
  before = now;
  const PlayerView& view = screen_manager().live_view(0);
  if (view.scroll_area != no_object && view.scroll_line != scroll_line_seen) {
    scroll_line_seen = view.scroll_line;
    std::printf("scrolled: line %d\n", int(scroll_line_seen));
    std::fflush(stdout);
  }
  if (const GUIO* guio = display.guio_at(chosen)) *action = guio->action;
  return act(display, page, chosen);
}

int handle_objects(int16_t chosen) {
  int action = 0;
  const int code = handle_common(chosen, &action);
  if (action == demo_next) {
    screen_manager().new_screen(set_up_text, handle_text, 0, nullptr, nullptr);
    return code_rebuild;
  }
  return code;
}

int handle_text(int16_t chosen) {
  int action = 0;
  const int code = handle_common(chosen, &action);
  if (action == demo_next) {
    screen_manager().new_screen(set_up_progress, handle_progress, 1, nullptr, nullptr);
    return code_rebuild;
  }
  // The screen manager renews the line: the change goes through the display's receiver.
  const int32_t seconds = (input_state.last_message_time - page_started) / 1000;
  if (seconds != clock_shown && !screen_manager().reentered()) {
    clock_shown = seconds;
    char text[64];
    std::snprintf(text, sizeof text, "%d s on this screen", int(seconds));
    screen_manager().change_guio_text(page.clock, text);
    screen_manager().redisplay();
  }
  return code;
}

int handle_progress(int16_t chosen) {
  int action = 0;
  const int code = handle_common(chosen, &action);
  if (action == demo_close) return code_release_modal;
  if (action == demo_start_work && work_started < 0) work_started = input_state.last_message_time;
  if (work_started < 0) return code;
  // The work takes two seconds; the bar shows how far it has come at every pass.
  const int32_t done =
      std::min(work_steps, (input_state.last_message_time - work_started) * work_steps / 2000);
  screen_manager().status(done, work_steps, "Working", 0);
  if (done < work_steps) return code;
  work_started = -1;
  std::printf("progress: done\n");
  std::fflush(stdout);
  // The screen comes back from under the darkening and the bar.
  screen_manager().redisplay();
  return code;
}

}  // namespace

namespace {

// Runs the screen manager over the screens that `start` pushes; the exit code.
int run_under_screen_manager(const char* title, void (*start)(),
                             void (*pump)() = pump_waiting_messages) {
  set_main_window_procedure(window_procedure);
  if (!initialise_graphics(window_width, window_height, surface_flag_back_surface, 0, 0, title)) {
    std::fprintf(stderr, "drawshow: the graphics could not start (see msg.out)\n");
    return 1;
  }
  if (!input_goes_on()) {
    std::fputs(
        "drawshow: no display to show the screens on, and no scripted input; set DISPLAY "
        "to an X display\n",
        stderr);
    close_graphics();
    return 1;
  }
  GraphicsCallbacks callbacks;
  callbacks.process_messages = pump;
  callbacks.darken_display_once = darken_current_display_once;
  set_graphics_callbacks(callbacks);
  select_language_without_texts(language_english);
  system_initialised = 1;

  start();
  screen_manager().monitor();

  system_initialised = 0;
  close_graphics();
  return 0;
}

}  // namespace

int run_served_demo(void (*pump)(), bool (*goes_on)()) {
  input_goes_on = goes_on;
  return run_under_screen_manager(
      "Served screen",
      [] {
        screen_manager().new_screen(
            [] {
              screen_manager().set_background_name("");
              start_page(build_served_page(shown_display()), "Served");
            },
            [](int16_t chosen) {
              int action = 0;
              return handle_common(chosen, &action);
            },
            0, nullptr, nullptr);
      },
      pump);
}

int run_screens_demo() {
  return run_under_screen_manager("Screens demo", [] {
    screen_manager().new_screen(set_up_objects, handle_objects, 0, nullptr, nullptr);
  });
}

namespace {

bool help_viewer_shown = false;

// The screen under the viewer: it opens the viewer, and ends the run once the viewer is gone.
void set_up_viewer_opener() {}
int handle_viewer_opener(int16_t) {
  static bool opened = false;
  if (std::exchange(opened, true)) return code_end_run;
  if (help_viewer_shown) {
    open_help_viewer(0, "help.rgn");
  } else {
    open_history_viewer(0, "default.hsr");
  }
  return code_rebuild;
}

// The viewer takes no Escape of its own: Escape, closing the window or the end of the scripted
// input end the program at once.
void pump_messages_for_viewer() {
  pump_waiting_messages();
  if (running && platform::video().input_can_arrive()) return;
  // The screen's pictures go before the graphics, as at the end of a run.
  screen_manager().local_display()->clear_display(1);
  system_initialised = 0;
  close_graphics();
  std::exit(0);
}

}  // namespace

int run_viewer_demo(bool help) {
  // The folder's default picture stands beside the paragraphs that have none, where the editor
  // shows the player's own.
  help_viewer_shown = help;
  set_help_viewer_file("plateshop.elp");
  set_history_viewer_file("plateshop.his");
  return run_under_screen_manager(
      help ? "Help viewer" : "History viewer",
      [] {
        screen_manager().new_screen(set_up_viewer_opener, handle_viewer_opener, 0, nullptr,
                                    nullptr);
      },
      pump_messages_for_viewer);
}
