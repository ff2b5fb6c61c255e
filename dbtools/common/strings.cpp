/*
 * Builds, joins, searches and compares NUL-terminated strings of single bytes. Substrings and
 * duplicates are made through copy_of, and string_append reuses the duplicate for a null text, so
 * a result always has a heap block and terminator of its own. Null is accepted only by the two
 * comparisons and as the first argument of string_append.
 */
#include "dbtools/common/strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/ascii_case.h"

namespace {

// Case folding of the ASCII letters only: bytes above 127 are Windows-1252 and stay as they are.
unsigned char lower_ascii(unsigned char c) {
  return static_cast<unsigned char>(ascii_lower(static_cast<char>(c)));
}
unsigned char upper_ascii(unsigned char c) {
  return static_cast<unsigned char>(ascii_upper(static_cast<char>(c)));
}

// A new string holding the `length` bytes at `bytes`.
char* copy_of(const char* bytes, std::size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, bytes, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

char* string_allocate(int32_t length) {
  // A negative length counts as 0, so the block always has room for the terminator.
  char* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(std::max(length, 0)) + 1));
  text[0] = '\0';
  return text;
}

char* string_substring(const char* text, int32_t start, int32_t length) {
  std::size_t size = std::strlen(text);
  std::size_t first = std::min(static_cast<std::size_t>(std::max(start, 0)), size);
  // Both ends are clamped: "Rovers" from 4 for 10 characters has size 6, first 4 and count 2,
  // giving "rs".
  std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), size - first);
  return copy_of(text + first, count);
}

char* string_duplicate(const char* text) {
  return copy_of(text, std::strlen(text));
}

char* string_append(char* text, const char* tail) {
  if (text == nullptr) return string_duplicate(tail);
  std::size_t head = std::strlen(text);
  std::size_t added = std::strlen(tail);
  // The tail must not lie inside `text`, because realloc may move the block before the tail is
  // copied.
  char* joined = static_cast<char*>(std::realloc(text, head + added + 1));
  std::memcpy(joined + head, tail, added + 1);
  return joined;
}

int32_t string_find_char(const char* text, char c) {
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int32_t string_find(const char* haystack, const char* needle) {
  // strstr reports an empty needle at index 0, so that case is answered first.
  if (needle[0] == '\0') return -1;
  const char* found = std::strstr(haystack, needle);
  return found == nullptr ? -1 : static_cast<int32_t>(found - haystack);
}

void string_lower(char* text) {
  for (; *text != '\0'; ++text)
    *text = static_cast<char>(lower_ascii(static_cast<unsigned char>(*text)));
}

bool string_equal(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

bool string_equal_ignoring_case(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    // Only b is folded, towards the case that a's character suggests; for ASCII letters this
    // is the same as folding both.
    unsigned char mine = static_cast<unsigned char>(*a);
    unsigned char theirs = static_cast<unsigned char>(*b);
    theirs = mine > 96 ? lower_ascii(theirs) : upper_ascii(theirs);
    if (mine != theirs) return false;
  }
  // The loop stops at the shorter text's end; both must have ended there, or one is merely a
  // prefix.
  return *a == '\0' && *b == '\0';
}
