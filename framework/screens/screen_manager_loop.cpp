// The main loop of the screens: rebuild what must be rebuilt, pump the window's messages, take
// one player's selection, let the screen's handler answer it, and move through the history by
// that answer, until every player has finished.

#include <algorithm>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/input_messages.h"
#include "framework/graphics/pixel_format.h"
#include "framework/language/language.h"
#include "framework/network/screen_transmission.h"
#include "framework/platform/clock.h"
#include "framework/platform/video.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/failure_reports.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "scrman";

// How long an idle pass sleeps at most, so that handlers are still asked a few times a second.
constexpr int idle_wait_limit_ms = 250;
// While a button is held or a menu is open the loop takes input at once, but still yields the
// core between passes.
constexpr int busy_wait_ms = 10;

int32_t now_seconds() {
  return int32_t(platform::milliseconds_since_start() / 1000);
}

}  // namespace

void SCREEN_MANAGER::monitor() {
  running_ = 1;
  end_requested_ = false;
  for (auto& display : displays_) display->darkened = 0;
  loop_start_ = now_seconds();
  for (auto& player : views_) {
    for (PlayerView& view : player) {
      const bool active = view.redraw != 0;
      view.waiting = active ? 0 : 1;
      view.finished = active ? 0 : 1;
      if (active) view.time = now_seconds();
    }
  }

  int code = code_stay;
  do {
    rebuild_screens();
    const bool input_waited = platform::video().peek_message();
    pump_messages();
    int16_t selected = no_object;
    const int player = take_selection(&selected);
    if (player < 0) {
      wait_for_input(0);
      continue;
    }
    code = idle_code(selected);
    if (code == code_stay) {
      PlayerView& view = live_view(player);
      SCREEN* shown = view.shown();
      code = !view.waiting && shown ? shown->handler(selected) : code_stay;
    }
    if (hooks_.sound_step) hooks_.sound_step();
    act_on(player, code, selected);
    if (!input_waited && code == code_stay && selected == no_object) wait_for_input(player);
  } while (some_player_goes_on() && !end_requested_ &&
           !(hooks_.run_is_over && hooks_.run_is_over()));
  end_run();
  running_ = 0;
}

// Step b: the program's own pump when it has one, else the window's messages dispatched here.
void SCREEN_MANAGER::pump_messages() {
  if (graphics_callbacks().process_messages) {
    graphics_callbacks().process_messages();
  } else {
    pump_waiting_messages();
  }
}

// Step a: every player whose screen must be rebuilt gets it built and shown.
void SCREEN_MANAGER::rebuild_screens() {
  for (int player = 0; player < max_players; ++player) {
    PlayerView& view = live_view(player);
    if (!view.redraw) continue;
    view.redraw = 0;
    if (!view.has_screens() || !view.display) continue;
    if (player == 0) {
      input_state.left_button_down = 0;
      input_state.right_button_down = 0;
    }
    const int previous = set_current_player(player);
    DISPLAY& display = *view.display;
    display.clear_display(1);
    display.skip_drawing = 1;
    view.shown()->setup();
    display.skip_drawing = 0;
    display.darkened = 0;
    if (view.player_id == 0) {
      display.display_screen(-1, -1, -1, -1);
    } else if (send_screen(display, view.player_id, buffer_) == 0) {
      report_user_error(source_unit, __LINE__, "Network send failed");
    }
    set_current_player(previous);
  }
}

// Step c: the player whose input this pass takes, with the guio selected; -1 when nobody's.
int SCREEN_MANAGER::take_selection(int16_t* selected) {
  int player = joined_player_;
  joined_player_ = -1;
  if (player == -1) {
    for (int step = 1; step <= max_players && player == -1; ++step) {
      const int candidate = (last_served_ + step) % max_players;
      const PlayerView& view = live_view(candidate);
      if (view.has_screens() && !view.waiting) player = candidate;
    }
    // Without a player to serve, the local player is asked (waiting, it selects nothing).
    if (player == -1 && live_view(0).has_screens()) player = 0;
    if (player == -1) return -1;
  } else if (player < 0 || player >= max_players || !live_view(player).display) {
    report_user_error(source_unit, __LINE__,
                      "SCREEN_MANAGER::monitor() - invalid player (new player joined)");
    return -1;
  }
  last_served_ = player;
  current_player_ = player;
  PlayerView& view = live_view(player);
  *selected = view.waiting || !view.display ? no_object : view.display->monitor();
  return player;
}

// Step d: with an idle time-out set, a screen nobody used for a while is left with -5.
int SCREEN_MANAGER::idle_code(int16_t selected) {
  if (idle_first_limit_ == 0) return code_stay;
  const int32_t now = now_seconds();
  if (idle_start_ == 0 || selected != no_object) idle_start_ = now;
  if (now < idle_start_ + idle_first_limit_ || now < loop_start_ + idle_second_limit_)
    return code_stay;
  // Counted again from here, so that the next screen gets its own time.
  idle_start_ = now;
  return code_leave_modal;
}

bool SCREEN_MANAGER::some_player_goes_on() const {
  for (const auto& player : views_) {
    const PlayerView& view = player[0];
    if (view.has_screens() && !view.finished) return true;
  }
  return false;
}

// Sleeps until a window message arrives or the next clock is due.
void SCREEN_MANAGER::wait_for_input(int player) {
  DISPLAY* display = live_view(player).display;
  const bool busy = input_state.left_button_down || input_state.right_button_down ||
                    (display && display->monitor_mode != monitor_normal);
  int wait = busy ? busy_wait_ms : idle_wait_limit_ms;
  if (display && !busy) {
    // The animations run on the clock of the message pump.
    const int32_t animation =
        display->milliseconds_to_next_animation(input_state.last_message_time);
    if (animation >= 0) wait = std::min(wait, int(animation));
  }
  if (idle_first_limit_ != 0 && idle_start_ != 0) {
    const int32_t due = (idle_start_ + idle_first_limit_ - now_seconds()) * 1000;
    wait = std::min(wait, std::max(int(due), 0));
  }
  if (wait > 0) platform::video().wait_for_message(wait);
}

void SCREEN_MANAGER::end_run() {
  const std::string waiting = translate_text("Processing, Please Wait ...");
  status(0, 0, waiting.c_str(), -1);
  for (int player = 0; player < max_players; ++player) {
    PlayerView& view = live_view(player);
    if (!view.has_screens()) continue;
    const int previous = set_current_player(player);
    for (const auto& screen : view.history)
      if (screen->shutdown) screen->shutdown();
    call_exit(view);
    if (view.display) view.display->clear_display(1);
    release_screens();
    set_current_player(previous);
  }
  for (auto& player : views_) {
    for (size_t entry = 1; entry < player.size(); ++entry) player[entry] = PlayerView{};
  }
}
