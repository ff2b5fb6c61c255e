#pragma once
// The display of one screen: two fixed pools, of areas and of guios, the lists that say which of
// them make up the screen now shown, and everything that draws that screen and turns the input
// state into the guio the user selected. A display is large (its pools are inline, so nothing is
// allocated while a screen runs): create it on the heap.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/region.h"
#include "framework/screens/area.h"
#include "framework/screens/guio.h"
#include "framework/screens/pool_limits.h"
#include "framework/support/data_paths.h"

enum MonitorMode : uint32_t {
  monitor_normal = 0,
  monitor_menu = 1,
  monitor_drag_scrollbar = 2,
  monitor_drag_guio = 3,
};

// Pointer position and rectangle of a drag in progress.
struct DragState {
  int32_t last_x = 0;
  int32_t last_y = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Room for a whole path to the picture, so that a long name never reads as another one.
// The parts of a scroll bar that a press can land on.
enum class ScrollPart : uint8_t { none, up, down, page_up, page_down, thumb };

// An arrow or track press held down: which, and when it steps again.
struct ScrollRepeat {
  int16_t area = no_object;
  ScrollPart part = ScrollPart::none;
  int32_t next_time = 0;
};

constexpr int32_t scroll_repeat_delay_ms = 400;
constexpr int32_t scroll_repeat_period_ms = 60;

constexpr int background_name_capacity = make_path_capacity;

// The colour layout of the screen a display shows: its own, or that of the peer who sent it.
enum PeerColours : int32_t { peer_colours_local = 0, peer_colours_565 = 1, peer_colours_555 = 2 };

// The lines a peer sent for printing.
struct ReceivedDrawing {
  int16_t kind = 0;  // what the peer gave when it started the list
  std::vector<std::string> lines;
};

class DISPLAY {
 public:
  uint32_t monitor_mode = monitor_normal;
  std::array<AREA, area_pool_size> areas;
  std::array<GUIO, guio_pool_size> guios;
  int16_t areas_allocated = 0;
  int16_t guios_allocated = 0;
  std::array<int16_t, area_pool_size> area_list{};  // drawing order
  std::array<int16_t, guio_pool_size> guio_list{};  // guios directly on the screen
  int16_t areas_listed = 0;
  int16_t guios_listed = 0;
  int32_t darkened = 0;
  uint8_t hot_key = 0;
  int16_t hot_key_guio = no_object;
  int16_t remote_left_click = no_object;
  int16_t remote_right_click = no_object;
  DragState drag;
  OwnedRegion drag_background;
  OwnedRegion background;
  int16_t menu_area = no_object;
  int16_t drag_area = no_object;
  int16_t dragged_guio = no_object;
  int16_t focus_request = no_object;  // edit box whose Tab or Return passes the focus on
  // Edit box whose editing the Return key ended, kept until its screen takes it: a dialog lets
  // Return in its name box mean Ok.
  int16_t confirmed_edit_box = no_object;
  int32_t skip_drawing = 0;
  int32_t display_number = 0;
  int32_t drawn = 0;
  int32_t guio_pool_full_reported = 0;
  int32_t area_pool_full_reported = 0;
  int32_t objects_not_owned = 0;  // a received screen whose regions belong elsewhere
  // The screen receiver's state: who sent the screen, what its header announced, and whether
  // all of it has arrived.
  int32_t peer_connection = 0;
  int16_t expected_areas = 0;
  int16_t expected_guios = 0;
  int32_t peer_colours = peer_colours_local;
  int32_t complete = 0;
  std::unique_ptr<ReceivedDrawing> received_drawing;
  char background_name[background_name_capacity] = {};

  explicit DISPLAY(int number);
  ~DISPLAY();
  DISPLAY(const DISPLAY&) = delete;
  DISPLAY& operator=(const DISPLAY&) = delete;

  // Prepares an empty screen; with `release`, the areas' and guios' regions are freed now.
  void clear_display(int release);

  // A new area with its grid (weights null for equal cells), or -1 when the pool is used up.
  // `owner` is the guio whose menu the area is, or -1.
  int16_t add_area(int x1, int y1, int x2, int y2, uint8_t columns, const uint8_t* column_weights,
                   uint8_t rows, const uint8_t* row_weights, uint32_t flags, uint16_t colour,
                   int16_t owner);

  // A new guio in `area` (or on the screen with -1), or -1 when the pool is used up. An edit box
  // given a writable text keeps it as the buffer that receives every change; that buffer must
  // hold the box's maximum length and a terminator.
  int16_t add_guio(uint32_t flags, int x1, int y1, int x2, int y2, int column, int row,
                   uint32_t style, uint16_t colour, uint16_t highlight_colour, uint32_t text_format,
                   int16_t font, uint16_t text_colour, const char* text, int max_length, int action,
                   int user_data, int16_t area);
  int16_t add_guio(uint32_t flags, int x1, int y1, int x2, int y2, int column, int row,
                   uint32_t style, uint16_t colour, uint16_t highlight_colour, uint32_t text_format,
                   int16_t font, uint16_t text_colour, char* text, int max_length, int action,
                   int user_data, int16_t area);

  // Appends an area to the screen's drawing order; -1 is ignored.
  void add_area_to_screen(int16_t index);

  // The allocated records, or null for an index outside them.
  AREA* area_at(int16_t index);
  GUIO* guio_at(int16_t index);

  // Draws the whole screen into the back surface and copies the rectangle (all of the screen
  // when any corner is -1) to the front. Always 1.
  int display_screen(int x1, int y1, int x2, int y2);
  // Darkens the shown screen, once between two clears; it then stays dark on every redraw.
  void darken_display_once();

  // One input step: the guio the user selected, or -1.
  int16_t monitor();
  // One step of an edit box: 1 when its editing has just ended with the text changed.
  int update_editbox(int16_t guio);
  // One step of an area's scroll bar: 1 when the area has just been scrolled.
  int update_scrollbar(int16_t area);
  // Swaps alternating texts once a second and flashing colours every 100 ms.
  void animate_guios();
  // How long until animate_guios has something to do (0: now), or -1 when nothing animates.
  int32_t milliseconds_to_next_animation(int32_t now) const;

 private:
  int16_t add_guio_request(const GuioRequest& request);
  // Loads the picture the screen asks for when it is not the one loaded.
  void take_background(const char* wanted);

  int16_t monitor_screen_normal();
  int16_t monitor_screen_menu();
  int16_t monitor_screen_drag_scrollbar();
  int16_t monitor_screen_drag_guio();

  // The clickable-guio rule of the normal mode's first pass.
  void track_press(GUIO& guio, int16_t& candidate);
  // After an edit box passed its focus on: every other edit box in screen order from the one
  // after it, so that the next box takes the focus.
  void offer_focus_after(int16_t guio);
  // The menu mode's rule for one item.
  void track_menu_item(AREA& menu, GUIO& item, int pass, int16_t& candidate);
  // Puts back what the drag outline covered.
  void put_back_drag_background();
  // The first clickable guio under the pointer that takes drops, or -1.
  int16_t drop_target_under_pointer();
  // Whether a press held on `part` of an area's scroll bar steps in this step.
  bool steps_now(int16_t area, ScrollPart part);
  // Redraws an animated guio alone when that looks the same as redrawing the screen.
  bool draw_alone(GUIO& guio);
  // Redraws the rectangle without eating the character typed meanwhile.
  void redisplay(int x1, int y1, int x2, int y2);

  // Calls `visit(guio)` for every guio the pointer can reach in the normal mode, in screen
  // order: the guio list, then the shown guios of every visible area that is not a menu, with
  // `after_area(area)` once an area's guios are done. A visit that returns true stops the walk.
  template <typename Visit, typename AfterArea>
  bool for_each_reachable_guio(Visit visit, AfterArea after_area);

  int next_cursor_ = 0;  // chosen during a monitor step
  ScrollRepeat scroll_repeat_;
  // Whether the drag outline is drawn; drag_background then holds what it covers.
  bool drag_outline_shown_ = false;
  int32_t second_tick_ = 0;
  int32_t tenth_tick_ = 0;
};
