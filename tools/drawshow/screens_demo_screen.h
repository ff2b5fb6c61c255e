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
  demo_back,          // back through the history of screens
  demo_forward,       // forward through it
  demo_next,          // on to the page's next screen
  demo_start_work,    // the modal screen's progress bar
  demo_close,         // leave the modal screen
  demo_phrase,        // a phrase of a composite text; its extra value says which
};

// Room for an edit box's text and its terminator.
constexpr int demo_edit_capacity = 24;

// The demo's edit boxes write every change into these buffers.
struct DemoEditBuffers {
  char name[demo_edit_capacity] = "Matchgrid";
  char club[demo_edit_capacity] = "";
  char nation[demo_edit_capacity] = "England";
};

// The guios that the demo's handlers change or report on.
struct DemoScreen {
  int16_t header = -1;
  int16_t status = -1;
  int16_t drop_result = -1;
  int16_t card = -1;
  int16_t players_area = -1;
  int16_t clock = -1;  // the text page's line that a change routine renews every second
};

// Each fills the display with one page of the demo (without drawing it), over the backdrop
// drawn into the back surface, with a header, the navigation buttons and a status line.
// The objects page has one of every kind of object; its buffers must outlive it.
DemoScreen build_objects_page(DISPLAY& display, DemoEditBuffers& buffers);
// A composite text with clickable phrases, and a line that the screen manager renews.
DemoScreen build_text_page(DISPLAY& display);
// A modal screen with a progress bar to run and a button that closes it.
DemoScreen build_progress_page(DISPLAY& display);

// The page that `drawshow serve` sends to its players: menus, buttons, a scrolling list and a
// status line, and nothing that moves by itself, so that every player's copy looks the same.
DemoScreen build_served_page(DISPLAY& display);

// The backdrop that every page is drawn over.
void draw_demo_backdrop();

// The phrases of the text page, by the extra value their guios carry.
const char* demo_phrase_text(int extra);

// The text of a guio as a player reads it: without the spaces around it (a menu item has five
// in front), and an alternating text without its hidden part.
const char* shown_text(const char* text, char (&room)[256]);
