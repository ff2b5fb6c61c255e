#pragma once
// printf-style formatting of the short texts the patcher builds: picture names, offsets in
// messages.

#include <cstdio>
#include <string>

namespace exepatcher {

// The text `pattern` gives with `args`; at most 63 characters.
template <typename... Args>
std::string printf_text(const char* pattern, Args... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

}  // namespace exepatcher
