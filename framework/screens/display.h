#pragma once
// The display of one screen: two fixed pools, of areas and of guios, the lists that say which of
// them make up the screen now shown, and everything that draws that screen and turns the input
// state into the guio the user selected. A display is large (its pools are inline, so nothing is
// allocated while a screen runs): create it on the heap.

#include <array>
#include <cstdint>

#include "framework/graphics/region.h"
#include "framework/screens/area.h"
#include "framework/screens/guio.h"
#include "framework/screens/pool_limits.h"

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

constexpr int background_name_capacity = 260;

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
  int32_t skip_drawing = 0;
  int32_t display_number = 0;
  int32_t drawn = 0;
  int32_t guio_pool_full_reported = 0;
  int32_t area_pool_full_reported = 0;
  int32_t objects_not_owned = 0;  // a received screen whose regions belong elsewhere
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

 private:
  int16_t add_guio_request(const GuioRequest& request);
};
