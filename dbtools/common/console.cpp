#include "dbtools/common/console.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Whether a progress bar is being drawn and its line holds cells that a message would follow.
bool bar_drawing = false;
bool bar_line_open = false;
long warnings_written = 0;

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
  ++warnings_written;
}

long warnings_emitted() {
  return warnings_written;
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
