#pragma once
// The screen manager: the main loop of the screens and each player's history of them. A program
// describes a screen by its functions (set-up, handler, exit, shutdown) and pushes it with
// new_screen; the manager builds the current screen, hands every selection of the display to
// the screen's handler and moves through the history by the handler's answer, like a browser's
// back and forward. It is also the one way in which screen code changes a shown screen (the
// change routines), so that the same code serves a local or a remote player.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/network/network_msg.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"

using ScreenSetup = void (*)();
using ScreenHandler = int (*)(int16_t guio);
using ScreenExit = void (*)();
using ScreenShutdown = void (*)();

constexpr int screen_data_slots = 60;
constexpr int max_players = 16;
constexpr int views_per_player = 16;
// A history grows past this many screens only by dropping its oldest.
constexpr int history_limit = 100;
constexpr uint32_t manager_buffer_capacity = 50000;
constexpr int screen_background_capacity = 260;

// What a handler answers. Any other code stays on the screen.
enum ScreenCode : int {
  code_stay = 0,
  code_home = -1,
  code_back = -2,
  code_forward = -3,
  code_rebuild = -4,
  code_leave_modal = -5,
  code_leave_modal_or_finish = -6,
  code_end_run = -7,
  code_leave_modal_everywhere = -8,
  code_release_modal = -9,
  code_release_modal_run = -10,
  code_rebuild_again = -11,
  code_disconnect = -12,
  code_leave_any_modal = -13,
};

struct ScreenDataSlot {
  const void* value = nullptr;
  std::unique_ptr<char[]> owned;  // the manager's copy of a text, when it owns the value
};

struct SCREEN {
  ScreenSetup setup = nullptr;
  ScreenExit exit = nullptr;
  ScreenShutdown shutdown = nullptr;
  ScreenHandler handler = nullptr;
  int32_t modal = 0;
  std::array<ScreenDataSlot, screen_data_slots> data;
  char background_name[screen_background_capacity] = "\\";
};

// One player's state: the history, oldest first, with the screen shown.
struct PlayerView {
  int16_t player_id = 0;
  int32_t pending = 0;
  std::vector<std::unique_ptr<SCREEN>> history;
  int current = -1;  // position in the history, -1 without screens
  int32_t redraw = 0;
  int32_t waiting = 0;
  int32_t finished = 0;
  int16_t scroll_area = no_object;
  int32_t scroll_line = 0;
  DISPLAY* display = nullptr;
  int32_t time = 0;

  bool has_screens() const { return current >= 0; }
  SCREEN* shown() const { return current >= 0 ? history[size_t(current)].get() : nullptr; }
  int modal_count() const;
};

// What the loop calls in the layers that come later (sound); none until they exist.
struct ManagerHooks {
  void (*sound_step)() = nullptr;
  // Tells the transport to drop the player's peer (code -12).
  void (*disconnect)(int player) = nullptr;
  // Asked after every pass: true ends the run (a program whose input has stopped for good).
  bool (*run_is_over)() = nullptr;
};

class SCREEN_MANAGER : public ScreenHost {
 public:
  // Installs itself as the displays' screen host.
  SCREEN_MANAGER();
  ~SCREEN_MANAGER() override;
  SCREEN_MANAGER(const SCREEN_MANAGER&) = delete;
  SCREEN_MANAGER& operator=(const SCREEN_MANAGER&) = delete;

  // Pushes a screen for the current player: 1 when pushed, else 0.
  int new_screen(ScreenSetup setup, ScreenHandler handler, int modal, ScreenExit exit,
                 ScreenShutdown shutdown);
  int is_first(int flag);
  int is_last();
  int is_modal();
  void* get_screen_data(int index);
  void put_screen_data(int index, const void* value, int copy);
  // The current screen's background picture; "" without a screen. Null clears it.
  const char* get_background_name() const;
  void set_background_name(const char* name) override;
  // Empties the current player's history.
  void release_screens();
  // The line an area of the current player's screen shows first.
  int32_t top_line(int16_t area);

  // Ends the screen with code -5 after `first_limit` seconds without a selection, once the run
  // has gone on for `second_limit` seconds; a first limit of 0 means 1.
  void set_idle_timeout(int first_limit, int second_limit);
  void clear_idle_timeout();

  // Runs the screens until the run ends.
  void monitor();

  // Change routines: each builds a message and hands it to the local display's receiver, or
  // sends it to a remote player.
  void change_guio_text(int16_t guio, const char* text);
  void redisplay();
  // A status line with a progress of `done` out of `total`, to `player` or to all with -1.
  void status(int32_t done, int32_t total, const char* text, int player);
  void scroll_change(int16_t area, int32_t line);

  // ScreenHost.
  const char* background_name() const override { return get_background_name(); }
  DISPLAY* current_player_display() override;
  void area_scrolled(int16_t area, int32_t top_row) override { scroll_change(area, top_row); }
  bool is_running() const override { return running_ != 0; }
  DISPLAY* local_display() override { return displays_[0].get(); }
  int set_current_player(int player) override;
  void record_scroll_change(int player, int16_t area, int32_t line) override;

  void set_hooks(const ManagerHooks& hooks) { hooks_ = hooks; }
  int current_player() const { return current_player_; }
  int reentered() const { return reentry_; }
  PlayerView& live_view(int player) { return views_[size_t(player)][0]; }
  DISPLAY& display(int number) { return *displays_[size_t(number)]; }

 private:
  PlayerView& current_view() { return live_view(current_player_); }
  // The current view's shown screen; a query without one is fatal.
  SCREEN& shown_screen_or_die(const char* query);

  void release_after_current(PlayerView& view);
  void release_oldest(PlayerView& view);
  void release_newest(PlayerView& view);
  static void call_exit(PlayerView& view);

  // One pass of the loop for the player whose input it takes; the handler's code.
  void rebuild_screens();
  void pump_messages();
  int take_selection(int16_t* selected);
  int idle_code(int16_t selected);
  void act_on(int player, int code, int16_t selected);
  void leave_modal(PlayerView& view, int code);
  void release_modal_and_reenter(int player, int code);
  bool some_player_goes_on() const;
  void wait_for_input(int player);
  void end_run();

  // Hands the message built in the buffer to the player's display: its receiver when local,
  // else the transport.
  void deliver(int player);

  std::array<std::array<PlayerView, views_per_player>, max_players> views_;
  NETWORK_MSG buffer_{manager_buffer_capacity};
  std::array<int16_t, max_players> view_counts_{};
  int current_player_ = 0;
  int joined_player_ = -1;
  int last_served_ = -1;
  int32_t running_ = 0;
  // Set by an end-of-run answer wherever it came from: the pass's own handler, or the screen
  // uncovered when a modal one was released.
  bool end_requested_ = false;
  int32_t reentry_ = 0;
  std::array<std::unique_ptr<DISPLAY>, 2> displays_;
  int32_t idle_start_ = 0;
  uint16_t idle_first_limit_ = 0;
  uint16_t idle_second_limit_ = 0;
  int32_t loop_start_ = 0;
  ManagerHooks hooks_;
};

// The program's screen manager, built on first use and kept until the process ends.
SCREEN_MANAGER& screen_manager();
