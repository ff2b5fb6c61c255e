#pragma once
// The record of an area's creation in the creation log: its place, its grid with the weights
// when given, its flags, colour and owner, every value little-endian.

#include "framework/screens/area.h"
#include "framework/screens/message_writer.h"

void log_area_creation(MessageWriter& log, const AreaRequest& request);
