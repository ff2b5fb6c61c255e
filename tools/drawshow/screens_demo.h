#pragma once
// `drawshow screens`: the screen framework's demo screen in a real window, driven by mouse and
// keyboard through the display's input step. Every choice and every change of what the screen is
// busy with is written to standard output as one line ("opened: File", "chosen: Open",
// "editing: Name", "edited: Name = Rovers", "dragging: Player card", "dropped: Player card on
// Bench", "scrolled: line 3"), so that a script can follow what a player did.

// Runs the demo until Escape, closing the window, or no input can arrive; the exit code.
int run_screens_demo();
