#pragma once
// The socket layer of the transport: tables of stream connections, datagram sockets and listening
// sockets, all in non-blocking mode, addressed by their index in the table. Only IPv4. The POSIX
// back end lives in posix/, the Winsock one in win32/.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/platform/ipv4_address.h"

class TCPIP {
 public:
  static constexpr int connection_count = 32;
  static constexpr int datagram_count = 20;
  static constexpr int listener_count = 20;
  static constexpr int broadcast_count = 20;

  // Results of send and receive.
  static constexpr int invalid = -1;
  static constexpr int lost = -2;

  // A socket of the system as the tables hold it: wide enough for a file descriptor and for a
  // Winsock handle, which is as wide as a pointer.
  using Socket = std::intptr_t;

  TCPIP();
  ~TCPIP();
  TCPIP(const TCPIP&) = delete;
  TCPIP& operator=(const TCPIP&) = delete;

  // Start-up: each gives the index of the new socket in its table, or -1 after a log note.
  // A stream socket that listens on `address` (port 0 takes any free port).
  int open_listener(const Ipv4Address& address);
  // A datagram socket bound to `address`. With `shared` other sockets may bind the same port, so
  // that every program on a machine hears the datagrams broadcast to it.
  int open_datagram(const Ipv4Address& address, bool shared);
  // A connection to a listening peer, waiting at most `timeout_ms` for it to be taken.
  int connect_to(const Ipv4Address& address, int timeout_ms);
  // The addresses that a datagram without an address goes to; at most broadcast_count are kept.
  void set_broadcast_addresses(const std::vector<Ipv4Address>& addresses);
  // The broadcast address of every IPv4 interface of this machine that has one.
  static std::vector<Ipv4Address> interface_broadcast_addresses(uint16_t port);
  // Where a listening or datagram socket is bound (its port once the system chose one).
  bool listener_address(int listener, Ipv4Address* address) const;
  bool datagram_address(int datagram, Ipv4Address* address) const;

  // Sends all `length` bytes: bytes sent; invalid for a bad connection, buffer or length; lost
  // when the connection failed or its peer stopped taking data for too long (it is closed).
  int send(int connection, const uint8_t* bytes, int length);
  // Bytes read; 0 when nothing waits; invalid for bad arguments; lost when the connection failed
  // or the peer closed it (it is closed).
  int receive(int connection, uint8_t* buffer, int length);
  void close(int connection);
  // Closes every connection, datagram and listening socket.
  void close_all();
  bool is_open(int connection) const;

  // The connection number of a newly accepted client, or -1.
  int MonitorServer();

  // Sends a datagram from datagram socket `datagram` to `to`, or with no address to every
  // broadcast address (each on its own port): the bytes sent, summed.
  int send_datagram(int datagram, const uint8_t* bytes, int length, const Ipv4Address* to);
  // Reads a datagram from the first datagram socket that has one: bytes read with the sender in
  // `from` and that socket's index in `datagram`; 0 when none waits.
  int receive_datagram(uint8_t* buffer, int length, Ipv4Address* from, int* datagram);

  // Whether the address resolves to a host name (a reverse look-up).
  static bool host_resolves(const Ipv4Address& address);

 private:
  int free_connection() const;

  std::array<Socket, connection_count> connections_;
  std::array<Socket, datagram_count> datagrams_;
  std::array<Socket, listener_count> listeners_;
  std::vector<Ipv4Address> broadcasts_;
};
