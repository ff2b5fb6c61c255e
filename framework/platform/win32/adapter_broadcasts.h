#pragma once
// The directed broadcast addresses of this machine's IPv4 interfaces, as the adapter table gives
// them. A unit of its own: the adapter table's headers declare names that clash with ours.

#include <array>
#include <cstdint>
#include <vector>

// The four address bytes of each broadcast address, in network order, without repeats: one for
// every running interface other than loopback whose prefix leaves a host part. Empty when the
// system will not say.
std::vector<std::array<uint8_t, 4>> adapter_broadcast_addresses();
