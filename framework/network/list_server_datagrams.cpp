/*
 * Builds and recognises the datagrams of the server search. An answer and a farewell share one
 * layout, a text without its terminating zero and then a 99-byte description, and differ only in
 * the text. Reading tries the request first, then each of these two, and passes a description on
 * only once it is complete.
 */
#include "framework/network/list_server_datagrams.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Within the description the name takes bytes 0 to 63, the players byte 64 and the limit byte 65;
// bytes 66 to 98 stay zero.
constexpr size_t name_offset = 0;
constexpr size_t players_offset = ServerDescription::name_room;
constexpr size_t limit_offset = players_offset + 1;

std::vector<uint8_t> text_and_description(const char* text, const ServerDescription& description) {
  const size_t text_size = std::strlen(text);
  std::vector<uint8_t> datagram(text_size + ServerDescription::wire_size, 0);
  std::memcpy(datagram.data(), text, text_size);
  uint8_t* record = datagram.data() + text_size;
  // A longer name is cut to 63 bytes, so the zero fill always leaves a terminator.
  const size_t name_size = std::min(description.name.size(), ServerDescription::name_room - 1);
  std::memcpy(record + name_offset, description.name.data(), name_size);
  record[players_offset] = description.players;
  record[limit_offset] = description.player_limit;
  return datagram;
}

// Both sides are compared as unsigned bytes, since char may be signed.
bool starts_with(std::span<const uint8_t> datagram, std::string_view text) {
  return datagram.size() >= text.size() &&
         std::equal(text.begin(), text.end(), datagram.begin(),
                    [](char a, uint8_t b) { return uint8_t(a) == b; });
}

// The description after `text`, when the datagram holds all of it.
bool take_description(std::span<const uint8_t> datagram, std::string_view text,
                      ServerDescription* description) {
  if (datagram.size() < text.size() + ServerDescription::wire_size) return false;
  const uint8_t* record = datagram.data() + text.size();
  // The name ends at its first zero, and never runs past its own field.
  const auto* name = reinterpret_cast<const char*>(record + name_offset);
  description->name.assign(name, strnlen(name, ServerDescription::name_room - 1));
  description->players = record[players_offset];
  description->player_limit = record[limit_offset];
  return true;
}

}  // namespace

std::vector<uint8_t> list_request() {
  const std::string_view text = list_request_text;
  std::vector<uint8_t> datagram(text.begin(), text.end());
  // The view leaves out the text's terminating zero, which is added here: 19 characters make 20
  // bytes.
  datagram.push_back(0);
  return datagram;
}

std::vector<uint8_t> list_answer(const ServerDescription& description) {
  return text_and_description(list_answer_text, description);
}

std::vector<uint8_t> list_farewell(const ServerDescription& description) {
  return text_and_description(list_farewell_text, description);
}

ListDatagram read_list_datagram(std::span<const uint8_t> datagram, ServerDescription* description) {
  // Without a zero the whole datagram is compared. A request must match exactly up to there,
  // whereas an answer runs straight on into the name and can only be matched by its start.
  const auto zero = std::find(datagram.begin(), datagram.end(), uint8_t{0});
  const std::string_view up_to_zero(reinterpret_cast<const char*>(datagram.data()),
                                    size_t(zero - datagram.begin()));
  if (up_to_zero == list_request_text) return ListDatagram::request;
  ServerDescription read;
  if (starts_with(datagram, list_answer_text) &&
      take_description(datagram, list_answer_text, &read)) {
    // The caller may pass null to learn just the kind.
    if (description) *description = read;
    return ListDatagram::answer;
  }
  if (starts_with(datagram, list_farewell_text) &&
      take_description(datagram, list_farewell_text, &read)) {
    if (description) *description = read;
    return ListDatagram::farewell;
  }
  return ListDatagram::other;
}
