#pragma once
// Colours of a received screen arrive in the layout of the sender's screen; each is unpacked into
// its components and packed again in this screen's layout.

#include <cstdint>

// The layout tag a header sends for this screen: 1 for 5-6-5, 0 for 5-5-5.
uint8_t local_uses_565();

// `colour`, sent in the layout that `peer_colours` (a PeerColours value) names, in this screen's
// layout. A local message, or a peer with the same layout, keeps it unchanged.
uint16_t colour_from_peer(uint16_t colour, int32_t peer_colours);
