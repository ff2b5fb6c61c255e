#pragma once
// The editor's skeleton: entry, start-up, the message pump, the main window procedure and the
// shutdown.

#include <cstdint>

#include "framework/platform/messages.h"

enum class StartOutcome { failed, run_interactively, command_line_handled };

// The whole run of the program; returns the process exit code.
int win_main(const char* command_line);

StartOutcome initialise_editor(const char* command_line);
int run_editor();
// Closes the language system, then the graphics layer.
void shutdown_editor();

// Drains the window's message queue without waiting; every modal loop calls it once per pass.
void process_messages();

int64_t main_window_proc(const platform::Message& message);

// What the window procedure asks of the screens: a redraw of the whole screen (after the window
// was uncovered or activated) and the idle time-out. Until screens register their own, the
// redraw shows the back surface again and the time-out does nothing.
struct ScreenHooks {
  void (*redraw_whole_screen)() = nullptr;
  void (*set_idle_timeout)(int first_limit, int second_limit) = nullptr;
  void (*clear_idle_timeout)() = nullptr;
};
void set_screen_hooks(const ScreenHooks& hooks);
