/*
 * Hands out areas and guios from two fixed pools and records which of them make up the screen.
 * Indexes are given in rising order and no single record is returned; clearing the display sets
 * the counts back to 0 and the slots are used again. A new area joins the drawing order, while a
 * guio goes either to its area or to the screen's own list. An area must therefore be added before
 * the guios that name it. A full pool yields no_object and one report until the next clear.
 */
#include "framework/screens/display.h"

#include <cstring>

#include "framework/screens/area_creation_log.h"
#include "framework/screens/display_buffers.h"
#include "framework/screens/picture_cache.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "display";

// Never the name of a file, so that the first screen always loads its picture.
constexpr const char* no_background_loaded = "<none>";

// The first byte of an empty creation log.
constexpr unsigned char creation_log_start = 2;

}  // namespace

DISPLAY::DISPLAY(int number) : display_number(number) {
  std::strcpy(background_name, no_background_loaded);
}

DISPLAY::~DISPLAY() {
  // Every slot, also those a clear without release left holding regions.
  for (AREA& area : areas) area.release();
  for (GUIO& guio : guios) guio.release();
  drag_background.reset();
  background.reset();
  release_unused_picture_cache();
}

// The regions must be released before the counts are reset, since the counts bound both loops. A
// received screen whose regions belong elsewhere skips this step. The loaded background and its
// name are left alone, so a following screen with the same picture can keep it.
void DISPLAY::clear_display(int release) {
  if (release && !objects_not_owned) {
    for (int i = 0; i < areas_allocated; ++i) areas[i].release();
    for (int i = 0; i < guios_allocated; ++i) guios[i].release();
  }
  hot_key = 0;
  hot_key_guio = no_object;
  screen_buffer().reset();
  // The log starts again with its first byte, and add_area then appends its requests to it.
  creation_log().reset();
  creation_log().put(creation_log_start);
  monitor_mode = monitor_normal;
  areas_listed = guios_listed = 0;
  areas_allocated = guios_allocated = 0;
  menu_area = drag_area = dragged_guio = focus_request = confirmed_edit_box = no_object;
  drag = DragState{};
  // Lets a full pool be reported again, once for the next screen.
  guio_pool_full_reported = area_pool_full_reported = 0;
  darkened = 0;
  drag_background.reset();
  drag_outline_shown_ = false;
  scroll_repeat_ = {};
  drawn = 0;
  // A screen built here owes nothing to the last peer's header: its counts and colour layout
  // would otherwise hold back or recolour the changes of a local screen.
  expected_areas = expected_guios = 0;
  peer_colours = peer_colours_local;
}

int16_t DISPLAY::add_area(int x1, int y1, int x2, int y2, uint8_t columns,
                          const uint8_t* column_weights, uint8_t rows, const uint8_t* row_weights,
                          uint32_t flags, uint16_t colour, int16_t owner) {
  const AreaRequest request{x1,   y1,          x2,    y2,     columns, column_weights,
                            rows, row_weights, flags, colour, owner};
  // Logged before the pool is checked, so the log also holds requests that get no area.
  log_area_creation(creation_log(), request);

  if (areas_allocated >= areas_allocatable) {
    if (!area_pool_full_reported)
      report_error(source_unit, __LINE__,
                   "Unable to allocate area from pool, all pool entries are used", severity_note);
    area_pool_full_reported = 1;
    return no_object;
  }
  const int16_t index = areas_allocated++;
  // The slot may still hold an area from before the last clear, so it is set back to its defaults
  // first. Both pools are passed on because areas and guios refer to each other by index.
  areas[index] = AREA{};
  areas[index].initialise(areas.data(), guios.data(), index, request);
  add_area_to_screen(index);
  return index;
}

// The order of calls is the drawing order. add_area has already listed a new area, and a further
// call with its index would list it twice.
void DISPLAY::add_area_to_screen(int16_t index) {
  if (index == no_object) return;
  if (areas_listed >= area_pool_size) {
    report_user_error(source_unit, __LINE__, "Unable to add area to screen");
    return;
  }
  area_list[areas_listed++] = index;
}

int16_t DISPLAY::add_guio(uint32_t flags, int x1, int y1, int x2, int y2, int column, int row,
                          uint32_t style, uint16_t colour, uint16_t highlight_colour,
                          uint32_t text_format, int16_t font, uint16_t text_colour,
                          const char* text, int max_length, int action, int user_data,
                          int16_t area) {
  // The null after the text is the writable buffer: a constant text has none. String literals
  // select this overload.
  return add_guio_request({flags, x1, y1, x2, y2, column, row, style, colour, highlight_colour,
                           text_format, font, text_colour, text, nullptr, max_length, action,
                           user_data, area});
}

int16_t DISPLAY::add_guio(uint32_t flags, int x1, int y1, int x2, int y2, int column, int row,
                          uint32_t style, uint16_t colour, uint16_t highlight_colour,
                          uint32_t text_format, int16_t font, uint16_t text_colour, char* text,
                          int max_length, int action, int user_data, int16_t area) {
  // The text is passed twice, as the text to show and as the buffer to write to, so it must
  // outlive the guio's use of it.
  return add_guio_request({flags, x1, y1, x2, y2, column, row, style, colour, highlight_colour,
                           text_format, font, text_colour, text, text, max_length, action,
                           user_data, area});
}

int16_t DISPLAY::add_guio_request(const GuioRequest& asked) {
  if (guios_allocated >= guios_allocatable) {
    if (!guio_pool_full_reported)
      report_error(source_unit, __LINE__,
                   "Unable to allocate guio from pool, all pool entries are used", severity_note);
    guio_pool_full_reported = 1;
    return no_object;
  }
  // A copy, because the area may have to be replaced. With three areas allocated, 0 to 2 are
  // accepted and 3 becomes no_object, which puts the guio on the screen instead of losing it.
  GuioRequest request = asked;
  if (request.area != no_object && !area_at(request.area)) {
    report_error(source_unit, __LINE__, "add_guio() : no such area, the guio goes on the screen",
                 severity_note);
    request.area = no_object;
  }
  const int16_t index = guios_allocated++;
  guios[index] = GUIO{};
  guios[index].initialise(areas.data(), guios.data(), index, request);

  // A guio of an area is kept out of guio_list, which holds only those directly on the screen; the
  // area reaches it through its own list.
  if (request.area != no_object) {
    areas[request.area].add_guio(index);
    return index;
  }
  // When the list is full the guio stays allocated and its index is still returned, though the
  // screen does not list it.
  if (guios_listed >= guio_pool_size) {
    report_user_error(source_unit, __LINE__, "Unable to add guio to screen");
  } else {
    guio_list[guios_listed++] = index;
  }
  return index;
}

// Checked against the allocated count and not the pool size, so records left from before a clear
// are out of reach. The pointer refers to a slot that a later screen reuses, so it should not be
// kept across a clear.
AREA* DISPLAY::area_at(int16_t index) {
  return index >= 0 && index < areas_allocated ? &areas[index] : nullptr;
}

GUIO* DISPLAY::guio_at(int16_t index) {
  return index >= 0 && index < guios_allocated ? &guios[index] : nullptr;
}
