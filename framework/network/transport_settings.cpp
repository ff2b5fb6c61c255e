/*
 * Lays up to three environment variables over the settings the caller passes in. The values are
 * read into a copy, which replaces the caller's settings after the last check, so a failure leaves
 * them untouched and reports the first bad variable.
 */
#include "framework/network/transport_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

const char* setting(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so the value already in the settings stays.
  return value && *value ? value : nullptr;
}

bool read_port(const char* text, uint16_t* port) {
  const char* end = text;
  while (*end) ++end;
  unsigned value = 0;
  const auto [next, error] = std::from_chars(text, end, value);
  // Comparing next with end refuses trailing text: "80x" stops at the x.
  if (error != std::errc() || next != end || value == 0 || value > 65535) return false;
  *port = uint16_t(value);
  return true;
}

bool read_addresses(const std::string& list, uint16_t port, std::vector<Ipv4Address>* addresses) {
  std::vector<Ipv4Address> read;
  size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma the item runs to the end of the text, and comma + 1 then ends the
    // loop. A trailing comma leaves an empty last item, which parse_address refuses.
    const size_t comma = std::min(list.find(',', start), list.size());
    Ipv4Address address;
    if (!parse_address(list.substr(start, comma - start), port, &address)) return false;
    read.push_back(address);
    start = comma + 1;
  }
  *addresses = read;
  return true;
}

}  // namespace

bool read_transport_settings(TransportSettings* settings, std::string* problem) {
  TransportSettings read = *settings;
  if (const char* port = setting("MG3_NET_PORT"); port && !read_port(port, &read.port)) {
    *problem = std::string("MG3_NET_PORT is not a port from 1 to 65535: ") + port;
    return false;
  }
  if (const char* listen = setting("MG3_NET_LISTEN");
      listen && !parse_address(listen, 0, &read.listen_address)) {
    *problem = std::string("MG3_NET_LISTEN is not an address such as 127.0.0.1: ") + listen;
    return false;
  }
  if (const char* broadcast = setting("MG3_NET_BROADCAST");
      broadcast && !read_addresses(broadcast, read.port, &read.broadcast_addresses)) {
    *problem = std::string(
                   "MG3_NET_BROADCAST is not a list of addresses such as "
                   "127.255.255.255,192.168.1.255: ") +
               broadcast;
    return false;
  }
  // Covers addresses that were in the settings beforehand, whose port may differ from the one just
  // read.
  for (Ipv4Address& address : read.broadcast_addresses) address.port = read.port;
  *settings = read;
  return true;
}
