#include "dbtools/common/console.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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

// Colours only reach a terminal, and only for users who have not asked for none: a log or a pipe
// gets plain text.
bool colours_shown() {
  const char* no_colour = std::getenv("NO_COLOR");
  bool refused = no_colour != nullptr && no_colour[0] != '\0';
  return !refused && isatty(fileno(stdout)) == 1;
}

// Whether a progress bar is being drawn and its line holds cells that a message would follow.
bool bar_drawing = false;
bool bar_line_open = false;

void emit(std::FILE* stream, const char* prefix, const char* format, std::va_list arguments) {
  // A message never continues a half-drawn bar: the bar's line ends first, and its remaining
  // cells follow on the line after the message.
  if (bar_line_open) {
    std::fputc('\n', stdout);
    bar_line_open = false;
  }
  // What the standard output holds so far comes first, so that an error follows the label of
  // the phase it belongs to on a shared terminal.
  std::fflush(stdout);
  std::fputs(prefix, stream);
  std::vfprintf(stream, format, arguments);
}

}  // namespace

void set_colour(int foreground, int background) {
  if (!colours_shown()) return;
  std::printf("\033[%d;%dm", foreground_code(foreground), background_code(background));
}

void emit_error(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  emit(stderr, "ERROR : ", format, arguments);
  va_end(arguments);
}

void emit_warning(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  emit(stdout, "Warning : ", format, arguments);
  va_end(arguments);
}

void progress_begin() {
  set_colour(colour_grey, colour_black);
  std::fputs("|", stdout);
  bar_drawing = true;
  bar_line_open = true;
}

void progress_cell() {
  // Without colour a blank cell would show nothing, so the bar is drawn with "#" instead.
  bool coloured = colours_shown();
  set_colour(colour_black, colour_blue);
  std::fputs(coloured ? " " : "#", stdout);
  set_colour(colour_grey, colour_black);
  std::fflush(stdout);
  bar_line_open = bar_drawing;
}

void progress_end() {
  std::fputs("|\n", stdout);
  bar_drawing = false;
  bar_line_open = false;
}

int answer_command_line(const char* program, bool help_asked, const char* error, const char* usage,
                        const char* help) {
  if (help_asked) {
    std::fputs(help, stdout);
    return 0;
  }
  if (error[0] == '\0') return -1;
  std::fprintf(stderr, "%s: %s\nusage: %s\n'%s --help' says more.\n", program, error, usage,
               program);
  return 1;
}
