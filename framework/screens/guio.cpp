/*
 * Turns a GuioRequest into a ready but undrawn guio, and later gives back the background and
 * picture it holds. Corners are ordered and clamped first. The area is looked up next, because an
 * item of a menu takes its row from the menu and makes the menu grow. The edit box setup comes
 * last, since it reads the flags, text and maximum length stored before it.
 */
#include "framework/screens/guio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/graphics/fonts.h"
#include "framework/screens/area.h"
#include "framework/support/process_state.h"

namespace {

constexpr int menu_item_min_width = 125;
constexpr int menu_item_text_room = 15;  // beside the text: the tick at the left, the arrow
constexpr int menu_item_gap = 6;         // added to the font height per item
constexpr const char* menu_item_indent = "     ";

// Corners are put in order unless the style asks for them as given.
bool keeps_reversed_corners(uint32_t style) {
  // Style 0x400 alone keeps the corners as given; 0x4400 still gets them swapped.
  return (style & guio_style_keep_reversed_x) && !(style & guio_style_keep_reversed_guard);
}

}  // namespace

void copy_guio_text(char (&destination)[guio_text_capacity], const char* source) {
  if (!source) source = "";
  const size_t length = std::min(std::strlen(source), size_t{guio_text_capacity - 1});
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

void GUIO::initialise(AREA* areas, GUIO* guios, int16_t own_index, const GuioRequest& request) {
  area_pool = areas;
  guio_pool = guios;
  shade_pending = 0;

  int left = request.x1, right = request.x2, top = request.y1, bottom = request.y2;
  if (right < left && !keeps_reversed_corners(request.style)) std::swap(left, right);
  if (bottom < top && !keeps_reversed_corners(request.style)) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  if (right > picture_width - 2) right = picture_width - 1;
  if (bottom > picture_height - 2) bottom = picture_height - 1;
  x1 = wanted_x1 = left;
  x2 = wanted_x2 = right;
  y1 = wanted_y1 = top;
  y2 = wanted_y2 = bottom;

  column = request.column;
  row = request.row;
  font = request.font;
  area = request.area;
  AREA* menu = area != no_object && area_pool[area].is_menu() ? &area_pool[area] : nullptr;
  if (menu) {
    char indented[guio_text_capacity + 8];
    std::snprintf(indented, sizeof indented, "%s%s", menu_item_indent,
                  request.text ? request.text : "");
    // The five spaces of indent count towards the 255 characters, so at most 250 of the caller's
    // text remain.
    copy_guio_text(text, indented);
    const int width =
        std::max(get_text_width(font, text) + menu_item_text_room, menu_item_min_width);
    if (menu->x2 < width) menu->x2 = width;
    column = 0;
    // The count before the increment is the row: the third item gets row 2.
    row = menu->rows;
    menu->y2 += get_font_height(font) + menu_item_gap;
    ++menu->rows;
    // Every second item is shaded, but only at its first draw, because the colour is not stored
    // until further down.
    if (row % 2 == 1) shade_pending = 1;
  } else {
    copy_guio_text(text, request.text);
  }

  style = request.style;
  colour = request.colour;
  highlight_colour = request.highlight_colour;
  text_format = request.text_format;
  text_colour = request.text_colour;
  action = request.action;
  index = own_index;
  max_length = request.max_length;
  user_data = request.user_data;
  flags = request.flags;
  cursor = -1;
  modified = 0;
  saved_background.reset();
  submenu = no_object;
  highlighted = 0;
  change_time = input_state.last_message_time;
  drop_target = no_object;
  picture.let_go();

  // The user buffer stays the caller's and must outlive its use here. A maximum length of -20 with
  // "abc" in the buffer gives a room of 20, the sign being dropped.
  user_buffer = is_edit_box() ? request.user_buffer : nullptr;
  // The caller's buffer holds at least its text and, by contract, the maximum length.
  user_buffer_room =
      user_buffer ? std::max<int32_t>(int32_t(std::strlen(user_buffer)), std::abs(max_length)) : 0;
  if (is_edit_box() && (flags & guio_start_editing)) cursor = int32_t(std::strlen(text));
}

void GUIO::release() {
  saved_background.reset();
  picture.let_go();
}
