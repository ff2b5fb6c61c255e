// The socket layer on Winsock 2. Every socket is non-blocking; a send that finds the system's
// buffer full waits for room instead of spinning, and gives up on a peer that takes nothing for
// too long, so that one stalled player cannot hold the program for ever. Winsock is started once,
// on first use, and stays started until the process ends: the class has static members that need
// it too, and a count of users would gain nothing.

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/platform/tcpip.h"
#include "framework/platform/win32/adapter_broadcasts.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "tcpip";
constexpr TCPIP::Socket no_socket = -1;
constexpr int listen_backlog = 16;
// How long a send waits for a peer that takes no data at all before the connection counts as
// lost.
constexpr int send_stall_limit_ms = 5000;

SOCKET handle(TCPIP::Socket socket) {
  return static_cast<SOCKET>(socket);
}

// Starts Winsock on the first call; false, with a note, when it cannot be started.
bool winsock_started() {
  static const bool started = [] {
    WSADATA data{};
    const int result = WSAStartup(MAKEWORD(2, 2), &data);
    if (result != 0)
      report_error(source_unit, __LINE__,
                   ("WSAStartup() : failed with error " + std::to_string(result)).c_str(),
                   severity_note);
    return result == 0;
  }();
  return started;
}

// The text of a Winsock error, as the system words it.
std::string error_text(int error) {
  char text[256] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     DWORD(error), 0, text, sizeof text, nullptr);
  std::string said(text, length);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' ||
                           said.back() == '.'))
    said.pop_back();
  return said.empty() ? "error " + std::to_string(error) : said;
}

std::string last_error_text() {
  return error_text(WSAGetLastError());
}

sockaddr_in socket_address(const Ipv4Address& address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(address.port);
  std::memcpy(&result.sin_addr.s_addr, address.bytes.data(), 4);
  return result;
}

Ipv4Address address_of(const sockaddr_in& address) {
  Ipv4Address result;
  std::memcpy(result.bytes.data(), &address.sin_addr.s_addr, 4);
  result.port = ntohs(address.sin_port);
  return result;
}

void note(int line, const std::string& text) {
  report_error(source_unit, line, text.c_str(), severity_note);
}

void close_socket(TCPIP::Socket socket) {
  if (socket != no_socket) closesocket(handle(socket));
}

void set_option(SOCKET socket, int level, int option) {
  const BOOL on = TRUE;
  setsockopt(socket, level, option, reinterpret_cast<const char*>(&on), sizeof on);
}

// A socket that child processes do not inherit and that never blocks the program.
bool make_private_and_non_blocking(SOCKET socket) {
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  u_long non_blocking = 1;
  return ioctlsocket(socket, FIONBIO, &non_blocking) == 0;
}

TCPIP::Socket new_socket(int type, int protocol) {
  if (!winsock_started()) return no_socket;
  const SOCKET socket = ::socket(AF_INET, type, protocol);
  if (socket == INVALID_SOCKET) {
    note(__LINE__, "socket() : " + last_error_text());
    return no_socket;
  }
  if (!make_private_and_non_blocking(socket)) {
    note(__LINE__, "ioctlsocket() : " + last_error_text());
    closesocket(socket);
    return no_socket;
  }
  return TCPIP::Socket(socket);
}

// A datagram socket on Windows reports a port-unreachable answer to an earlier send as a failed
// receive. Another program's closed socket says nothing about ours, so the report is turned off.
void ignore_unreachable_ports(SOCKET socket) {
  BOOL report = FALSE;
  DWORD returned = 0;
  WSAIoctl(socket, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
           nullptr);
}

bool bound_address(TCPIP::Socket socket, Ipv4Address* address) {
  if (socket == no_socket) return false;
  sockaddr_in bound{};
  int size = sizeof bound;
  if (getsockname(handle(socket), reinterpret_cast<sockaddr*>(&bound), &size) != 0) return false;
  *address = address_of(bound);
  return true;
}

template <size_t N>
int first_free(const std::array<TCPIP::Socket, N>& table) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == no_socket) return int(i);
  return -1;
}

template <size_t N>
bool holds(const std::array<TCPIP::Socket, N>& table, int index) {
  return index >= 0 && size_t(index) < N && table[size_t(index)] != no_socket;
}

template <size_t N>
void close_every(std::array<TCPIP::Socket, N>& table) {
  for (TCPIP::Socket& socket : table) {
    close_socket(socket);
    socket = no_socket;
  }
}

// Waits until `socket` can take data; false after `milliseconds` without room or on a failure.
// A connection that fails shows in the exception set, not the write set.
bool wait_for_room(SOCKET socket, int milliseconds) {
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(socket, &writable);
  FD_SET(socket, &failed);
  timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
  const int ready = select(0, nullptr, &writable, &failed, &limit);
  return ready > 0 && FD_ISSET(socket, &writable) && !FD_ISSET(socket, &failed);
}

std::string where_text(const Ipv4Address& address) {
  return address_text(address) + ":" + std::to_string(address.port);
}

}  // namespace

TCPIP::TCPIP() {
  connections_.fill(no_socket);
  datagrams_.fill(no_socket);
  listeners_.fill(no_socket);
}

TCPIP::~TCPIP() {
  close_all();
}

int TCPIP::open_listener(const Ipv4Address& address) {
  const int index = first_free(listeners_);
  if (index < 0) return -1;
  const Socket socket = new_socket(SOCK_STREAM, IPPROTO_TCP);
  if (socket == no_socket) return -1;
  // No SO_REUSEADDR: on Windows it would let this socket take a port another program listens
  // on, and a port left waiting by an earlier run can be bound without it.
  const sockaddr_in where = socket_address(address);
  if (bind(handle(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      listen(handle(socket), listen_backlog) != 0) {
    note(__LINE__, "TCPIP::open_listener() : Unable to listen on " + where_text(address) + " - " +
                       last_error_text());
    close_socket(socket);
    return -1;
  }
  listeners_[size_t(index)] = socket;
  return index;
}

int TCPIP::open_datagram(const Ipv4Address& address, bool shared) {
  const int index = first_free(datagrams_);
  if (index < 0) return -1;
  const Socket socket = new_socket(SOCK_DGRAM, IPPROTO_UDP);
  if (socket == no_socket) return -1;
  set_option(handle(socket), SOL_SOCKET, SO_BROADCAST);
  if (shared) set_option(handle(socket), SOL_SOCKET, SO_REUSEADDR);
  ignore_unreachable_ports(handle(socket));
  const sockaddr_in where = socket_address(address);
  if (bind(handle(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    note(__LINE__, "TCPIP::open_datagram() : Unable to bind " + where_text(address) + " - " +
                       last_error_text());
    close_socket(socket);
    return -1;
  }
  datagrams_[size_t(index)] = socket;
  return index;
}

int TCPIP::connect_to(const Ipv4Address& address, int timeout_ms) {
  const int index = free_connection();
  if (index < 0) return -1;
  const Socket socket = new_socket(SOCK_STREAM, IPPROTO_TCP);
  if (socket == no_socket) return -1;
  const sockaddr_in where = socket_address(address);
  int result = ::connect(handle(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where);
  int error = result == 0 ? 0 : WSAGetLastError();
  if (result != 0 && error == WSAEWOULDBLOCK) {
    if (wait_for_room(handle(socket), std::max(0, timeout_ms))) {
      result = 0;
      error = 0;
    } else {
      // A refused connection shows as a failure whose reason the socket keeps; one that merely
      // took too long has none.
      int size = sizeof error;
      error = 0;
      getsockopt(handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
      if (error == 0) error = WSAETIMEDOUT;
    }
  }
  if (result != 0) {
    note(__LINE__, "TCPIP::connect_to() : Unable to connect to " + where_text(address) + " - " +
                       error_text(error));
    close_socket(socket);
    return -1;
  }
  set_option(handle(socket), IPPROTO_TCP, TCP_NODELAY);
  connections_[size_t(index)] = socket;
  return index;
}

void TCPIP::set_broadcast_addresses(const std::vector<Ipv4Address>& addresses) {
  broadcasts_.assign(addresses.begin(),
                     addresses.begin() + long(std::min(addresses.size(), size_t{broadcast_count})));
}

std::vector<Ipv4Address> TCPIP::interface_broadcast_addresses(uint16_t port) {
  std::vector<Ipv4Address> found;
  for (const std::array<uint8_t, 4>& bytes : adapter_broadcast_addresses()) {
    if (found.size() == size_t{broadcast_count}) break;
    found.push_back(Ipv4Address{bytes, port});
  }
  return found;
}

bool TCPIP::listener_address(int listener, Ipv4Address* address) const {
  return holds(listeners_, listener) && bound_address(listeners_[size_t(listener)], address);
}

bool TCPIP::datagram_address(int datagram, Ipv4Address* address) const {
  return holds(datagrams_, datagram) && bound_address(datagrams_[size_t(datagram)], address);
}

int TCPIP::send(int connection, const uint8_t* bytes, int length) {
  if (!holds(connections_, connection) || !bytes || length <= 0) return invalid;
  const SOCKET socket = handle(connections_[size_t(connection)]);
  int sent = 0;
  while (sent < length) {
    const int written =
        ::send(socket, reinterpret_cast<const char*>(bytes) + sent, length - sent, 0);
    if (written > 0) {
      sent += written;
      continue;
    }
    if (written < 0 && WSAGetLastError() == WSAEWOULDBLOCK &&
        wait_for_room(socket, send_stall_limit_ms))
      continue;
    close(connection);
    return lost;
  }
  return sent;
}

int TCPIP::receive(int connection, uint8_t* buffer, int length) {
  if (!holds(connections_, connection) || !buffer || length <= 0) return invalid;
  const int read =
      ::recv(handle(connections_[size_t(connection)]), reinterpret_cast<char*>(buffer), length, 0);
  if (read > 0) return read;
  if (read < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  close(connection);
  return lost;
}

void TCPIP::close(int connection) {
  if (!holds(connections_, connection)) return;
  close_socket(connections_[size_t(connection)]);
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

int TCPIP::MonitorServer() {
  for (const Socket listener : listeners_) {
    if (listener == no_socket) continue;
    const SOCKET socket = accept(handle(listener), nullptr, nullptr);
    if (socket == INVALID_SOCKET) continue;
    const int index = free_connection();
    if (index < 0) {
      closesocket(socket);
      note(__LINE__, "TCPIP::MonitorServer() : Unable to accept socket - No spare sockets");
      continue;
    }
    if (!make_private_and_non_blocking(socket)) {
      note(__LINE__, "TCPIP::MonitorServer() : ioctlsocket() : " + last_error_text());
      closesocket(socket);
      continue;
    }
    set_option(socket, IPPROTO_TCP, TCP_NODELAY);
    connections_[size_t(index)] = Socket(socket);
    return index;
  }
  return -1;
}

int TCPIP::send_datagram(int datagram, const uint8_t* bytes, int length, const Ipv4Address* to) {
  if (!holds(datagrams_, datagram) || !bytes || length <= 0) return 0;
  const SOCKET socket = handle(datagrams_[size_t(datagram)]);
  const auto send_to = [&](const Ipv4Address& address) {
    const sockaddr_in where = socket_address(address);
    const int sent = ::sendto(socket, reinterpret_cast<const char*>(bytes), length, 0,
                              reinterpret_cast<const sockaddr*>(&where), sizeof where);
    return sent > 0 ? sent : 0;
  };
  if (to) return send_to(*to);
  int total = 0;
  for (const Ipv4Address& address : broadcasts_) total += send_to(address);
  return total;
}

int TCPIP::receive_datagram(uint8_t* buffer, int length, Ipv4Address* from, int* datagram) {
  if (!buffer || length <= 0) return 0;
  for (size_t index = 0; index < datagrams_.size(); ++index) {
    if (datagrams_[index] == no_socket) continue;
    sockaddr_in sender{};
    int size = sizeof sender;
    int read = ::recvfrom(handle(datagrams_[index]), reinterpret_cast<char*>(buffer), length, 0,
                          reinterpret_cast<sockaddr*>(&sender), &size);
    // A datagram longer than the buffer arrives cut to the buffer, as on other systems, but
    // Winsock reports it as a failure.
    if (read < 0 && WSAGetLastError() == WSAEMSGSIZE) read = length;
    if (read <= 0) continue;
    if (from) *from = address_of(sender);
    if (datagram) *datagram = int(index);
    return read;
  }
  return 0;
}

bool TCPIP::host_resolves(const Ipv4Address& address) {
  if (!winsock_started()) return false;
  const sockaddr_in where = socket_address(address);
  char host[NI_MAXHOST];
  return getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof where, host, sizeof host,
                     nullptr, 0, NI_NAMEREQD) == 0;
}
