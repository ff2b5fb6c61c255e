#pragma once
// An IPv4 socket address as the transport passes it around, and its dotted text.

#include <array>
#include <cstdint>
#include <string>

// The four address bytes in the order they are written, and the port.
struct Ipv4Address {
  std::array<uint8_t, 4> bytes{};
  uint16_t port = 0;

  bool operator==(const Ipv4Address&) const = default;
};

// "%d.%d.%d.%d" of the four address bytes.
std::string address_text(const Ipv4Address& address);
// The address of a dotted text such as "127.0.0.1" with `port`; false for anything else.
bool parse_address(const std::string& text, uint16_t port, Ipv4Address* address);
