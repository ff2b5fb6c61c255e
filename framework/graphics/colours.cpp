/*
 * Packs fixed 8-bit red, green and blue values into the shared named colours; the results hold
 * only for the screen format current at the call.
 */
#include "framework/graphics/colours.h"

#include "framework/graphics/pixel_format.h"

void compute_named_colours() {
  colour_black = make_colour(0, 0, 0);
  colour_grey = make_colour(128, 128, 128);
  colour_light_grey = make_colour(224, 224, 224);
  colour_red = make_colour(255, 0, 0);
  colour_dark_red = make_colour(128, 0, 0);
  colour_orange = make_colour(255, 128, 0);
  colour_yellow = make_colour(255, 255, 0);
  colour_green = make_colour(0, 128, 0);
  colour_cyan = make_colour(0, 255, 255);
  colour_pale_cyan = make_colour(128, 255, 255);
  colour_navy = make_colour(0, 0, 128);
}
