#include "framework/platform/win32/adapter_broadcasts.h"

// clang-format off
#include <winsock2.h>
#include <iphlpapi.h>
// clang-format on

#include <algorithm>
#include <cstring>

namespace {

using Address = std::array<uint8_t, 4>;

// The broadcast address of an interface address with its prefix; none for a prefix that leaves
// no host part to broadcast to (a point-to-point link or a single host).
bool broadcast_of(const sockaddr_in& unicast, unsigned prefix_length, Address* broadcast) {
  if (prefix_length == 0 || prefix_length >= 31) return false;
  const uint32_t host_part = 0xFFFFFFFFu >> prefix_length;
  const uint32_t network_order = htonl(ntohl(unicast.sin_addr.s_addr) | host_part);
  std::memcpy(broadcast->data(), &network_order, 4);
  return true;
}

// The adapters with their IPv4 addresses; empty when the system will not say.
std::vector<unsigned char> adapter_table() {
  constexpr ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                          GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
  ULONG size = 16 * 1024;
  std::vector<unsigned char> table;
  // The table can grow between the call that sizes it and the one that fills it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    table.assign(size, 0);
    const ULONG result = GetAdaptersAddresses(
        AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(table.data()), &size);
    if (result == NO_ERROR) return table;
    if (result != ERROR_BUFFER_OVERFLOW) break;
  }
  return {};
}

}  // namespace

std::vector<Address> adapter_broadcast_addresses() {
  std::vector<Address> found;
  const std::vector<unsigned char> table = adapter_table();
  if (table.empty()) return found;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(table.data()); adapter;
       adapter = adapter->Next) {
    if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK || adapter->OperStatus != IfOperStatusUp)
      continue;
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      const sockaddr* entry = unicast->Address.lpSockaddr;
      if (!entry || entry->sa_family != AF_INET) continue;
      Address address;
      if (broadcast_of(*reinterpret_cast<const sockaddr_in*>(entry), unicast->OnLinkPrefixLength,
                       &address) &&
          std::find(found.begin(), found.end(), address) == found.end())
        found.push_back(address);
    }
  }
  return found;
}
