#pragma once

#include "framework/network/network_msg.h"
#include "framework/screens/area.h"

// Appends the record of one add_area call, little-endian, as a peer replays it.
void log_area_creation(NETWORK_MSG& log, const AreaRequest& request);
