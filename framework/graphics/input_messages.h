#pragma once
// The part of a window procedure that every program's window shares: mouse and character
// messages kept in the process-wide input state that the screens read.

#include "framework/platform/messages.h"

// Keeps the pointer position (refreshing the pointer's shape), the buttons with their click
// latches, and typed characters. False for any other message, which the caller handles.
bool keep_input_state(const platform::Message& message);

// Dispatches the messages that wait to the window procedure, stopping after a button press (see
// platform::is_button_press), then notes the time in the input state. The pump of a program
// that needs nothing more of its own.
void pump_waiting_messages();
