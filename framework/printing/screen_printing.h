#pragma once
// Printing what a peer's screen asks for: the drawing list it sent, or an empty document.

// Installs the print hook of the screen stream; the other hooks stay as they are.
void install_screen_printing();
