// The socket layer's system calls on POSIX sockets. A send, receive or wait that a signal
// interrupts is made again.

#include "framework/platform/socket_calls.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <cstring>

#include "framework/platform/socket_address.h"
#include "framework/support/message_log.h"

namespace socket_calls {
namespace {

// Goes with the reports made here, so they appear in the message log under this unit name.
constexpr const char* source_unit = "tcpip";

// Both flags are set as the socket is created, so it is never blocking and never passed on to a
// program started by exec. On failure the reason goes to the log as a note and the caller gets
// no_socket.
Socket new_socket(int type) {
  const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0) {
    report_error(source_unit, __LINE__, ("socket() : " + last_error_text()).c_str(), severity_note);
    return no_socket;
  }
  return socket;
}

// Reads errno, so it must be called directly after the failed call, before anything else can
// change it.
bool would_block() {
  return errno == EAGAIN || errno == EWOULDBLOCK;
}

}  // namespace

Socket open_stream() {
  return new_socket(SOCK_STREAM);
}

Socket open_datagram() {
  return new_socket(SOCK_DGRAM);
}

// The :: selects the system call; the plain name would find this function itself.
void close(Socket socket) {
  ::close(native(socket));
}

// The share_port call has to come before the bind, because the option is looked at when the
// address is bound. A failed bind skips listen, and in either failure the socket stays open for
// the caller to close.
bool listen_at(Socket socket, const Ipv4Address& address, int backlog) {
  // A port left waiting by an earlier run can be listened on again at once.
  share_port(socket);
  return bind_to(socket, address) && listen(native(socket), backlog) == 0;
}

bool bind_to(Socket socket, const Ipv4Address& address) {
  const sockaddr_in where = socket_address(address);
  return bind(native(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
}

// On Linux an accepted socket does not inherit the listener's non-blocking mode, so both flags are
// given again. An empty queue and a failed accept both give no_socket.
Socket accept_waiting(Socket listener) {
  const int socket = accept4(native(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  return socket < 0 ? no_socket : socket;
}

// Blocks the caller for the wait although the socket itself is non-blocking. After a false result
// errno holds the reason, ready for last_error_text; the socket is left open.
bool connect_within(Socket socket, const Ipv4Address& address, int timeout_ms) {
  const sockaddr_in where = socket_address(address);
  int result = ::connect(native(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where);
  if (result != 0 && errno == EINPROGRESS) {
    // The attempt ends in a connection or in its failure, whose reason the socket keeps.
    pollfd entry{native(socket), POLLOUT, 0};
    int ready = 0;
    do {
      ready = poll(&entry, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
      // A poll that runs out of time returns 0 and sets no errno, so the reason is filled in here.
      if (ready == 0) errno = ETIMEDOUT;
      return false;
    }
    // The socket turns writable on failure as well as on success, so only SO_ERROR tells the two
    // apart: 0 means connected.
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(native(socket), SOL_SOCKET, SO_ERROR, &error, &size);
    errno = error;
    result = error == 0 ? 0 : -1;
  }
  return result == 0;
}

// May take fewer bytes than offered; the caller sends the rest. A count of 0 with true means the
// system's buffer is full and a later try can succeed, while 0 with false means the send failed.
// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE, which
// would by default end the program.
Transfer send_some(Socket socket, const uint8_t* bytes, int length) {
  ssize_t written = 0;
  do {
    written = ::send(native(socket), bytes, size_t(length), MSG_NOSIGNAL);
  } while (written < 0 && errno == EINTR);
  if (written > 0) return {int(written), false};
  return {0, written < 0 && would_block()};
}

Transfer receive_some(Socket socket, uint8_t* buffer, int length) {
  ssize_t read = 0;
  do {
    read = ::recv(native(socket), buffer, size_t(length), 0);
  } while (read < 0 && errno == EINTR);
  if (read > 0) return {int(read), false};
  // A read of 0 is the peer's orderly end of the stream, so it yields 0 with false, just as a
  // failure does.
  return {0, read < 0 && would_block()};
}

bool wait_for_room(Socket socket, int milliseconds) {
  pollfd entry{native(socket), POLLOUT, 0};
  int ready = 0;
  do {
    ready = poll(&entry, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  // The poll call reports POLLERR and POLLHUP without being asked, possibly together with POLLOUT,
  // so a broken socket must be ruled out separately.
  return ready > 0 && (entry.revents & POLLOUT) && !(entry.revents & (POLLERR | POLLHUP));
}

int send_to(Socket socket, const uint8_t* bytes, int length, const Ipv4Address& to) {
  const sockaddr_in where = socket_address(to);
  const ssize_t sent = ::sendto(native(socket), bytes, size_t(length), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&where), sizeof where);
  return sent > 0 ? int(sent) : 0;
}

int receive_from(Socket socket, uint8_t* buffer, int length, Ipv4Address* sender) {
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const ssize_t read = ::recvfrom(native(socket), buffer, size_t(length), 0,
                                  reinterpret_cast<sockaddr*>(&from), &size);
  // The sender is written only when bytes arrived. The result is 0 for an empty datagram and -1
  // for a failure, which includes nothing waiting.
  if (read > 0) *sender = address_of(from);
  return int(read);
}

std::vector<std::array<uint8_t, 4>> interface_broadcasts() {
  std::vector<std::array<uint8_t, 4>> found;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    // The broadcast field shares its storage with a point-to-point peer's address, so it is
    // meaningful only when IFF_BROADCAST is set.
    if (!(entry->ifa_flags & IFF_BROADCAST) || !entry->ifa_broadaddr) continue;
    found.push_back(address_of(*reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)).bytes);
  }
  freeifaddrs(interfaces);
  return found;
}

bool resolves_to_name(const Ipv4Address& address) {
  return has_host_name(address);
}

std::string last_error_text() {
  return std::strerror(errno);
}

}  // namespace socket_calls
