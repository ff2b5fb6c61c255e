#pragma once
// The servers a client has heard of on the local network: at most nine, each once, by the
// address their answer came from (never by what the answer says of itself).

#include <functional>
#include <string>
#include <vector>

#include "framework/network/list_server_datagrams.h"
#include "framework/platform/ipv4_address.h"

struct FoundServer {
  std::string address;  // "%d.%d.%d.%d"
  ServerDescription description;
};

class ServerList {
 public:
  static constexpr size_t limit = 9;

  // Adds the server that answered from `sender`, unless it is listed already, the list is full,
  // or `resolves` says its address names no host. True when added.
  bool add_answer(const Ipv4Address& sender, const ServerDescription& description,
                  const std::function<bool(const Ipv4Address&)>& resolves);
  // Forgets the server at `sender`'s address. True when it was listed.
  bool remove(const Ipv4Address& sender);

  const std::vector<FoundServer>& servers() const { return servers_; }

 private:
  std::vector<FoundServer> servers_;
};
