#pragma once
// The editor's two screens: the editor screen, shown for the whole run, and the modal dialog
// that asks before the editor ends. Both carry the menubar down the left edge, drawn over the
// menubar picture being edited, so that the player sees it as the game would show it.

#include <cstdint>

// What the menubar, the editor screen and the dialog put in their guios' actions.
enum EditorCommand : int {
  command_load_menubar_bitmap = 0x1001,
  command_load_background_bitmap = 0x1002,
  command_load_history_bitmap = 0x1003,
  command_load_help_bitmap = 0x1004,
  command_load_menubar_image = 0x1005,
  command_load_background_image = 0x1006,
  command_load_history_image = 0x1007,
  command_load_help_image = 0x1008,
  command_save_menubar = 0x1009,
  command_save_background = 0x100A,
  command_save_history = 0x100B,
  command_save_help = 0x100C,
  command_test_history = 0x100D,
  command_test_help = 0x100E,
  command_test_pictures = 0x100F,
  command_exit = 0x1010,
  command_back = -2,
  command_forward = -3,
};

// A file command's pending action: the file screen hands it back with the chosen file.
constexpr int pending_action_offset = 0x10;

enum DialogCode : int { dialog_yes = 0x2003, dialog_no = 0x2004 };

// The only button set the editor asks with: No and Yes.
constexpr int32_t dialog_no_yes = 3;

void editor_screen_setup();
int editor_screen_handler(int16_t guio);
void build_menubar();
// The answer to a selected guio that is a command, else 0.
int editor_command(int16_t guio);

void show_dialog_screen(int32_t button_set, const char* header, const char* title,
                        const char* text);
void dialog_screen_setup();
int dialog_screen_handler(int16_t guio);

// What the framework's own screens call back into.
void set_default_background();
void set_background(const char* name);
uint16_t pick_highlight_colour(int flag);
