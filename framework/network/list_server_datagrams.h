#pragma once
// The datagrams with which clients find servers on the local network: a client broadcasts a
// request, each server answers it with its description, and a server that closes says goodbye
// with its description to every broadcast address. Each datagram is a text followed by data.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr uint16_t list_server_port = 6667;
// What a datagram read for the list server may hold at most.
constexpr int list_datagram_room = 2000;

constexpr const char* list_request_text = "MG3 LIST SERVER REQ";
constexpr const char* list_answer_text = "MG3 LIST SERVER ACK";
constexpr const char* list_farewell_text = "MG3 LIST SERVER BYE";

// What a server says of itself, 99 bytes on the wire: its name as a zero-padded text of up to
// 63 characters, the players it has and the most it takes, and zero bytes kept for later.
struct ServerDescription {
  static constexpr size_t wire_size = 99;
  static constexpr size_t name_room = 64;

  std::string name;
  uint8_t players = 0;
  uint8_t player_limit = 0;

  bool operator==(const ServerDescription&) const = default;
};

enum class ListDatagram { other, request, answer, farewell };

// Each datagram as it is sent.
std::vector<uint8_t> list_request();
std::vector<uint8_t> list_answer(const ServerDescription& description);
std::vector<uint8_t> list_farewell(const ServerDescription& description);

// What a received datagram is, and for an answer or a farewell the description it carries. A
// request is the text up to its first zero byte; an answer or a farewell starts with its text and
// must carry a whole description, else it is other.
ListDatagram read_list_datagram(std::span<const uint8_t> datagram, ServerDescription* description);
