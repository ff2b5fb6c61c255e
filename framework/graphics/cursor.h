#pragma once
// The mouse pointer: three shapes, switching between them, and the protection that hides the
// pointer while the screen is copied underneath it.

enum CursorKind { cursor_normal = 0, cursor_busy = 1, cursor_pointing = 2 };

// The kind last set, -1 before any.
extern int& current_cursor_kind;
// When 1, blit_to_front hides the pointer while it copies a rectangle near it.
extern int& cursor_protection;

void set_cursor(int kind);
// Puts the current kind's shape back if the system shows another one.
void refresh_cursor();
void set_cursor_protection(int on);

// Start-up and shutdown of the shapes, for the graphics layer.
void load_cursor_shapes();
void release_cursor_shapes();
