/*
 * Converts between an address and its dotted text; the port is not part of the text, so the parser
 * takes it from the caller.
 */
#include <charconv>
#include <cstdio>

#include "framework/platform/ipv4_address.h"

std::string address_text(const Ipv4Address& address) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", address.bytes[0], address.bytes[1],
                address.bytes[2], address.bytes[3]);
  return text;
}

bool parse_address(const std::string& text, uint16_t port, Ipv4Address* address) {
  Ipv4Address parsed;
  parsed.port = port;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (size_t part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at == end || *at != '.') return false;
      ++at;
    }
    unsigned value = 256;
    const auto [next, error] = std::from_chars(at, end, value);
    // Digits only: no sign, no blank, at most three of them.
    if (error != std::errc() || next == at || next - at > 3 || value > 255) return false;
    parsed.bytes[part] = uint8_t(value);
    at = next;
  }
  // Text left after the fourth number is refused, as in "1.2.3.4.5".
  if (at != end) return false;
  *address = parsed;
  return true;
}
