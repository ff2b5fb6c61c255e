#pragma once
// `drawshow screens`: the screen framework's demo screen in a real window, driven by mouse and
// keyboard through the display's input step. Every choice and every change of what the screen is
// busy with is written to standard output as one line ("opened: File", "chosen: Open",
// "editing: Name", "edited: Name = Rovers", "dragging: Player card", "dropped: Player card on
// Bench", "scrolled: line 3"), so that a script can follow what a player did.

// Runs the demo until Escape, closing the window, or no input can arrive; the exit code.
int run_screens_demo();

// `drawshow serve`: a page of the demo without animations, run under the screen manager with
// `pump` as the loop's message pump (it also reads the network). The run goes on while `goes_on`
// says more input may come, and the page's choices are written to standard output as in the
// demo. The exit code.
int run_served_demo(void (*pump)(), bool (*goes_on)());

// `drawshow history` and `drawshow help`: the editor's guide in the history or help viewer, with
// the folder's default picture where the editor would show the player's own. Cancel, Escape or
// closing the window ends it. The exit code.
int run_viewer_demo(bool help);
