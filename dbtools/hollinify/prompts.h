#pragma once
// The adjuster's two message boxes: the question before the database is overwritten and the box
// that stops a run. The system's message boxes where it has them and a person sits at the console
// (system_dialogs.h); otherwise shown on the terminal and answered there.

#include <cstdio>
#include <string>

// Shows `title` and `text` on `output` and asks "OK or Cancel? " until the answer read from
// `input` is one of them, in any case: "ok", "o", "yes" or "y" is OK; "cancel", "c", "no" or "n"
// is Cancel. An empty line or the end of input is Cancel. True for OK.
bool ask_ok_cancel(std::FILE* input, std::FILE* output, const char* title, const char* text);

// Shows a box that only informs: its title and text, set off from what precedes, on `output`.
void show_message_box(std::FILE* output, const char* title, const std::string& text);
