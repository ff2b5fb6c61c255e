#pragma once
// What a display asks of the screen manager that drives it. The manager implements this; until
// one is installed the display draws no background of its own, redraws nothing on its own and
// tells nobody about scrolling.

#include <cstdint>

class DISPLAY;

class ScreenHost {
 public:
  virtual ~ScreenHost() = default;

  // The file name of the current screen's background picture; empty keeps what is drawn.
  virtual const char* background_name() const = 0;
  // The display of the player who sits at this machine, or null.
  virtual DISPLAY* current_player_display() = 0;
  // An area of the current display now shows `top_row` as its first line.
  virtual void area_scrolled(int16_t area, int32_t top_row) = 0;
  // Whether the manager's main loop runs.
  virtual bool is_running() const = 0;
  // The display of the player at this machine (player 0), or null.
  virtual DISPLAY* local_display() = 0;
  // Makes `player` the current player and returns the one before.
  virtual int set_current_player(int player) = 0;
  // Names the current screen's background picture (empty: none of its own).
  virtual void set_background_name(const char* name) = 0;
  // A remote player reports that an area of its screen now shows `line` first.
  virtual void record_scroll_change(int player, int16_t area, int32_t line) = 0;
};

// The installed host, or null.
ScreenHost* screen_host();
// Installs the host (null removes it); the caller keeps it alive while it is installed.
void set_screen_host(ScreenHost* host);

// The answers of whatever host is installed, with the defaults of none.
const char* host_background_name();
DISPLAY* host_current_player_display();
void host_area_scrolled(int16_t area, int32_t top_row);
bool host_is_running();

// Draws the whole local screen again, as after the window was covered or reactivated, with the
// local player current meanwhile. False when there is no local display to draw.
bool redraw_local_display();

// Darkens the current player's screen once, for the graphics layer's progress bar hook.
void darken_current_display_once();
