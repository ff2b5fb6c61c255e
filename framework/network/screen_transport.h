#pragma once
// Handing a built message to the installed transport, and the texts a failed hand-over prepares.

#include "base/source_place.h"
#include "framework/network/network_msg.h"

// Sends the message held in `message` to `player`: bytes sent, or 0 after preparing the failure
// texts (see last_send_failure) with the caller's place as debug info.
int transmit(int player, const NETWORK_MSG& message, SourcePlace where = SourcePlace::current());
