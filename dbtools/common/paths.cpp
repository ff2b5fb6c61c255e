#include "dbtools/common/paths.h"

#include <cstdio>
#include <cstring>

namespace {

// Room for the longest path that Linux opens in one piece (PATH_MAX), zero included.
char joined_path[joined_path_limit + 1];

bool ends_with_separator(const char* folder) {
  std::size_t length = std::strlen(folder);
  return length > 0 && (folder[length - 1] == '/' || folder[length - 1] == '\\');
}

}  // namespace

const char* join_path(const char* folder, const char* name) {
  // Without a folder the name stays relative, rather than becoming a file at the root.
  const char* separator = (folder[0] == '\0' || ends_with_separator(folder)) ? "" : "/";
  int length = std::snprintf(joined_path, sizeof(joined_path), "%s%s%s", folder, separator, name);
  if (length < 0 || static_cast<std::size_t>(length) > joined_path_limit) joined_path[0] = '\0';
  return joined_path;
}
