#pragma once
// The console of the database tools: colours (as ANSI sequences, only on a terminal and only
// when NO_COLOR is unset; through the console's attributes on Windows), the two message
// channels, and the progress bar.

// Checks a printf-style format: the C runtime's standard printf on every system (MinGW's
// own, which knows %zu, rather than the system library's).
#if defined(__MINGW32__)
#define KIT_PRINTF(format_at, first_argument) \
  __attribute__((format(gnu_printf, format_at, first_argument)))
#else
#define KIT_PRINTF(format_at, first_argument) \
  __attribute__((format(printf, format_at, first_argument)))
#endif

#include <cstdio>

// Colours by number: 0 black, 1 blue, 4 red, 7 grey, 15 white.
constexpr int colour_black = 0;
constexpr int colour_blue = 1;
constexpr int colour_red = 4;
constexpr int colour_grey = 7;
constexpr int colour_white = 15;

// Sets the colour of what follows on the standard output.
void set_colour(int foreground, int background);
// Whether set_colour shows: the standard output is a terminal (a console) and NO_COLOR is unset.
bool colours_shown();
// Whether `input` is typed by a person at a terminal (a console), not read from a file or a pipe.
bool is_typed(std::FILE* input);

// Writes "ERROR : " and the formatted text to the error stream.
void emit_error(const char* format, ...) KIT_PRINTF(1, 2);
// Writes "Warning : " and the formatted text to the standard output.
void emit_warning(const char* format, ...) KIT_PRINTF(1, 2);
// How many warnings emit_warning has written in this process: the difference over a step is the
// number of warnings the step gave.
long warnings_emitted();

// The progress bar: "|" in grey, one blue cell per unit of work, "|\n" at the end. An error or a
// warning while a bar is drawn ends the bar's line first; the bar goes on below the message.
void progress_begin();
void progress_cell();
void progress_end();

// The first answer of a console program to its command line: with `help_asked`, `help` on the
// standard output and 0; with a bad argument (`error` not empty), the error, the usage line and
// a pointer to --help on the error stream, and 1; -1 when the program may start its work.
int answer_command_line(const char* program, bool help_asked, const char* error, const char* usage,
                        const char* help);
