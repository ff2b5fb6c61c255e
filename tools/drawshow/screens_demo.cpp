#include "tools/drawshow/screens_demo.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/input_messages.h"
#include "framework/graphics/message_box.h"
#include "framework/language/language.h"
#include "framework/platform/clock.h"
#include "framework/platform/video.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"
#include "framework/support/process_state.h"
#include "tools/drawshow/screens_demo_screen.h"

namespace {

constexpr int window_width = 1280;
constexpr int window_height = 802;
// How long an idle loop sleeps before it looks at the queue and the animations again.
constexpr int idle_wait_milliseconds = 15;

bool running = true;

// The screen manager's part for a single screen: no background picture of its own (the screen
// keeps the backdrop drawn before it), one player, always running.
class DemoHost : public ScreenHost {
 public:
  explicit DemoHost(DISPLAY& display) : display_(display) {}

  const char* background_name() const override { return ""; }
  DISPLAY* current_player_display() override { return &display_; }
  void area_scrolled(int16_t, int32_t top_row) override {
    std::printf("scrolled: line %d\n", int(top_row));
    std::fflush(stdout);
  }
  bool is_running() const override { return true; }
  DISPLAY* local_display() override { return &display_; }
  int set_current_player(int) override { return 0; }
  void set_background_name(const char*) override {}
  void record_scroll_change(int, int16_t, int32_t) override {}

 private:
  DISPLAY& display_;
};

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

void pump_messages() {
  platform::Video& video = platform::video();
  while (video.peek_message()) {
    const platform::Message message = video.get_message();
    video.dispatch_message(message);
    if (platform::is_button_press(message)) break;
  }
  input_state.last_message_time = int(platform::milliseconds_since_start());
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

// What a chosen guio does. A held press is reported on every step, so a handled press lets go of
// the buttons.
void act(DISPLAY& display, const DemoScreen& screen, int16_t chosen) {
  GUIO* guio = display.guio_at(chosen);
  if (!guio) return;
  char room[256];
  char line[600];
  if (guio->index == screen.card) {
    act_on_drop(display, screen, *guio);
    return;
  }
  if (guio->is_edit_box()) {
    const GUIO* caption = display.guio_at(int16_t(chosen - 1));
    std::snprintf(line, sizeof line, "edited: %s = %s",
                  caption ? shown_text(caption->text, room) : "?", guio->text);
    report(display, screen, line);
    return;
  }
  input_state.left_button_down = 0;
  input_state.right_button_down = 0;
  std::snprintf(line, sizeof line, "chosen: %s", shown_text(guio->text, room));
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
    default: break;
  }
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

void run_loop(DISPLAY& display, const DemoScreen& screen) {
  platform::Video& video = platform::video();
  Activity before = activity_of(display);
  while (running && video.input_can_arrive()) {
    pump_messages();
    if (!running) break;
    const int16_t chosen = display.monitor();
    if (chosen >= 0) act(display, screen, chosen);
    const Activity now = activity_of(display);
    if (!(now == before)) report_activity(display, screen, before, now);
    before = now;
    video.wait_for_message(idle_wait_milliseconds);
  }
}

}  // namespace

int run_screens_demo() {
  set_main_window_procedure(window_procedure);
  if (!initialise_graphics(window_width, window_height, surface_flag_back_surface, 0, 0,
                           "Screens demo")) {
    std::fprintf(stderr, "drawshow: the graphics could not start (see msg.out)\n");
    return 1;
  }
  if (!platform::video().input_can_arrive()) {
    std::fputs(
        "drawshow: no display to show the screens demo on, and no scripted input; set DISPLAY "
        "to an X display\n",
        stderr);
    close_graphics();
    return 1;
  }
  GraphicsCallbacks callbacks;
  callbacks.process_messages = pump_messages;
  callbacks.darken_display_once = darken_current_display_once;
  set_graphics_callbacks(callbacks);
  select_language_without_texts(language_english);
  system_initialised = 1;

  auto display = std::make_unique<DISPLAY>(0);
  display->skip_drawing = 1;
  DemoHost host(*display);
  set_screen_host(&host);
  DemoEditBuffers buffers;
  display->clear_display(1);
  const DemoScreen screen = build_demo_screen(*display, buffers);
  display->skip_drawing = 0;
  display->display_screen(-1, -1, -1, -1);

  run_loop(*display, screen);

  set_screen_host(nullptr);
  display.reset();
  system_initialised = 0;
  close_graphics();
  return 0;
}
