// The patcher in the terminal: the dialog and its message boxes drawn with curses, the executable
// asked for on the plain terminal.

#include <curses.h>

#include <iostream>

#include "exepatcher/patcher_dialog.h"
#include "exepatcher/patcher_shell.h"
#include "exepatcher/terminal_dialog.h"

namespace exepatcher {

void connect_standard_streams() {}

int show_dialog(const DialogTemplateBuilder& dialog_template, DialogProcedure& procedure) {
  return show_terminal_dialog(dialog_template, procedure);
}

MessageResult show_message_box(std::string_view title, std::string_view text,
                               MessageButtons buttons, MessageIcon icon, bool over_dialog) {
  (void)over_dialog;  // a pop-up takes every key while it is shown
  return terminal_message_box(title, text, buttons, icon);
}

// A prompt on the plain terminal, with the terminal dialog put aside meanwhile.
std::optional<std::string> pick_executable() {
  const bool curses_active = def_prog_mode() == OK && !isendwin();
  if (curses_active) endwin();
  auto picked = prompt_for_executable(std::cin, std::cout);
  if (curses_active) {
    reset_prog_mode();
    refresh();
  }
  return picked;
}

std::string dialog_help_intro() {
  return "Without a command the dialog is shown in the terminal; a command does\n"
         "what the dialog's button does, prints every message and asks nothing.\n";
}

std::string dialog_help_settings() {
  return "Settings:\n"
         "  WINEPREFIX  the Wine prefix whose registry (system.reg, then user.reg) names the\n"
         "              game's folder (default: ~/.wine)\n"
         "  HOME        the home folder that holds ~/.wine\n"
         "  TERM        the terminal the dialog is drawn on\n"
         "\n"
         "In the dialog: Tab and Shift-Tab move, Space ticks, the arrows choose, Enter presses,\n"
         "Escape cancels, and the mouse works too. A message box takes y or o for OK and Yes,\n"
         "n or c for Cancel and No.\n";
}

std::string dialog_unavailable_text() {
  return "the dialog needs a terminal; without one, give a command (apply, detect, uninstall). "
         "'exepatcher --help' says more.\n";
}

}  // namespace exepatcher
