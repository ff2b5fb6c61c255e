#pragma once
// The demo screen of the screen framework: one of every kind of object a screen is made of,
// laid out where a player can try each by mouse and keyboard.

#include <cstdint>

class DISPLAY;

// What an action value of the demo's guios asks for.
enum DemoAction : int {
  demo_report = 1,    // only say what was chosen
  demo_hello,         // show a message box
  demo_rename,        // change the header's text
  demo_clear_status,  // put the status line back
  demo_drop_target,   // a target of the player card
  demo_card,          // the draggable player card
};

// Room for an edit box's text and its terminator.
constexpr int demo_edit_capacity = 24;

// The demo's edit boxes write every change into these buffers.
struct DemoEditBuffers {
  char name[demo_edit_capacity] = "Matchgrid";
  char club[demo_edit_capacity] = "";
  char nation[demo_edit_capacity] = "England";
};

// The guios that the demo's loop changes or reports on.
struct DemoScreen {
  int16_t header = -1;
  int16_t status = -1;
  int16_t drop_result = -1;
  int16_t card = -1;
  int16_t players_area = -1;
};

// Draws the backdrop into the back surface and fills the display with the demo screen (without
// drawing it). The buffers must live as long as the screen.
DemoScreen build_demo_screen(DISPLAY& display, DemoEditBuffers& buffers);

// The text of a guio as a player reads it: without the spaces around it (a menu item has five
// in front), and an alternating text without its hidden part.
const char* shown_text(const char* text, char (&room)[256]);
