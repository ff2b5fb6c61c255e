/*
 * Runs either as a server with numbered player slots or as a client with one server connection,
 * over the same socket layer. Each poll handles at most one datagram and returns at most one whole
 * message; a server's poll also accepts at most one player. Outgoing messages are length-checked
 * and framed before they reach a socket. A connection counts as present while its number is not
 * negative, so losing one means setting it to -1. Both start routines close whatever ran before.
 */
#include "framework/network/transport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "network";

void note(int line, const char* text) {
  report_error(source_unit, line, text, severity_note);
}

Ipv4Address any_address(uint16_t port) {
  return Ipv4Address{{0, 0, 0, 0}, port};
}

}  // namespace

Transport::Transport(const TransportSettings& settings) : settings_(settings) {}

Transport::~Transport() {
  close();
}

bool Transport::start_server(const ServerDescription& description) {
  // Comes before the new state is set, so a server that is already running says goodbye with its
  // old description.
  close();
  server_ = true;
  description_ = description;
  Ipv4Address listen_at = settings_.listen_address;
  listen_at.port = settings_.port;
  listener_ = sockets_.open_listener(listen_at);
  // Requests for servers are broadcast, and only a socket bound to every address hears them.
  if (listener_ >= 0) datagram_ = sockets_.open_datagram(any_address(settings_.port), true);
  if (listener_ < 0 || datagram_ < 0) {
    // If either socket is missing, datagram_ is still negative here, so close sends no farewell
    // for a server that never started.
    close();
    return false;
  }
  use_broadcast_addresses();
  return true;
}

// The settings' broadcast addresses, or those of every network of this machine.
void Transport::use_broadcast_addresses() {
  sockets_.set_broadcast_addresses(settings_.broadcast_addresses.empty()
                                       ? TCPIP::interface_broadcast_addresses(settings_.port)
                                       : settings_.broadcast_addresses);
}

bool Transport::start_client() {
  close();
  // Answers come back to the port that asked; goodbyes are broadcast to the settings' port,
  // which every client on this machine shares.
  datagram_ = sockets_.open_datagram(any_address(0), false);
  // This socket is not kept in a member: read_datagram hears it through sockets_, and close_all
  // ends it. datagram_ stays the socket that asks.
  const int goodbyes =
      datagram_ >= 0 ? sockets_.open_datagram(any_address(settings_.port), true) : -1;
  if (goodbyes < 0) {
    close();
    return false;
  }
  use_broadcast_addresses();
  return true;
}

bool Transport::connect_to_server(const std::string& address, int timeout_ms) {
  Ipv4Address server;
  if (server_ || !parse_address(address, settings_.port, &server)) return false;
  sockets_.close(server_connection_);
  server_connection_ = sockets_.connect_to(server, timeout_ms);
  if (server_connection_ < 0) return false;
  // A new reader, so that half a message left from an earlier connection cannot be joined to bytes
  // from this one.
  server_reader_ = std::make_unique<FrameReader>();
  return true;
}

void Transport::ask_for_servers() {
  const std::vector<uint8_t> request = list_request();
  sockets_.send_datagram(datagram_, request.data(), int(request.size()), nullptr);
}

int Transport::send_framed(int connection, std::span<const uint8_t> message) {
  std::vector<uint8_t> framed;
  // Header and body go into one buffer and out in one send call.
  framed.reserve(frame_header_size + message.size());
  const auto header = frame_header(int32_t(message.size()));
  framed.insert(framed.end(), header.begin(), header.end());
  framed.insert(framed.end(), message.begin(), message.end());
  return sockets_.send(connection, framed.data(), int(framed.size())) > 0 ? 1 : 0;
}

// Length is checked before the pointer, so an empty message is reported as zero length even when
// its pointer is null. On a client the player number is ignored, since its only peer is the
// server.
int Transport::send_message(const uint8_t* message, int32_t length, int player) {
  if (length <= 0) {
    report_user_error(source_unit, __LINE__, "Send called with zero length");
    return 0;
  }
  if (length >= frame_limit) {
    note(__LINE__, "send() : Network message to big");
    return 0;
  }
  if (!message) return 0;
  const std::span<const uint8_t> bytes(message, size_t(length));
  if (!server_) {
    if (server_connection_ < 0) {
      note(__LINE__, "");
      return 0;
    }
    if (send_framed(server_connection_, bytes)) return 1;
    server_connection_ = -1;
    return 0;
  }
  if (player != every_player) {
    if (!has_player(player)) {
      note(__LINE__, "");
      return 0;
    }
    // A failed send costs the player the slot at once, and the player-left callback runs before
    // this returns.
    if (send_framed(players_[player].connection, bytes)) return 1;
    drop_player(player);
    return 0;
  }
  // Sending to all succeeds only if somebody was reached and nobody was lost. With three players
  // and one failed send, the other two have the message, yet the answer is 0.
  int sent = 0;
  bool lost = false;
  for (int each = 1; each <= player_slots; ++each) {
    if (!has_player(each)) continue;
    if (send_framed(players_[each].connection, bytes)) {
      ++sent;
    } else {
      drop_player(each);
      lost = true;
    }
  }
  if (sent == 0 && !lost) note(__LINE__, "");
  return sent > 0 && !lost ? 1 : 0;
}

int Transport::send(int player, std::span<const uint8_t> message) {
  // The cap keeps a huge size from wrapping in the 32-bit conversion. A capped length equals
  // frame_limit, which send_message refuses, so an oversized message is never sent cut short.
  const auto length = int32_t(std::min(message.size(), size_t{frame_limit}));
  return send_message(message.data(), length, player) ? int(message.size()) : 0;
}

int Transport::poll(NETWORK_MSG& message, int* source) {
  return server_ ? poll_server(message, source) : poll_client(message, source);
}

int Transport::poll_server(NETWORK_MSG& message, int* source) {
  accept_player();
  read_datagram();
  for (int step = 0; step < player_slots; ++step) {
    const int player = next_to_read_;
    // Moves on before reading, so a player who has just delivered a message comes last in the next
    // poll and a busy one cannot starve the rest. Slot 3 gives 3 % 16 + 1 = 4, and slot 16 gives
    // 1.
    next_to_read_ = player % player_slots + 1;
    if (!has_player(player)) continue;
    PlayerSlot& slot = players_[player];
    char peer[32];
    std::snprintf(peer, sizeof peer, "player %d", player);
    const ReadResult result = read_connection(slot.connection, *slot.reader, peer);
    if (result == ReadResult::lost) {
      // The round goes on after a lost player or a message that deliver rejects, so the others
      // still get their turn in this poll.
      drop_player(player);
    } else if (result == ReadResult::complete && deliver(*slot.reader, message)) {
      *source = player;
      return 1;
    }
  }
  return 0;
}

int Transport::poll_client(NETWORK_MSG& message, int* source) {
  // Read before the connection check, because a client looks for servers while it has no
  // connection yet.
  read_datagram();
  if (server_connection_ < 0) return 0;
  const ReadResult result = read_connection(server_connection_, *server_reader_, "the server");
  if (result == ReadResult::lost) {
    sockets_.close(server_connection_);
    server_connection_ = -1;
    return 0;
  }
  if (result != ReadResult::complete || !deliver(*server_reader_, message)) return 0;
  *source = 0;
  return 1;
}

Transport::ReadResult Transport::read_connection(int connection, FrameReader& reader,
                                                 const char* peer) {
  // Keeps reading until the socket has nothing more for now or one message is whole. A partial
  // message stays in the reader and is continued by the next poll.
  for (;;) {
    const std::span<uint8_t> room = reader.room();
    const int read = sockets_.receive(connection, room.data(), int(room.size()));
    if (read == 0) return ReadResult::more;
    if (read < 0) return ReadResult::lost;
    switch (reader.took(size_t(read))) {
      case FrameReader::Step::more: continue;
      case FrameReader::Step::complete: return ReadResult::complete;
      case FrameReader::Step::bad_length: {
        char text[160];
        std::snprintf(text, sizeof text,
                      "poll() : %s sent a message length of %ld; the connection is closed", peer,
                      long{reader.refused_length()});
        note(__LINE__, text);
        sockets_.close(connection);
        return ReadResult::lost;
      }
    }
  }
}

bool Transport::deliver(const FrameReader& reader, NETWORK_MSG& message) {
  return message.receive(reader.message()) != 0;
}

void Transport::accept_player() {
  int player = 1;
  while (player <= player_slots && has_player(player)) ++player;
  // With all 16 slots taken, no connection is accepted from the listener in this poll.
  if (player > player_slots) return;
  const int connection = sockets_.MonitorServer();
  if (connection < 0) return;
  PlayerSlot& slot = players_[player];
  slot.connection = connection;
  if (!slot.reader) slot.reader = std::make_unique<FrameReader>();
  // The slot's reader is reused, so bytes left from its previous player must be dropped before the
  // new one is read.
  slot.reader->restart();
  if (joined_) joined_(player);
}

void Transport::drop_player(int player) {
  if (player < 1 || player > player_slots) return;
  PlayerSlot& slot = players_[player];
  // An empty slot returns early, so the callback runs once per lost connection, and only after the
  // slot is free.
  if (slot.connection < 0) return;
  sockets_.close(slot.connection);
  slot.connection = -1;
  if (slot.reader) slot.reader->restart();
  if (left_) left_(player);
}

void Transport::read_datagram() {
  uint8_t datagram[list_datagram_room];
  Ipv4Address sender;
  int socket = -1;
  const int read = sockets_.receive_datagram(datagram, sizeof datagram, &sender, &socket);
  if (read <= 0) return;
  ServerDescription description;
  const ListDatagram kind =
      read_list_datagram(std::span<const uint8_t>(datagram, size_t(read)), &description);
  if (server_) {
    if (kind != ListDatagram::request) return;
    // The count is refreshed for each answer; at most 16 players fit easily in the byte.
    description_.players = uint8_t(player_count());
    const std::vector<uint8_t> answer = list_answer(description_);
    sockets_.send_datagram(socket, answer.data(), int(answer.size()), &sender);
    return;
  }
  // Requests match neither test, so a client ignores those that other clients broadcast.
  if (kind == ListDatagram::answer) servers_.add_answer(sender, description, host_check_);
  if (kind == ListDatagram::farewell) servers_.remove(sender);
}

// The farewell needs the open socket and the player count, so it goes out before the sockets close
// and the slots are cleared. The player-left callback does not run for players still connected. A
// second call finds server_ false and sends nothing.
void Transport::close() {
  if (server_ && datagram_ >= 0) {
    description_.players = uint8_t(player_count());
    const std::vector<uint8_t> farewell = list_farewell(description_);
    sockets_.send_datagram(datagram_, farewell.data(), int(farewell.size()), nullptr);
  }
  sockets_.close_all();
  for (PlayerSlot& slot : players_) slot.connection = -1;
  server_ = false;
  server_connection_ = -1;
  listener_ = -1;
  datagram_ = -1;
}

bool Transport::has_player(int player) const {
  return player >= 1 && player <= player_slots && players_[player].connection >= 0;
}

int Transport::player_count() const {
  int count = 0;
  for (int player = 1; player <= player_slots; ++player) count += has_player(player) ? 1 : 0;
  return count;
}

uint16_t Transport::listening_port() const {
  Ipv4Address address;
  // Asks the socket, not the settings, because a configured port of 0 is replaced by the system's
  // choice. The answer is 0 when the listener has no address to give.
  return sockets_.listener_address(listener_, &address) ? address.port : 0;
}
