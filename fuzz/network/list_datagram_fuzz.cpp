// The datagrams a client hears on the list-server port while it looks for servers: each read,
// an answer adding its server to the list, a farewell taking it off, as the transport does. The
// input is a run of datagrams, each as the last byte of its sender's address (192.168.1.x), a
// 16-bit little-endian length (cut to what is left and to what a read takes) and the bytes. An
// answer must read back the same from the datagram a server would send for it, and the list must
// never hold more than nine servers, nor one twice, nor a name longer than its field.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

#include "base/byte_io.h"
#include "framework/network/list_server_datagrams.h"
#include "framework/network/server_list.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void check_list(const ServerList& list) {
  check(list.servers().size() <= ServerList::limit);
  std::set<std::string> addresses;
  for (const FoundServer& server : list.servers()) {
    check(addresses.insert(server.address).second);
    check(server.description.name.size() < ServerDescription::name_room);
    check(server.description.name.find('\0') == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  ServerList list;
  while (input.size() >= 3) {
    const Ipv4Address sender{{192, 168, 1, input[0]}, list_server_port};
    const size_t length =
        std::min<size_t>({get_le_u16(&input[1]), input.size() - 3, size_t(list_datagram_room)});
    const std::span<const uint8_t> datagram = input.subspan(3, length);
    input = input.subspan(3 + length);

    ServerDescription description;
    switch (read_list_datagram(datagram, &description)) {
      case ListDatagram::answer: {
        ServerDescription again;
        check(read_list_datagram(list_answer(description), &again) == ListDatagram::answer);
        check(again == description);
        list.add_answer(sender, description, [](const Ipv4Address&) { return true; });
        break;
      }
      case ListDatagram::farewell: list.remove(sender); break;
      case ListDatagram::request:
      case ListDatagram::other: break;
    }
    check_list(list);
  }
  return 0;
}
