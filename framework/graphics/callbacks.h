#pragma once
// What the graphics layer calls in the layers above it: they hand it in once they exist, and
// until then the layer goes without.

struct GraphicsCallbacks {
  // Drains the window's message queue once (the editor's message pump).
  void (*process_messages)() = nullptr;
  // Darkens the current screen once, before a progress bar first appears over it.
  void (*darken_display_once)() = nullptr;
  // Shuts the program down and ends it with status -1: the message box's Quit button.
  void (*quit_program)() = nullptr;
};

void set_graphics_callbacks(const GraphicsCallbacks& callbacks);
const GraphicsCallbacks& graphics_callbacks();
