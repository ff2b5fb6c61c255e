#pragma once
// The editor's skeleton: entry, start-up, the message pump, the main window procedure and the
// shutdown.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/platform/messages.h"

// The process exit codes: scripts read anything but 0 as a failure.
constexpr int exit_success = 0;  // also a run that the user ended
constexpr int exit_failure = 1;  // a bitmap not converted, a bad command line, no start-up...

enum class StartOutcome { failed, run_interactively, command_line_done, command_line_failed };

// The whole run of the program with its arguments (without the program's name); returns the
// process exit code.
int win_main(const std::vector<std::string>& arguments);

StartOutcome initialise_editor(const std::vector<std::string>& arguments);
// The interactive editor, until the user leaves it or no input can arrive any more, or until
// `run_is_over`, when given, says so after a pass of the screen manager (a benchmark that ends
// once the first screen is drawn).
int run_editor(bool (*run_is_over)() = nullptr);
// Creates the SOUND object when a sound device opens and installs what the screen manager and
// the screen messages ask of it; without a device the pointer stays empty, every sound request
// is skipped and the log says why.
void open_sound();
// Stops every sound and closes the sound device, the language system, then the graphics layer.
void shutdown_editor();

// Drains the window's message queue without waiting; every modal loop calls it once per pass.
void process_messages();

int64_t main_window_proc(const platform::Message& message);
