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
void shutdown_editor();

// Drains the window's message queue without waiting; every modal loop calls it once per pass.
void process_messages();

int64_t main_window_proc(const platform::Message& message);
