#pragma once
// The patcher's face on the system it runs on: its dialog, message boxes and the picker of the
// executable. On Windows these are the system's own dialog (from the in-memory template), message
// boxes and file-open dialog; elsewhere the terminal stands in for them.

#include <optional>
#include <string>
#include <string_view>

#include "exepatcher/dialog_controls.h"
#include "exepatcher/dialog_template.h"

namespace exepatcher {

// Makes standard output and error reach the console the program was started from, where the
// system does not do so by itself.
void connect_standard_streams();

// Shows the dialog of the template until the procedure ends it; returns the dialog's result, or
// -1 when it cannot be shown.
int show_dialog(const DialogTemplateBuilder& dialog_template, DialogProcedure& procedure);

// Shows a message box (Windows-1252 title and text) and waits for a button. With `over_dialog`
// the box belongs to the dialog being shown, which cannot be used until the box is answered.
MessageResult show_message_box(std::string_view title, std::string_view text,
                               MessageButtons buttons, MessageIcon icon, bool over_dialog = false);

// Lets the user pick the game executable; its native path, or none when nothing was chosen.
std::optional<std::string> pick_executable();

// What --help says of the dialog: where it is shown (lines of the opening paragraph), and the
// settings the program reads and how the dialog is used (sections of their own). Each line ends
// in a newline.
std::string dialog_help_intro();
std::string dialog_help_settings();

// Why the dialog could not be shown, and how to go on without it.
std::string dialog_unavailable_text();

}  // namespace exepatcher
