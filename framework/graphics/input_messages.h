#pragma once
// The part of a window procedure that every program's window shares: mouse and character
// messages kept in the process-wide input state that the screens read.

#include "framework/platform/messages.h"

// Keeps the pointer position (refreshing the pointer's shape), the buttons with their click
// latches, and typed characters. False for any other message, which the caller handles.
bool keep_input_state(const platform::Message& message);
