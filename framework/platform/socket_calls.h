#pragma once
// The system calls under the socket layer (tcpip.cpp), one back end for each system: POSIX
// sockets in posix/, Winsock in win32/, with the calls that read alike on both in
// socket_options.cpp. Every socket they make is IPv4, non-blocking and not inherited by child
// processes. A call that fails leaves its reason for last_error_text(); the
// few that log a note say so.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/platform/ipv4_address.h"
#include "framework/platform/tcpip.h"

namespace socket_calls {

using Socket = TCPIP::Socket;
constexpr Socket no_socket = -1;

// A new stream or datagram socket; no_socket after a log note.
Socket open_stream();
Socket open_datagram();
void close(Socket socket);

// Binds `socket` to `address` and listens there with room for `backlog` waiting peers.
bool listen_at(Socket socket, const Ipv4Address& address, int backlog);
bool bind_to(Socket socket, const Ipv4Address& address);
// The peer waiting on a listening socket, or no_socket when none waits.
Socket accept_waiting(Socket listener);
// Connects, waiting at most `timeout_ms` for the peer to take the connection.
bool connect_within(Socket socket, const Ipv4Address& address, int timeout_ms);

// Datagrams to the broadcast address may leave the socket.
void allow_broadcast(Socket socket);
// Other sockets may bind the same port.
void share_port(Socket socket);
// Small writes leave at once instead of waiting to be joined.
void send_without_delay(Socket socket);

// What one send or receive did: the bytes moved, or none, with whether that was only for want of
// room (send) or of data (receive) rather than a failure or, for a receive, the peer's close.
struct Transfer {
  int bytes = 0;
  bool would_block = false;
};
Transfer send_some(Socket socket, const uint8_t* bytes, int length);
Transfer receive_some(Socket socket, uint8_t* buffer, int length);
// Waits until `socket` can take data; false after `milliseconds` without room or on a failure.
bool wait_for_room(Socket socket, int milliseconds);

// The bytes of one datagram sent, or 0 when it could not be sent.
int send_to(Socket socket, const uint8_t* bytes, int length, const Ipv4Address& to);
// The bytes of a waiting datagram, cut to `length`, with its sender; 0 or less when none waits.
int receive_from(Socket socket, uint8_t* buffer, int length, Ipv4Address* sender);

// Where `socket` is bound.
bool bound_address(Socket socket, Ipv4Address* address);
// The broadcast address (network order) of each IPv4 interface of this machine that has one.
std::vector<std::array<uint8_t, 4>> interface_broadcasts();
// Whether the address resolves to a host name.
bool resolves_to_name(const Ipv4Address& address);

// The reason the last call failed, as the system words it.
std::string last_error_text();

}  // namespace socket_calls
