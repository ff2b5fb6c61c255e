/*
 * Reads lines from a C stream, either whole into a growing heap buffer or in pieces into the
 * caller's fixed one, and measures and closes files.
 */
#include "dbtools/common/text_file.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t first_line_buffer = 128;
constexpr int form_feed = 12;

}  // namespace

char* read_line(std::FILE* file) {
  std::size_t size = first_line_buffer;
  std::size_t length = 0;
  char* line = static_cast<char*>(std::malloc(size));
  for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file)) {
    // Page breaks of printed listings carry no text.
    if (c == form_feed) continue;
    // One byte stays free for the terminating zero.
    if (length + 1 == size) {
      // With 127 bytes stored in 128, the buffer grows to 256 before the next byte goes in.
      size *= 2;
      line = static_cast<char*>(std::realloc(line, size));
    }
    line[length++] = static_cast<char>(c);
  }
  line[length] = '\0';
  return line;
}

bool read_limited_line(char* buffer, int size, std::FILE* file) {
  if (size <= 0 || std::fgets(buffer, size, file) == nullptr) return false;
  buffer[std::strcspn(buffer, "\n")] = '\0';
  // Without a match strcspn gives the text's length, so the terminator is just rewritten.
  buffer[std::strcspn(buffer, "\r")] = '\0';
  return true;
}

long file_length(std::FILE* file) {
  long position = std::ftell(file);
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  long length = std::ftell(file);
  // Returns to the caller's place after the jump to the end.
  std::fseek(file, position, SEEK_SET);
  return length;
}

int close_file(std::FILE* file) {
  if (file == nullptr) return -1;
  std::fflush(file);
  return std::fclose(file);
}
