#pragma once
// The modal message box.

// Shows `text` under `title` and returns when the user has closed the box. Until the editor's
// own box can be drawn (graphics and language system up), the system's box stands in.
void message_box(const char* title, const char* text, int with_quit_button = 0);
