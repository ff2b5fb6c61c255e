// The socket calls that read alike on every system: the options a socket is given and where it
// is bound.

#include "framework/platform/socket_address.h"
#include "framework/platform/socket_calls.h"

namespace socket_calls {
namespace {

void switch_on(Socket socket, int level, int option) {
  const int on = 1;
  setsockopt(native(socket), level, option, reinterpret_cast<const char*>(&on), sizeof on);
}

}  // namespace

void allow_broadcast(Socket socket) {
  switch_on(socket, SOL_SOCKET, SO_BROADCAST);
}

void share_port(Socket socket) {
  switch_on(socket, SOL_SOCKET, SO_REUSEADDR);
}

void send_without_delay(Socket socket) {
  switch_on(socket, IPPROTO_TCP, TCP_NODELAY);
}

bool bound_address(Socket socket, Ipv4Address* address) {
  if (socket == no_socket) return false;
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (getsockname(native(socket), reinterpret_cast<sockaddr*>(&bound), &size) != 0) return false;
  *address = address_of(bound);
  return true;
}

}  // namespace socket_calls
