#pragma once
// The graphics layer's core: the main window, the front surface that the user sees and the back
// surface in system memory that everything is drawn into, the rectangle rule of every drawing
// operation, and the copy of a changed rectangle to the screen.

#include "framework/platform/messages.h"
#include "framework/platform/surface.h"

// An inclusive rectangle of screen coordinates.
struct ScreenRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// Bit of the surface flags that asks for a separate back surface.
constexpr int surface_flag_back_surface = 2;

// 1 while start-up runs and after it failed: every operation then returns its failure value at
// once and reports nothing.
extern int& graphics_not_ready;
extern int& screen_width;
extern int& screen_height;
// Set by every successful blit_to_front; the message box clears it to learn of other drawing.
extern int& front_updated;

// The procedure that receives the main window's messages; set before initialise_graphics.
void set_main_window_procedure(platform::WindowProcedure procedure);

// Opens the main window and the surfaces. Returns 1, or 0 after a box and a report.
int initialise_graphics(int width, int height, int surface_flags, int font_mode, int full_screen,
                        const char* title);

// Releases the pointers, the device with its surfaces and the window, in that order.
void close_graphics();

// Restores lost surfaces; their contents are for the caller to redraw.
void restore_graphics();

int is_full_screen();

// Copies the back-surface rectangle between two inclusive corners to the screen.
void blit_to_front(int x1, int y1, int x2, int y2);

// Normalises the corners into `rect` and clips it to the screen. Returns 1 when the rectangle
// lay on the screen, 0 when an edge had to be clipped or no rectangle was given.
int set_drawing_rect(int x1, int y1, int x2, int y2, ScreenRect* rect);

// For the drawing operations of the layer: the surfaces, or null when there is none.
platform::Surface* graphics_back_surface();
platform::Surface* graphics_front_surface();

// The exclusive pixel rectangle of an inclusive screen rectangle.
inline platform::PixelRect pixel_rect(const ScreenRect& r) {
  return platform::PixelRect{r.x1, r.y1, r.x2 + 1, r.y2 + 1};
}
