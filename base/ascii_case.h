#pragma once
// Case folding for the names the game treats as case-insensitive: setting names, switches on the
// command line, file names. Only ASCII letters fold; the other bytes are Windows-1252 and are
// compared as they are, whatever locale the process runs in.

#include <string_view>

// The lower-case form of an ASCII letter; any other byte unchanged.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The upper-case form of an ASCII letter; any other byte unchanged.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// True when `a` and `b` differ at most in the case of ASCII letters.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}
