/*
 * Keeps one pointer to the installed host, which it does not own, and passes requests on to it.
 * Each forwarder tests that pointer first, so a call made before installation or after removal
 * gets an empty or null answer or does nothing.
 */
#include "framework/screens/screen_host.h"

#include "framework/screens/display.h"

namespace {
ScreenHost* installed_host = nullptr;
}

ScreenHost* screen_host() {
  return installed_host;
}

void set_screen_host(ScreenHost* host) {
  installed_host = host;
}

const char* host_background_name() {
  return installed_host ? installed_host->background_name() : "";
}

DISPLAY* host_current_player_display() {
  return installed_host ? installed_host->current_player_display() : nullptr;
}

void host_area_scrolled(int16_t area, int32_t top_row) {
  if (installed_host) installed_host->area_scrolled(area, top_row);
}

bool host_is_running() {
  return installed_host && installed_host->is_running();
}

bool redraw_local_display() {
  DISPLAY* local = installed_host ? installed_host->local_display() : nullptr;
  if (!local) return false;
  // The host's answers refer to player 0 while the drawing runs; the saved number is put back
  // afterwards.
  const int previous = installed_host->set_current_player(0);
  local->display_screen(-1, -1, -1, -1);
  installed_host->set_current_player(previous);
  return true;
}

void darken_current_display_once() {
  if (DISPLAY* current = host_current_player_display()) current->darken_display_once();
}
