#pragma once
// The calling conventions for failures that the user must see. A severity-1 failure is logged,
// shown in a box titled "Error", and the held mouse button is forgotten so that the click that
// closed the box does not reach the screen below. A severity-2 failure is logged, shown titled
// "Fatal", and ends the process with status 1 after the program's shutdown.
//
// The support library sits below the graphics layer, so the box and the shutdown are handed in
// by the layers above once they exist; until then the box is skipped (the line is still logged).

struct FailureHandlers {
  void (*show_box)(const char* title, const char* text) = nullptr;
  void (*shutdown)() = nullptr;
  // Ends the process; replaceable so that tests can observe a fatal failure. It must not return
  // (a pointer cannot carry [[noreturn]] for every compiler); if it does, the process still ends
  // with std::exit, so a fatal failure never comes back to its caller.
  void (*exit_process)(int status) = nullptr;
};

// Installs the handlers; a null member keeps its built-in behaviour (no box, no shutdown,
// std::exit).
void set_failure_handlers(const FailureHandlers& handlers);

// Logs `text` at severity 1, shows it titled "Error", then clears left_button_down.
void report_user_error(const char* source_unit, int line, const char* text);

// Logs `text` at severity 2, shows it titled "Fatal", clears left_button_down, runs the
// shutdown and ends the process with status 1.
[[noreturn]] void report_fatal_error(const char* source_unit, int line, const char* text);
