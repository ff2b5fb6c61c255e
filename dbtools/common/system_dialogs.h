#pragma once
// The system's own dialogs where the system has them (Windows) and a person sits at the console:
// the open-file dialog and message boxes. Elsewhere, and whenever the input comes from a file or
// a pipe, the tools ask on the terminal instead, so that every run can be scripted.

#include <cstdio>

// The two kinds of open-file dialog the tools show: the explorer style, whose hook sits in a child
// of the dialog, and the older style, whose hook window is the dialog itself.
enum class FileDialogStyle { explorer, classic };

// Whether the system's dialogs answer in place of prompts read from `input`.
bool system_dialogs_for(std::FILE* input);

// The chosen path as a new string (freed with std::free), or null on Cancel or failure. The
// filter offers `description` (`pattern`) and All (*.*); the dialog opens centred on the screen.
char* system_open_file_dialog(const char* title, const char* description, const char* pattern,
                              FileDialogStyle style);
// A message box with OK and Cancel: true for OK.
bool system_ok_cancel(const char* title, const char* text);
// A message box with OK.
void system_message_box(const char* title, const char* text);

// Where a window of `window` pixels starts to be centred on a screen of `screen` pixels: at 0 when
// its half is wider than the screen's half, then moved back to end at the screen's far edge when
// it reaches past it.
int centred_start(int screen, int window);
