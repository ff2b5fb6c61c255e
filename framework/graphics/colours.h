#pragma once
// The named colours of the screen framework, packed for the screen format at start-up.

#include <cstdint>

extern uint16_t& colour_black;
extern uint16_t& colour_grey;
extern uint16_t& colour_light_grey;
extern uint16_t& colour_red;
extern uint16_t& colour_dark_red;
extern uint16_t& colour_orange;
extern uint16_t& colour_yellow;
extern uint16_t& colour_green;
extern uint16_t& colour_cyan;
extern uint16_t& colour_pale_cyan;
extern uint16_t& colour_navy;

// Packs every named colour for the current screen format.
void compute_named_colours();
