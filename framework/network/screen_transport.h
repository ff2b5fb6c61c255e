#pragma once
// Handing a built message to the installed transport, and the texts a failed hand-over prepares.

#include <source_location>

#include "framework/network/network_msg.h"

// Sends the message held in `message` to `player`: bytes sent, or 0 after preparing the failure
// texts (see last_send_failure) with the caller's place as debug info.
int transmit(int player, const NETWORK_MSG& message,
             std::source_location where = std::source_location::current());
