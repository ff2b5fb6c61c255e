// The socket layer over the system calls of socket_calls.h. Every socket is non-blocking; a send
// that finds the system's buffer full waits for room instead of spinning, and gives up on a peer
// that takes nothing for too long, so that one stalled player cannot hold the program for ever.

#include "framework/platform/tcpip.h"

#include <algorithm>
#include <string>

#include "framework/platform/socket_calls.h"
#include "framework/support/message_log.h"

namespace {

using socket_calls::no_socket;

constexpr const char* source_unit = "tcpip";
// MonitorServer() takes at most one client per call, so clients that arrive together wait in this
// queue of the system until later calls reach them.
constexpr int listen_backlog = 16;
// How long a send waits for a peer that takes no data at all before the connection counts as
// lost.
constexpr int send_stall_limit_ms = 5000;

void note(int line, const std::string& text) {
  report_error(source_unit, line, text.c_str(), severity_note);
}

// Notes a call on `address` that failed, with the reason the system gave. The reason is taken
// first: building the text may itself touch the system's last error.
void note_failure(int line, const char* what, const Ipv4Address& address) {
  const std::string reason = socket_calls::last_error_text();
  note(line, what + address_text(address) + ":" + std::to_string(address.port) + " - " + reason);
}

// Gives the lowest empty slot. A slot is free again as soon as its socket is closed, so a number
// kept after that may later name a different socket.
template <size_t N>
int first_free(const std::array<TCPIP::Socket, N>& table) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == no_socket) return int(i);
  return -1;
}

// The guard behind each public call that takes an index. The sign is tested before the cast, since
// -1 as a size_t would be a huge number; for the 32 connections, -1 and 32 both fail and 0 to 31
// go on to the slot test.
template <size_t N>
bool holds(const std::array<TCPIP::Socket, N>& table, int index) {
  return index >= 0 && size_t(index) < N && table[size_t(index)] != no_socket;
}

template <size_t N>
void close_every(std::array<TCPIP::Socket, N>& table) {
  for (TCPIP::Socket& socket : table) {
    if (socket != no_socket) socket_calls::close(socket);
    // Marking the slot empty makes a second pass harmless, so close_all() may be called before the
    // destructor calls it again.
    socket = no_socket;
  }
}

}  // namespace

TCPIP::TCPIP() {
  // The arrays start with indeterminate contents, and both first_free() and holds() read the
  // slots, so each one has to be marked empty first.
  connections_.fill(no_socket);
  datagrams_.fill(no_socket);
  listeners_.fill(no_socket);
}

TCPIP::~TCPIP() {
  close_all();
}

int TCPIP::open_listener(const Ipv4Address& address) {
  // The slot is sought before a system socket is opened, so a full table returns with nothing to
  // release. The socket enters the table only once it listens; until then each failure has to
  // close it here.
  const int index = first_free(listeners_);
  if (index < 0) return -1;
  const Socket socket = socket_calls::open_stream();
  if (socket == no_socket) return -1;
  if (!socket_calls::listen_at(socket, address, listen_backlog)) {
    note_failure(__LINE__, "TCPIP::open_listener() : Unable to listen on ", address);
    socket_calls::close(socket);
    return -1;
  }
  listeners_[size_t(index)] = socket;
  return index;
}

int TCPIP::open_datagram(const Ipv4Address& address, bool shared) {
  const int index = first_free(datagrams_);
  if (index < 0) return -1;
  const Socket socket = socket_calls::open_datagram();
  if (socket == no_socket) return -1;
  socket_calls::allow_broadcast(socket);
  // Sharing must be set before the bind, because the bind is where the system refuses a port that
  // is already taken.
  if (shared) socket_calls::share_port(socket);
  if (!socket_calls::bind_to(socket, address)) {
    note_failure(__LINE__, "TCPIP::open_datagram() : Unable to bind ", address);
    socket_calls::close(socket);
    return -1;
  }
  datagrams_[size_t(index)] = socket;
  return index;
}

// Outgoing connections share one table with the clients that MonitorServer() accepts, so both
// count towards the same 32 and are used alike by send(), receive() and close().
int TCPIP::connect_to(const Ipv4Address& address, int timeout_ms) {
  const int index = free_connection();
  if (index < 0) return -1;
  const Socket socket = socket_calls::open_stream();
  if (socket == no_socket) return -1;
  if (!socket_calls::connect_within(socket, address, timeout_ms)) {
    note_failure(__LINE__, "TCPIP::connect_to() : Unable to connect to ", address);
    socket_calls::close(socket);
    return -1;
  }
  socket_calls::send_without_delay(socket);
  connections_[size_t(index)] = socket;
  return index;
}

void TCPIP::set_broadcast_addresses(const std::vector<Ipv4Address>& addresses) {
  // Replaces the earlier list. Of 25 addresses the first 20 are kept; an empty list makes
  // send_datagram() without an address send nothing and return 0.
  broadcasts_.assign(addresses.begin(),
                     addresses.begin() + long(std::min(addresses.size(), size_t{broadcast_count})));
}

std::vector<Ipv4Address> TCPIP::interface_broadcast_addresses(uint16_t port) {
  std::vector<Ipv4Address> found;
  for (const std::array<uint8_t, 4>& bytes : socket_calls::interface_broadcasts()) {
    if (found.size() == size_t{broadcast_count}) break;
    found.push_back(Ipv4Address{bytes, port});
  }
  return found;
}

bool TCPIP::listener_address(int listener, Ipv4Address* address) const {
  return holds(listeners_, listener) &&
         socket_calls::bound_address(listeners_[size_t(listener)], address);
}

bool TCPIP::datagram_address(int datagram, Ipv4Address* address) const {
  return holds(datagrams_, datagram) &&
         socket_calls::bound_address(datagrams_[size_t(datagram)], address);
}

// Loops because the system may take only part of the data: if 600 of 1000 bytes go out, the next
// turn offers the 400 that start at bytes + 600. The call can therefore block its caller while the
// peer is slow.
int TCPIP::send(int connection, const uint8_t* bytes, int length) {
  if (!holds(connections_, connection) || !bytes || length <= 0) return invalid;
  const Socket socket = connections_[size_t(connection)];
  int sent = 0;
  while (sent < length) {
    const socket_calls::Transfer written =
        socket_calls::send_some(socket, bytes + sent, length - sent);
    if (written.bytes > 0) {
      sent += written.bytes;
      continue;
    }
    // The limit applies to each wait and not to the whole send, so a slow peer that keeps making
    // room is not dropped, even when the total passes five seconds. An error, or a wait that ends
    // without room, falls through to the close.
    if (written.would_block && socket_calls::wait_for_room(socket, send_stall_limit_ms)) continue;
    // Empties the slot, so lost is reported once and a later call with this number gives invalid
    // until the slot is reused. The part already sent is not reported.
    close(connection);
    return lost;
  }
  return sent;
}

int TCPIP::receive(int connection, uint8_t* buffer, int length) {
  if (!holds(connections_, connection) || !buffer || length <= 0) return invalid;
  const socket_calls::Transfer read =
      socket_calls::receive_some(connections_[size_t(connection)], buffer, length);
  // A stream keeps no message borders: this may be fewer bytes than asked for, and the caller has
  // to join the pieces.
  if (read.bytes > 0) return read.bytes;
  // Must be told apart from a read of zero bytes without would_block, which is how a stream
  // reports that the peer has closed; that case ends the connection below.
  if (read.would_block) return 0;
  close(connection);
  return lost;
}

void TCPIP::close(int connection) {
  if (!holds(connections_, connection)) return;
  socket_calls::close(connections_[size_t(connection)]);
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

// Goes through the listeners in table order and returns at the first client it can seat, so a
// caller that wants all waiting clients has to call until it gets -1.
int TCPIP::MonitorServer() {
  for (const Socket listener : listeners_) {
    if (listener == no_socket) continue;
    const Socket socket = socket_calls::accept_waiting(listener);
    if (socket == no_socket) continue;
    const int index = free_connection();
    if (index < 0) {
      // With the table full the client is still accepted and then closed, so that it sees the
      // connection end instead of lingering in the queue. The loop then goes on to the next
      // listener.
      socket_calls::close(socket);
      note(__LINE__, "TCPIP::MonitorServer() : Unable to accept socket - No spare sockets");
      continue;
    }
    socket_calls::send_without_delay(socket);
    connections_[size_t(index)] = socket;
    return index;
  }
  return -1;
}

int TCPIP::send_datagram(int datagram, const uint8_t* bytes, int length, const Ipv4Address* to) {
  if (!holds(datagrams_, datagram) || !bytes || length <= 0) return 0;
  const Socket socket = datagrams_[size_t(datagram)];
  if (to) return socket_calls::send_to(socket, bytes, length, *to);
  int total = 0;
  // The sum counts each copy: 100 bytes sent in full to three broadcast addresses give 300.
  for (const Ipv4Address& address : broadcasts_)
    total += socket_calls::send_to(socket, bytes, length, address);
  return total;
}

int TCPIP::receive_datagram(uint8_t* buffer, int length, Ipv4Address* from, int* datagram) {
  if (!buffer || length <= 0) return 0;
  // Sockets are tried in table order and one datagram is returned per call. `from` and `datagram`
  // may be null, and they are written only when something was read.
  for (size_t index = 0; index < datagrams_.size(); ++index) {
    if (datagrams_[index] == no_socket) continue;
    Ipv4Address sender;
    const int read = socket_calls::receive_from(datagrams_[index], buffer, length, &sender);
    if (read <= 0) continue;
    if (from) *from = sender;
    if (datagram) *datagram = int(index);
    return read;
  }
  return 0;
}

bool TCPIP::host_resolves(const Ipv4Address& address) {
  return socket_calls::resolves_to_name(address);
}
