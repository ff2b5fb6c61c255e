/*
 * Colours are repacked only when exactly one of the two screens is 5-6-5; otherwise the value
 * passes through untouched.
 */
#include "framework/network/peer_colour.h"

#include "framework/graphics/pixel_format.h"
#include "framework/screens/display.h"

uint8_t local_uses_565() {
  return is_565(screen_format) ? 1 : 0;
}

uint16_t colour_from_peer(uint16_t colour, int32_t peer_colours) {
  if (peer_colours == peer_colours_local) return colour;
  // Every tag other than the local and 5-6-5 ones is taken as 5-5-5.
  const bool peer_565 = peer_colours == peer_colours_565;
  if (peer_565 == (local_uses_565() != 0)) return colour;
  int red = 0, green = 0, blue = 0;
  split_colour(colour, &red, &green, &blue, peer_565 ? &format_565 : &format_555);
  return make_colour(red, green, blue);
}
