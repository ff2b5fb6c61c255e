// The screen manager's own state: its players and displays, the change routines through which
// screen code changes a shown screen, and the idle time-out.

#include "framework/screens/screen_manager.h"

#include "framework/graphics/message_box.h"
#include "framework/network/screen_transmission.h"
#include "framework/platform/clock.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "scrman";

}  // namespace

// The first call runs the constructor, which also installs the manager as the screen host.
SCREEN_MANAGER& screen_manager() {
  static SCREEN_MANAGER manager;
  return manager;
}

SCREEN_MANAGER::SCREEN_MANAGER() {
  displays_[0] = std::make_unique<DISPLAY>(0);
  displays_[1] = std::make_unique<DISPLAY>(1);
  PlayerView& local = live_view(0);
  local.player_id = 0;
  local.display = displays_[0].get();
  // monitor() reads this flag before its first pass: a view with redraw set starts active, while
  // the others start as waiting and finished.
  local.redraw = 1;
  local.scroll_area = no_object;
  view_counts_[0] = 1;
  set_screen_host(this);
}

SCREEN_MANAGER::~SCREEN_MANAGER() {
  // A different host installed since then stays in place.
  if (screen_host() == this) set_screen_host(nullptr);
}

DISPLAY* SCREEN_MANAGER::current_player_display() {
  return current_view().display;
}

int SCREEN_MANAGER::set_current_player(int player) {
  const int previous = current_player_;
  // A number out of range changes nothing, yet the current player is still returned, so handing
  // the result back later restores the right one.
  if (player >= 0 && player < max_players) current_player_ = player;
  return previous;
}

int32_t SCREEN_MANAGER::top_line(int16_t area) {
  PlayerView& view = current_view();
  // A local area is asked directly. For a remote player only the last reported area is remembered:
  // after reports for area 4 and then area 7, a query for area 4 gives 0.
  if (view.player_id == 0) {
    const AREA* found = view.display ? view.display->area_at(area) : nullptr;
    return found ? found->top_line() : 0;
  }
  return view.scroll_area == area ? view.scroll_line : 0;
}

void SCREEN_MANAGER::record_scroll_change(int player, int16_t area, int32_t line) {
  if (player < 0 || player >= max_players) return;
  PlayerView& view = live_view(player);
  view.scroll_area = area;
  view.scroll_line = line;
}

void SCREEN_MANAGER::set_idle_timeout(int first_limit, int second_limit) {
  // Zero is stored as 1 because idle_code() takes a first limit of 0 as no time-out at all.
  idle_first_limit_ = uint16_t(first_limit == 0 ? 1 : first_limit);
  idle_second_limit_ = uint16_t(second_limit);
}

void SCREEN_MANAGER::clear_idle_timeout() {
  idle_first_limit_ = 0;
}

// The change routines share one buffer, so each message must be delivered before the next is
// built. The view's player_id, not its index, decides between local and remote; a local view
// without a display drops the message silently.
void SCREEN_MANAGER::deliver(int player) {
  PlayerView& view = live_view(player);
  if (view.player_id == 0) {
    if (view.display) receive_message(*view.display, buffer_, player);
    return;
  }
  ScreenTransport* transport = screen_transport();
  if (!transport || transport->send(view.player_id, buffer_.message()) == 0)
    report_user_error(source_unit, __LINE__, "Network send failed");
}

void SCREEN_MANAGER::change_guio_text(int16_t guio, const char* text) {
  if (guio == no_object) {
    report_error(source_unit, __LINE__, "invalid guio passed to change routine", severity_note);
    return;
  }
  build_text_change(buffer_, guio, text);
  deliver(current_player_);
}

void SCREEN_MANAGER::redisplay() {
  build_redisplay(buffer_);
  deliver(current_player_);
}

void SCREEN_MANAGER::status(int32_t done, int32_t total, const char* text, int player) {
  for (int each = 0; each < max_players; ++each) {
    if (player != -1 && each != player) continue;
    // With -1 the loop visits all 16 players, and those without a display are passed over.
    if (!live_view(each).display) continue;
    build_status_message(buffer_, done, total, text);
    deliver(each);
  }
}

void SCREEN_MANAGER::scroll_change(int16_t area, int32_t line) {
  build_scroll_change(buffer_, area, line);
  deliver(current_player_);
}
