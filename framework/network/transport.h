#pragma once
// The transport between a server, which runs the screens, and up to 16 remote players: framed
// messages on stream connections, and the list-server datagrams with which clients find servers
// on the local network. Everything is polled from the program's one loop; nothing blocks except
// connecting to a server and a send to a player whose buffers are full.
//
// A server numbers its players by slot, 1 to 16; a client's one peer is the server.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "framework/network/frame_reader.h"
#include "framework/network/list_server_datagrams.h"
#include "framework/network/network_msg.h"
#include "framework/network/screen_transmission.h"
#include "framework/network/server_list.h"
#include "framework/network/transport_settings.h"
#include "framework/platform/tcpip.h"

class Transport : public ScreenTransport {
 public:
  static constexpr int player_slots = 16;
  static constexpr int every_player = 0;

  using PlayerCallback = std::function<void(int player)>;
  using HostCheck = std::function<bool(const Ipv4Address&)>;

  explicit Transport(const TransportSettings& settings);
  ~Transport() override;
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Start-up of a server: takes connections and answers requests for servers with
  // `description`. False after a log note when the port cannot be had.
  bool start_server(const ServerDescription& description);
  // Start-up of a client: ready to ask for servers and to hear their goodbyes.
  bool start_client();
  // Connects a client to the server at `address` (dotted) on the settings' port, waiting at most
  // `timeout_ms`. False when nobody takes the connection.
  bool connect_to_server(const std::string& address, int timeout_ms);
  // Broadcasts a request for servers; the answers fill servers() as poll reads them.
  void ask_for_servers();

  // Sends `length` bytes framed to `player` (a server's slot, or every_player), or on a client to
  // the server. 1 when sent; 0 for a length out of range, no connection, or a connection lost.
  int send_message(const uint8_t* message, int32_t length, int player);
  // ScreenTransport: the message's bytes when sent, else 0.
  int send(int player, std::span<const uint8_t> message) override;

  // Reads what has arrived: 1 with a whole message in `message` and its sender in `source` (a
  // slot on a server, 0 on a client), else 0. Also accepts players and answers or reads the
  // list-server datagrams.
  int poll(NETWORK_MSG& message, int* source);

  // Hangs up on a server's player: its connection is closed and the player-left callback runs.
  void drop_player(int player);

  // Ends the transport: a server says goodbye to every broadcast address first.
  void close();

  void set_player_joined(PlayerCallback callback) { joined_ = std::move(callback); }
  void set_player_left(PlayerCallback callback) { left_ = std::move(callback); }
  // How a client checks that an answer's address names a host; a reverse look-up by default.
  void set_host_check(HostCheck check) { host_check_ = std::move(check); }
  void set_description(const ServerDescription& description) { description_ = description; }

  bool is_server() const { return server_; }
  bool connected_to_server() const { return server_connection_ >= 0; }
  bool has_player(int player) const;
  int player_count() const;
  const ServerList& servers() const { return servers_; }
  // The port that connections are taken on (the one the system chose for port 0).
  uint16_t listening_port() const;

 private:
  void use_broadcast_addresses();
  struct PlayerSlot {
    int connection = -1;
    std::unique_ptr<FrameReader> reader;
  };

  // Sends one framed message on `connection`: 1, 0 for a lost connection.
  int send_framed(int connection, std::span<const uint8_t> message);
  void accept_player();
  void read_datagram();
  // Reads the connection until a message completes: complete, more, or lost (bad or closed).
  enum class ReadResult { more, complete, lost };
  ReadResult read_connection(int connection, FrameReader& reader, const char* peer);
  int poll_server(NETWORK_MSG& message, int* source);
  int poll_client(NETWORK_MSG& message, int* source);
  bool deliver(const FrameReader& reader, NETWORK_MSG& message);

  TransportSettings settings_;
  TCPIP sockets_;
  bool server_ = false;
  int server_connection_ = -1;
  std::unique_ptr<FrameReader> server_reader_;
  PlayerSlot players_[player_slots + 1];  // slot 0 unused: players count from 1
  int next_to_read_ = 1;
  int listener_ = -1;
  int datagram_ = -1;
  ServerDescription description_;
  ServerList servers_;
  PlayerCallback joined_;
  PlayerCallback left_;
  HostCheck host_check_ = &TCPIP::host_resolves;
};
