#pragma once
// The two process-wide message buffers that belong to the displays: the screen buffer, into
// which a screen is serialised for a remote player, and the creation log, which records every
// area created since the last clear.

#include "framework/network/network_msg.h"
#include "framework/screens/pool_limits.h"

constexpr uint32_t screen_buffer_capacity = 50000;
// The largest record of one add_area call: corners, both grids with 30 weights each, flags,
// colour and owner. The log holds one for every area the pool can hand out, so that a screen
// with many areas is never cut short in it.
constexpr uint32_t largest_area_record = 4 * 2 + 2 * (1 + 1 + 2 + grid_limit) + 4 + 2 + 2;
constexpr uint32_t creation_log_capacity = 1 + areas_allocatable * largest_area_record;

NETWORK_MSG& screen_buffer();
NETWORK_MSG& creation_log();
