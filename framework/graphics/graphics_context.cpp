#include "framework/graphics/graphics_context.h"

#include "framework/graphics/colours.h"
#include "framework/graphics/cursor.h"
#include "framework/graphics/graph.h"
#include "framework/language/language.h"

namespace {

// Constant-initialised, so that the references below are bound before any code runs.
constinit GraphicsContext context;

}  // namespace

int& graphics_not_ready = context.not_ready;
int& screen_width = context.width;
int& screen_height = context.height;
int& front_updated = context.front_updated;
PixelFormat& screen_format = context.format;

uint16_t& colour_black = context.colours.black;
uint16_t& colour_grey = context.colours.grey;
uint16_t& colour_light_grey = context.colours.light_grey;
uint16_t& colour_red = context.colours.red;
uint16_t& colour_dark_red = context.colours.dark_red;
uint16_t& colour_orange = context.colours.orange;
uint16_t& colour_yellow = context.colours.yellow;
uint16_t& colour_green = context.colours.green;
uint16_t& colour_cyan = context.colours.cyan;
uint16_t& colour_pale_cyan = context.colours.pale_cyan;
uint16_t& colour_navy = context.colours.navy;

int& current_cursor_kind = context.cursor_kind;
int& cursor_protection = context.cursor_protection;

GraphicsContext& graphics_context() {
  return context;
}

void reset_graphics_context() {
  close_graphics();
  reset_language_system();
  // Built on the heap: the font slots are too large for a stack frame.
  auto fresh = std::make_unique<GraphicsContext>();
  context = std::move(*fresh);
}
