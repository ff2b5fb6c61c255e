#pragma once
// Process-wide state of the editor that every layer reads: the input state that the main window
// procedure keeps, whether start-up has finished, and the command line as it was given.

#include <string>

// Written only by the main window procedure; read, and partly cleared, by the screen framework,
// the message box and the graphics layer.
struct InputState {
  int last_key = 0;    // virtual-key code of the last key press; consumers set it to 0
  char last_char = 0;  // last character, Windows-1252; consumers set it to 0
  int mouse_x = 0;     // pointer position in client coordinates
  int mouse_y = 0;
  int left_button_down = 0;
  int left_clicked = 0;
  int right_button_down = 0;
  int right_clicked = 0;
  int last_message_time = 0;  // process clock in milliseconds after the last message pump
};

extern InputState input_state;

// 1 once graphics and the language system are up.
extern int system_initialised;

// Keeps the command line (null counts as empty) and a lower-cased copy of the whole line.
void keep_command_line(const char* command_line);
const std::string& kept_command_line();
const std::string& kept_command_line_lower();
