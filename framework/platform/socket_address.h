#pragma once
// What the socket calls say alike on every system: the system's own socket handle, an
// Ipv4Address as the system's sockaddr_in and back, and the reverse look-up of an address. For
// the socket calls only.

#ifdef _WIN32
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include <cstring>

#include "framework/platform/ipv4_address.h"
#include "framework/platform/socket_calls.h"

namespace socket_calls {

#ifdef _WIN32
using NativeSocket = SOCKET;
#else
using NativeSocket = int;
#endif

inline NativeSocket native(Socket socket) {
  return static_cast<NativeSocket>(socket);
}

inline sockaddr_in socket_address(const Ipv4Address& address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(address.port);
  std::memcpy(&result.sin_addr.s_addr, address.bytes.data(), 4);
  return result;
}

inline Ipv4Address address_of(const sockaddr_in& address) {
  Ipv4Address result;
  std::memcpy(result.bytes.data(), &address.sin_addr.s_addr, 4);
  result.port = ntohs(address.sin_port);
  return result;
}

inline bool has_host_name(const Ipv4Address& address) {
  const sockaddr_in where = socket_address(address);
  char host[NI_MAXHOST];
  return getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof where, host, sizeof host,
                     nullptr, 0, NI_NAMEREQD) == 0;
}

}  // namespace socket_calls
