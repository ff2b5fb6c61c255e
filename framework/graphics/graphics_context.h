#pragma once
// Everything the graphics layer keeps for the whole run of the program, in one object: the
// screen's size and pixel format, the named colours, the window and its surfaces, the fonts, the
// pointer, the message box and the hooks into the layers above. The names the rest of the
// program uses for its parts (graphics_not_ready, screen_width, colour_black...) are references
// into this object, so resetting it leaves nothing of an earlier run behind.

#include <array>
#include <cstdint>
#include <memory>

#include "framework/graphics/callbacks.h"
#include "framework/graphics/font_file.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/pixel_format.h"
#include "framework/platform/surface.h"
#include "framework/platform/video.h"

// The outline rasterizer's faces, kept by outline_fonts.cpp.
class OutlineFontSet;
struct OutlineFontSetRelease {
  void operator()(OutlineFontSet* fonts) const;
};

struct NamedColours {
  uint16_t black = 0;
  uint16_t grey = 0;
  uint16_t light_grey = 0;
  uint16_t red = 0;
  uint16_t dark_red = 0;
  uint16_t orange = 0;
  uint16_t yellow = 0;
  uint16_t green = 0;
  uint16_t cyan = 0;
  uint16_t pale_cyan = 0;
  uint16_t navy = 0;
};

struct GraphicsContext {
  // The screen.
  int not_ready = 0;
  int width = 0;
  int height = 0;
  int front_updated = 0;
  PixelFormat format = format_565;
  NamedColours colours;

  // The main window and its surfaces.
  platform::WindowProcedure procedure = nullptr;
  platform::Surface* front = nullptr;  // owned by the video device
  std::unique_ptr<platform::MemorySurface> back_memory;
  platform::Surface* back = nullptr;  // back_memory, or front without one
  bool clipper = false;
  int surface_flags = 0;
  int full_screen = 0;
  int frame_width = 0;  // decorations and desktop
  int frame_height = 0;
  int caption_height = 0;  // title bar plus frame
  int desktop_width = 0;
  int desktop_height = 0;

  // Fonts.
  std::array<FontFile, font_slot_count> fonts;
  int font_mode = 0;
  std::unique_ptr<OutlineFontSet, OutlineFontSetRelease> outline_fonts;

  // The pointer: the kind last set (-1 before any), the protection during blits, the shapes by
  // kind (0 where none is loaded) and the system's own shape to put back at the end.
  int cursor_kind = -1;
  int cursor_protection = 0;
  std::array<platform::PointerHandle, 3> pointer_shapes{};
  platform::PointerHandle pointer_at_start = 0;

  bool message_box_open = false;
  GraphicsCallbacks callbacks;
};

GraphicsContext& graphics_context();

// Closes the graphics when they are open and the language system, then starts both again from
// nothing: a fresh context, no language loaded, no hooks.
void reset_graphics_context();
