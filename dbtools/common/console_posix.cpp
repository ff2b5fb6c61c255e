// The console as a terminal: colours as ANSI sequences.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "dbtools/common/console.h"

namespace {

// Colour numbers are console attributes: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright. ANSI
// numbers its colours with red in bit 0 and blue in bit 2.
int ansi_colour(int colour) {
  return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

// Grey on black is what the console shows when nobody asked for a colour; on a terminal that is
// the terminal's own foreground and background, which a light theme may set otherwise.
int foreground_code(int colour) {
  if ((colour & 15) == colour_grey) return 39;
  return ((colour & 8) ? 90 : 30) + ansi_colour(colour);
}
int background_code(int colour) {
  if ((colour & 15) == colour_black) return 49;
  return ((colour & 8) ? 100 : 40) + ansi_colour(colour);
}

}  // namespace

// Colours only reach a terminal, and only for users who have not asked for none: a log or a pipe
// gets plain text.
bool colours_shown() {
  const char* no_colour = std::getenv("NO_COLOR");
  bool refused = no_colour != nullptr && no_colour[0] != '\0';
  return !refused && isatty(fileno(stdout)) == 1;
}

void set_colour(int foreground, int background) {
  if (!colours_shown()) return;
  std::printf("\033[%d;%dm", foreground_code(foreground), background_code(background));
}

bool is_typed(std::FILE* input) {
  return isatty(fileno(input)) == 1;
}
