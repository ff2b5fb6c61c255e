// What the manager does with a handler's answer: stay, move through the history, rebuild, leave
// the modal screens, or end the run.

#include "framework/screens/screen_manager.h"

void SCREEN_MANAGER::act_on(int player, int code, int16_t selected) {
  PlayerView& view = live_view(player);
  const int previous = set_current_player(player);
  switch (code) {
    case code_home:
      call_exit(view);
      if (view.has_screens()) view.current = 0;
      view.redraw = 1;
      break;
    case code_back:
      call_exit(view);
      if (view.current > 0 && !view.shown()->modal) {
        --view.current;
        view.redraw = 1;
      }
      break;
    case code_forward:
      call_exit(view);
      if (view.has_screens() && view.current + 1 < int(view.history.size())) {
        ++view.current;
        view.redraw = 1;
      }
      break;
    case code_rebuild:
    case code_rebuild_again: view.redraw = 1; break;
    case code_leave_modal:
    case code_leave_modal_or_finish:
    case code_leave_modal_everywhere:
    case code_leave_any_modal: leave_modal(view, code); break;
    case code_end_run: end_requested_ = true; break;
    case code_release_modal:
    case code_release_modal_run: release_modal_and_reenter(player, code); break;
    case code_disconnect:
      if (hooks_.disconnect) hooks_.disconnect(player);
      [[fallthrough]];
    default:
      // Staying: a selection is answered by showing the screen again, unless it is rebuilt.
      if (selected != no_object && !view.redraw) redisplay();
      break;
  }
  set_current_player(previous);
}

// Goes back to the first modal screen met walking back from the newest (one without a shutdown
// function, unless any will do); without one the player's finished state changes.
void SCREEN_MANAGER::leave_modal(PlayerView& view, int code) {
  view.redraw = 1;
  if (view.modal_count() > 0) {
    for (int i = int(view.history.size()) - 1; i >= 0; --i) {
      const SCREEN& screen = *view.history[size_t(i)];
      if (!screen.modal || (screen.shutdown && code != code_leave_any_modal)) continue;
      view.current = i;
      return;
    }
  } else if (code == code_leave_modal_or_finish) {
    view.finished = 1;
    view.waiting = 1;
    return;
  }
  view.finished = view.finished ? 0 : 1;
  if (code == code_leave_modal_everywhere) {
    for (PlayerView& other : views_[size_t(current_player_)]) other.finished = view.finished;
  }
}

// Releases the newest modal screen (-9) or the newest run of modal screens (-10) with all that
// came after, then asks the screen uncovered what to do, with -1 and the re-entry flag set.
void SCREEN_MANAGER::release_modal_and_reenter(int player, int code) {
  PlayerView& view = live_view(player);
  call_exit(view);
  const int count = int(view.history.size());
  int first_released = count;
  if (code == code_release_modal) {
    while (first_released > 0 && !view.history[size_t(first_released - 1)]->modal) --first_released;
    --first_released;  // the modal screen itself
  } else {
    int last_run = -1;
    for (int i = 0; i < count; ++i) {
      const bool starts_run =
          view.history[size_t(i)]->modal && (i == 0 || !view.history[size_t(i - 1)]->modal);
      if (starts_run) last_run = i;
    }
    first_released = last_run;
  }
  // Nothing modal to release, or nothing would be left: leave the modal part instead.
  if (first_released <= 0) {
    leave_modal(view, code_leave_modal);
    return;
  }
  while (int(view.history.size()) > first_released) release_newest(view);
  view.current = int(view.history.size()) - 1;

  reentry_ = 1;
  const int answer = view.shown()->handler(no_object);
  reentry_ = 0;
  if (answer == code_stay) {
    view.redraw = 1;
  } else {
    act_on(player, answer, no_object);
  }
}
