// The socket layer on POSIX sockets. Every socket is non-blocking; a send that finds the
// system's buffer full waits for room instead of spinning, and gives up on a peer that takes
// nothing for too long, so that one stalled player cannot hold the program for ever.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/platform/tcpip.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "tcpip";
// Marks a free slot in the tables; it cannot clash with a real descriptor, since those start at 0.
constexpr int no_socket = -1;
// How many connections the system is asked to queue on a listener until MonitorServer takes them.
constexpr int listen_backlog = 16;
// How long a send waits for a peer that takes no data at all before the connection counts as
// lost.
constexpr int send_stall_limit_ms = 5000;

// The port is turned into network order, but the address bytes are copied as they stand, because
// they are already in that order: 127, 0, 0, 1 lie in memory exactly as s_addr needs them.
sockaddr_in socket_address(const Ipv4Address& address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(address.port);
  std::memcpy(&result.sin_addr.s_addr, address.bytes.data(), 4);
  return result;
}

// The reverse of socket_address: only the port changes its byte order.
Ipv4Address address_of(const sockaddr_in& address) {
  Ipv4Address result;
  std::memcpy(result.bytes.data(), &address.sin_addr.s_addr, 4);
  result.port = ntohs(address.sin_port);
  return result;
}

void note(int line, const std::string& text) {
  report_error(source_unit, line, text.c_str(), severity_note);
}

int new_socket(int type) {
  const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0) note(__LINE__, std::string("socket() : ") + std::strerror(errno));
  return socket;
}

// The result is not looked at: a refused option leaves the socket usable without it.
void set_option(int socket, int level, int option) {
  const int on = 1;
  setsockopt(socket, level, option, &on, sizeof on);
}

// Asks the system instead of remembering the requested address, so a socket bound to port 0
// reports the port it was really given. The output is left alone on failure.
bool bound_address(int socket, Ipv4Address* address) {
  if (socket == no_socket) return false;
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size) != 0) return false;
  *address = address_of(bound);
  return true;
}

// Gives the lowest free index, or -1 when the table is full. With the slots 7, -1, 9 the result is
// 1, so an index is handed out again once its socket is closed.
template <size_t N>
int first_free(const std::array<TCPIP::Socket, N>& table) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == no_socket) return int(i);
  return -1;
}

// The check each public call makes on an index from outside. The range is tested before the table
// is read, so a negative or too large index is simply not held.
template <size_t N>
bool holds(const std::array<TCPIP::Socket, N>& table, int index) {
  return index >= 0 && size_t(index) < N && table[size_t(index)] != no_socket;
}

// Each slot is marked free after its close, so a second pass, such as close_all followed by the
// destructor, closes nothing twice. A descriptor closed twice could by then belong to something
// else.
template <size_t N>
void close_every(std::array<TCPIP::Socket, N>& table) {
  for (TCPIP::Socket& socket : table) {
    if (socket != no_socket) ::close(int(socket));
    socket = no_socket;
  }
}

// Waits until `socket` can take data; false after `milliseconds` without room or on a failure.
bool wait_for_room(int socket, int milliseconds) {
  pollfd entry{socket, POLLOUT, 0};
  int ready = 0;
  do {
    ready = poll(&entry, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  // The poll call reports POLLERR and POLLHUP unasked, possibly beside POLLOUT; a socket in that
  // state counts as having no room.
  return ready > 0 && (entry.revents & POLLOUT) && !(entry.revents & (POLLERR | POLLHUP));
}

}  // namespace

// The tables must be filled before any use: 0 is a valid descriptor, so zeroed slots would look
// like open sockets.
TCPIP::TCPIP() {
  connections_.fill(no_socket);
  datagrams_.fill(no_socket);
  listeners_.fill(no_socket);
}

TCPIP::~TCPIP() {
  close_all();
}

// Returns an index into the listener table, not a descriptor, or -1. The slot is looked up first,
// so a full table costs no socket, and it is filled only once the socket is listening.
int TCPIP::open_listener(const Ipv4Address& address) {
  const int index = first_free(listeners_);
  if (index < 0) return -1;
  const int socket = new_socket(SOCK_STREAM);
  if (socket < 0) return -1;
  // Has to be set before the bind, which is when it counts; it lets a port be reused while
  // connections of an earlier run are still winding down.
  set_option(socket, SOL_SOCKET, SO_REUSEADDR);
  const sockaddr_in where = socket_address(address);
  if (bind(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      listen(socket, listen_backlog) != 0) {
    // Reported before the socket is closed, because ::close may change errno.
    note(__LINE__, "TCPIP::open_listener() : Unable to listen on " + address_text(address) + ":" +
                       std::to_string(address.port) + " - " + std::strerror(errno));
    ::close(socket);
    return -1;
  }
  listeners_[size_t(index)] = socket;
  return index;
}

int TCPIP::open_datagram(const Ipv4Address& address, bool shared) {
  const int index = first_free(datagrams_);
  if (index < 0) return -1;
  const int socket = new_socket(SOCK_DGRAM);
  if (socket < 0) return -1;
  // Without this option the system refuses to send to a broadcast address.
  set_option(socket, SOL_SOCKET, SO_BROADCAST);
  // Lets several sockets bind the same datagram port, provided the others set the option too.
  if (shared) set_option(socket, SOL_SOCKET, SO_REUSEADDR);
  const sockaddr_in where = socket_address(address);
  if (bind(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    note(__LINE__, "TCPIP::open_datagram() : Unable to bind " + address_text(address) + ":" +
                       std::to_string(address.port) + " - " + std::strerror(errno));
    ::close(socket);
    return -1;
  }
  datagrams_[size_t(index)] = socket;
  return index;
}

// Blocks the caller for up to timeout_ms while the connection is made. The table is changed only
// after success, so a failed attempt leaves the slot free.
int TCPIP::connect_to(const Ipv4Address& address, int timeout_ms) {
  const int index = free_connection();
  if (index < 0) return -1;
  const int socket = new_socket(SOCK_STREAM);
  if (socket < 0) return -1;
  const sockaddr_in where = socket_address(address);
  int result = ::connect(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where);
  // A non-blocking connect usually returns at once with EINPROGRESS and finishes in the
  // background. Once the socket is writable the attempt is settled, and SO_ERROR holds its
  // outcome, 0 for connected.
  if (result != 0 && errno == EINPROGRESS && wait_for_room(socket, timeout_ms)) {
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
    errno = error;
    result = error == 0 ? 0 : -1;
  }
  if (result != 0) {
    note(__LINE__, "TCPIP::connect_to() : Unable to connect to " + address_text(address) + ":" +
                       std::to_string(address.port) + " - " + std::strerror(errno));
    ::close(socket);
    return -1;
  }
  // Turns off the gathering of small writes, so a short message leaves at once instead of waiting
  // for more data.
  set_option(socket, IPPROTO_TCP, TCP_NODELAY);
  connections_[size_t(index)] = socket;
  return index;
}

// Replaces the whole list and keeps at most the first broadcast_count entries. With an empty list,
// send_datagram without a destination sends nothing and returns 0.
void TCPIP::set_broadcast_addresses(const std::vector<Ipv4Address>& addresses) {
  broadcasts_.assign(addresses.begin(),
                     addresses.begin() + long(std::min(addresses.size(), size_t{broadcast_count})));
}

std::vector<Ipv4Address> TCPIP::interface_broadcast_addresses(uint16_t port) {
  std::vector<Ipv4Address> found;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    // Interfaces without broadcast, such as point-to-point links, keep their peer's address in the
    // same storage, so the flag is tested before the field is used.
    if (!(entry->ifa_flags & IFF_BROADCAST) || !entry->ifa_broadaddr) continue;
    Ipv4Address address = address_of(*reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr));
    // An interface address carries no useful port; the caller's is put in so that the result can
    // go straight to set_broadcast_addresses.
    address.port = port;
    if (found.size() < size_t{broadcast_count}) found.push_back(address);
  }
  freeifaddrs(interfaces);
  return found;
}

bool TCPIP::listener_address(int listener, Ipv4Address* address) const {
  return holds(listeners_, listener) && bound_address(listeners_[size_t(listener)], address);
}

bool TCPIP::datagram_address(int datagram, Ipv4Address* address) const {
  return holds(datagrams_, datagram) && bound_address(datagrams_[size_t(datagram)], address);
}

// Returns the full length, invalid for bad arguments, or lost; a partial count is never returned.
// After lost the slot is already free, and part of the data may have reached the peer.
int TCPIP::send(int connection, const uint8_t* bytes, int length) {
  if (!holds(connections_, connection) || !bytes || length <= 0) return invalid;
  const int socket = connections_[size_t(connection)];
  int sent = 0;
  while (sent < length) {
    const ssize_t written = ::send(socket, bytes + sent, size_t(length - sent), MSG_NOSIGNAL);
    // The system may take only part: of 1000 bytes with 600 written, the next round offers the
    // remaining 400 from offset 600.
    if (written > 0) {
      sent += int(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // The limit applies to each wait, not to the whole send, so a slow peer that keeps taking data
    // is not cut off.
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        wait_for_room(socket, send_stall_limit_ms))
      continue;
    // This is the member function, which takes an index and frees the slot; ::close takes a
    // descriptor.
    close(connection);
    return lost;
  }
  return sent;
}

// Here 0 means that nothing is waiting yet. The 0 that recv gives for the peer's orderly end
// becomes lost, like any real failure, and the connection is closed.
int TCPIP::receive(int connection, uint8_t* buffer, int length) {
  if (!holds(connections_, connection) || !buffer || length <= 0) return invalid;
  ssize_t read = 0;
  do {
    read = ::recv(connections_[size_t(connection)], buffer, size_t(length), 0);
  } while (read < 0 && errno == EINTR);
  if (read > 0) return int(read);
  if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  close(connection);
  return lost;
}

// The freed index can be given to the next connection, so a caller must forget it after closing,
// or it may reach a different peer.
void TCPIP::close(int connection) {
  if (!holds(connections_, connection)) return;
  ::close(connections_[size_t(connection)]);
  connections_[size_t(connection)] = no_socket;
}

void TCPIP::close_all() {
  close_every(connections_);
  close_every(datagrams_);
  close_every(listeners_);
}

bool TCPIP::is_open(int connection) const {
  return holds(connections_, connection);
}

int TCPIP::free_connection() const {
  return first_free(connections_);
}

// Takes at most one new connection per call and returns its index, or -1 when there is none. It
// never blocks, so it can be called regularly; several waiting connections need several calls.
int TCPIP::MonitorServer() {
  for (int listener : listeners_) {
    if (listener == no_socket) continue;
    const int socket = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Nothing waiting and a failed accept are treated alike: the next listener is tried.
    if (socket < 0) continue;
    const int index = free_connection();
    // The connection was accepted before the table was checked, so with no slot left it is closed
    // at once and the peer is not left hanging in the queue.
    if (index < 0) {
      ::close(socket);
      note(__LINE__, "TCPIP::MonitorServer() : Unable to accept socket - No spare sockets");
      continue;
    }
    set_option(socket, IPPROTO_TCP, TCP_NODELAY);
    connections_[size_t(index)] = socket;
    return index;
  }
  return -1;
}

// With a destination the result is the bytes sent there; without one it is the sum over the
// broadcast list. For 20 bytes and three addresses of which one fails, it is 40.
int TCPIP::send_datagram(int datagram, const uint8_t* bytes, int length, const Ipv4Address* to) {
  if (!holds(datagrams_, datagram) || !bytes || length <= 0) return 0;
  const int socket = datagrams_[size_t(datagram)];
  const auto send_to = [&](const Ipv4Address& address) {
    const sockaddr_in where = socket_address(address);
    const ssize_t sent = ::sendto(socket, bytes, size_t(length), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&where), sizeof where);
    return sent > 0 ? int(sent) : 0;
  };
  if (to) return send_to(*to);
  int total = 0;
  for (const Ipv4Address& address : broadcasts_) total += send_to(address);
  return total;
}

// Serves the open sockets in table order and returns the first datagram found, so call it until it
// gives 0 to empty them all. A datagram longer than the buffer is cut off and its rest is lost.
int TCPIP::receive_datagram(uint8_t* buffer, int length, Ipv4Address* from, int* datagram) {
  if (!buffer || length <= 0) return 0;
  for (size_t index = 0; index < datagrams_.size(); ++index) {
    if (datagrams_[index] == no_socket) continue;
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    const ssize_t read = ::recvfrom(datagrams_[index], buffer, size_t(length), 0,
                                    reinterpret_cast<sockaddr*>(&sender), &size);
    // Covers an empty queue, an error and a datagram without content; in each case the next socket
    // gets its turn.
    if (read <= 0) continue;
    if (from) *from = address_of(sender);
    if (datagram) *datagram = int(index);
    return int(read);
  }
  return 0;
}

// The NI_NAMEREQD flag makes the lookup fail when there is no name, instead of giving the address
// back as digits. The name itself is not kept, and the caller waits while the resolver works.
bool TCPIP::host_resolves(const Ipv4Address& address) {
  const sockaddr_in where = socket_address(address);
  char host[NI_MAXHOST];
  return getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof where, host, sizeof host,
                     nullptr, 0, NI_NAMEREQD) == 0;
}
