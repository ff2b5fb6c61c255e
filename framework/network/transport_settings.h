#pragma once
// Where the transport listens and broadcasts. Read from the environment, so that two programs
// (or two tests) on one machine can each use their own port:
//   MG3_NET_PORT       the port of the connections and of the list-server datagrams (6667)
//   MG3_NET_LISTEN     the address that a server takes connections on (0.0.0.0: every one)
//   MG3_NET_BROADCAST  the addresses, separated by commas, that a request for servers and a
//                      server's goodbye go to (every broadcast address of this machine)

#include <cstdint>
#include <string>
#include <vector>

#include "framework/platform/ipv4_address.h"

struct TransportSettings {
  uint16_t port = 6667;
  Ipv4Address listen_address{{0, 0, 0, 0}, 0};
  // Empty: every broadcast address of this machine's interfaces.
  std::vector<Ipv4Address> broadcast_addresses;
};

// The settings from the environment over the defaults. False, with `problem` naming the setting
// and what is wrong with it, when one cannot be read.
bool read_transport_settings(TransportSettings* settings, std::string* problem);
