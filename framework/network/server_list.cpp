/*
 * Keeps the found servers in order of arrival, with the sender's address text as the key for both
 * adding and removing.
 */
#include "framework/network/server_list.h"

#include <algorithm>

bool ServerList::add_answer(const Ipv4Address& sender, const ServerDescription& description,
                            const std::function<bool(const Ipv4Address&)>& resolves) {
  const std::string address = address_text(sender);
  const bool listed = std::any_of(servers_.begin(), servers_.end(), [&](const FoundServer& server) {
    return server.address == address;
  });
  // A repeated answer leaves the first description unchanged. The host check comes last, so listed
  // or surplus senders cost no look-up.
  if (listed || servers_.size() >= limit) return false;
  if (resolves && !resolves(sender)) return false;
  servers_.push_back({address, description});
  return true;
}

bool ServerList::remove(const Ipv4Address& sender) {
  const std::string address = address_text(sender);
  const auto gone =
      std::remove_if(servers_.begin(), servers_.end(),
                     [&](const FoundServer& server) { return server.address == address; });
  // Must be read before the erase, which invalidates the iterator.
  const bool removed = gone != servers_.end();
  servers_.erase(gone, servers_.end());
  return removed;
}
