// The socket layer's system calls on Winsock 2. Winsock is started once, on first use, and stays
// started until the process ends: the socket layer has static members that need it too, and a
// count of users would gain nothing.

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>
// clang-format on

#include "framework/platform/socket_calls.h"

#include <algorithm>

#include "framework/platform/socket_address.h"
#include "framework/platform/win32/adapter_broadcasts.h"
#include "framework/support/message_log.h"

namespace socket_calls {
namespace {

constexpr const char* source_unit = "tcpip";

void note(int line, const std::string& text) {
  report_error(source_unit, line, text.c_str(), severity_note);
}

// Starts Winsock on the first call; false, with a note, when it cannot be started.
bool winsock_started() {
  static const bool started = [] {
    WSADATA data{};
    const int result = WSAStartup(MAKEWORD(2, 2), &data);
    if (result != 0) note(__LINE__, "WSAStartup() : failed with error " + std::to_string(result));
    return result == 0;
  }();
  return started;
}

// The text of a Winsock error, as the system words it.
std::string error_text(int error) {
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, DWORD(error), 0, text, sizeof text, nullptr);
  std::string said(text, length);
  while (!said.empty() &&
         (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
    said.pop_back();
  return said.empty() ? "error " + std::to_string(error) : said;
}

// A socket that child processes do not inherit and that never blocks the program.
bool make_private_and_non_blocking(SOCKET socket) {
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  u_long non_blocking = 1;
  return ioctlsocket(socket, FIONBIO, &non_blocking) == 0;
}

Socket new_socket(int type, int protocol) {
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
  return Socket(socket);
}

// A datagram socket on Windows reports a port-unreachable answer to an earlier send as a failed
// receive. Another program's closed socket says nothing about ours, so the report is turned off.
void ignore_unreachable_ports(SOCKET socket) {
  BOOL report = FALSE;
  DWORD returned = 0;
  WSAIoctl(socket, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
           nullptr);
}

}  // namespace

Socket open_stream() {
  return new_socket(SOCK_STREAM, IPPROTO_TCP);
}

Socket open_datagram() {
  const Socket socket = new_socket(SOCK_DGRAM, IPPROTO_UDP);
  if (socket != no_socket) ignore_unreachable_ports(native(socket));
  return socket;
}

void close(Socket socket) {
  closesocket(native(socket));
}

bool listen_at(Socket socket, const Ipv4Address& address, int backlog) {
  // No SO_REUSEADDR: on Windows it would let this socket take a port another program listens
  // on, and a port left waiting by an earlier run can be bound without it.
  return bind_to(socket, address) && listen(native(socket), backlog) == 0;
}

bool bind_to(Socket socket, const Ipv4Address& address) {
  const sockaddr_in where = socket_address(address);
  return bind(native(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
}

Socket accept_waiting(Socket listener) {
  const SOCKET socket = accept(native(listener), nullptr, nullptr);
  if (socket == INVALID_SOCKET) return no_socket;
  if (!make_private_and_non_blocking(socket)) {
    note(__LINE__, "TCPIP::MonitorServer() : ioctlsocket() : " + last_error_text());
    closesocket(socket);
    return no_socket;
  }
  return Socket(socket);
}

bool connect_within(Socket socket, const Ipv4Address& address, int timeout_ms) {
  const sockaddr_in where = socket_address(address);
  if (::connect(native(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0)
    return true;
  if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
  if (wait_for_room(socket, std::max(0, timeout_ms))) return true;
  // A refused connection shows as a failure whose reason the socket keeps; one that merely took
  // too long has none.
  int error = 0;
  int size = sizeof error;
  getsockopt(native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
  WSASetLastError(error == 0 ? WSAETIMEDOUT : error);
  return false;
}

Transfer send_some(Socket socket, const uint8_t* bytes, int length) {
  const int written = ::send(native(socket), reinterpret_cast<const char*>(bytes), length, 0);
  if (written > 0) return {written, false};
  return {0, written < 0 && WSAGetLastError() == WSAEWOULDBLOCK};
}

Transfer receive_some(Socket socket, uint8_t* buffer, int length) {
  const int read = ::recv(native(socket), reinterpret_cast<char*>(buffer), length, 0);
  if (read > 0) return {read, false};
  return {0, read < 0 && WSAGetLastError() == WSAEWOULDBLOCK};
}

// A connection that fails shows in the exception set, not the write set.
bool wait_for_room(Socket socket, int milliseconds) {
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(native(socket), &writable);
  FD_SET(native(socket), &failed);
  timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
  const int ready = select(0, nullptr, &writable, &failed, &limit);
  return ready > 0 && FD_ISSET(native(socket), &writable) && !FD_ISSET(native(socket), &failed);
}

int send_to(Socket socket, const uint8_t* bytes, int length, const Ipv4Address& to) {
  const sockaddr_in where = socket_address(to);
  const int sent = ::sendto(native(socket), reinterpret_cast<const char*>(bytes), length, 0,
                            reinterpret_cast<const sockaddr*>(&where), sizeof where);
  return sent > 0 ? sent : 0;
}

int receive_from(Socket socket, uint8_t* buffer, int length, Ipv4Address* sender) {
  sockaddr_in from{};
  int size = sizeof from;
  int read = ::recvfrom(native(socket), reinterpret_cast<char*>(buffer), length, 0,
                        reinterpret_cast<sockaddr*>(&from), &size);
  // A datagram longer than the buffer arrives cut to the buffer, as on other systems, but
  // Winsock reports it as a failure.
  if (read < 0 && WSAGetLastError() == WSAEMSGSIZE) read = length;
  if (read > 0) *sender = address_of(from);
  return read;
}

std::vector<std::array<uint8_t, 4>> interface_broadcasts() {
  return adapter_broadcast_addresses();
}

bool resolves_to_name(const Ipv4Address& address) {
  if (!winsock_started()) return false;
  return has_host_name(address);
}

std::string last_error_text() {
  return error_text(WSAGetLastError());
}

}  // namespace socket_calls
