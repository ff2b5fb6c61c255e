#pragma once
// Shows a dialog template in the terminal (ncurses), driven by a dialog procedure in the manner of
// a Win32 dialog: every control sits at its dialog-unit rectangle scaled to character cells, and
// is used with the keyboard (Tab, Shift-Tab, Space, arrows, Enter, Escape) and the mouse.
// Texts passed to and from the procedure are Windows-1252, as in the rest of the program.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exepatcher/dialog_controls.h"
#include "exepatcher/dialog_template.h"

namespace exepatcher {

// Shows the template in the terminal until the procedure ends the dialog; returns its result, or
// -1 when the template cannot be parsed or the terminal cannot be used.
int show_terminal_dialog(std::span<const std::uint8_t> template_bytes, DialogProcedure& procedure);
int show_terminal_dialog(const DialogTemplateBuilder& builder, DialogProcedure& procedure);

// A modal pop-up with a title, a (multi-line, Windows-1252) text and buttons: over the dialog when
// one is shown, otherwise on a terminal of its own. Arrows or Tab move between buttons, Enter takes
// the focused one, Escape cancels (No for Yes/No), the mouse clicks. When standard input or output
// is not a terminal it prints title and text to standard error and returns the first button for a
// single-button box and the cancelling one otherwise.
MessageResult terminal_message_box(std::string_view title, std::string_view text,
                                   MessageButtons buttons, MessageIcon icon = MessageIcon::kNone);

// The button of a box that a typed letter takes, in any case: y or o the OK or Yes button, n the
// No button (else Cancel), c the Cancel button (else No); none for other letters or a box
// without such a button.
std::optional<MessageResult> message_box_letter(char letter, MessageButtons buttons);

}  // namespace exepatcher
