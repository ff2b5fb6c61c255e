// The Windows console: colours as its text attributes, whose numbering the colour numbers are.
#include <windows.h>
// After windows.h, which it needs.
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "dbtools/common/console.h"

namespace {

// The standard output's console, or null for a file or a pipe, which get plain text; so does a
// user who has asked for none.
HANDLE console_of_output() {
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && no_colour[0] != '\0') return nullptr;
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode) ? output : nullptr;
}

}  // namespace

bool colours_shown() {
  return console_of_output() != nullptr;
}

void set_colour(int foreground, int background) {
  HANDLE console = console_of_output();
  if (!console) return;
  // What was printed before takes the colour it was printed in.
  std::fflush(stdout);
  SetConsoleTextAttribute(console, static_cast<WORD>((foreground & 15) + 16 * (background & 15)));
}

bool is_typed(std::FILE* input) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(input)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}
