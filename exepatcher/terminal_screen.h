#pragma once
// The curses screen shared by the terminal dialog and message boxes: starting and stopping it
// (nested), drawing Windows-1252 texts and reading keys as dialog keys.

#include <optional>
#include <string_view>

#include "exepatcher/terminal_dialog_model.h"

namespace exepatcher::terminal {

// Starts curses (or joins the running session); false when the terminal cannot be used.
bool acquire_screen();
// Leaves the session; the last one out restores the terminal.
void release_screen();
// Whether a session is running.
bool screen_active();

// Draws a Windows-1252 text at a screen cell, cut to `width` cells, with curses attributes.
void draw_text(int row, int col, std::string_view text, int width, int attributes);
// Draws a box outline.
void draw_box(int row, int col, int rows, int cols, int attributes);

// One input event: a key, or a left click at a screen cell.
struct Input {
  std::optional<DialogKey> key;
  char character = 0;
  bool click = false;
  int row = 0, col = 0;
  bool resized = false;
};
// Waits for the next input event.
Input read_input();

}  // namespace exepatcher::terminal
