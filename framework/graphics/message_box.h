#pragma once
// The modal message box: a grey panel in the middle of the screen with a title bar, the wrapped
// message and an "Ok" button, optionally a "Quit" button that ends the program. It runs its own
// loop on the message pump and gives the screen back as it was. Before the graphics and the
// language system are up, or when nobody is there to answer it, the system's box stands in.

// Shows `text` under `title` and returns when the user has closed the box (Ok or Return).
// A call while a box is open returns at once.
void message_box(const char* title, const char* text, int with_quit_button = 0);

// The box's rectangle for a text, as the box lays it out: x1 and x2 (rows 242 to 357).
void message_box_columns(const char* text, int* x1, int* x2);
