#pragma once
// Reading the user's text files line by line, and the few file operations the database tools
// need around them.

#include <cstdio>

// The next line of `file` as a new string (freed with std::free), without its line feed and
// with form feeds dropped; a carriage return stays. The last line needs no line feed. An empty
// string with std::feof(file) true means the file had nothing more.
char* read_line(std::FILE* file);
// Reads the next line into `buffer` of `size` bytes (at most size - 1 characters; the rest of a
// longer line is left for the next call) and cuts it at its first line feed and at its first
// carriage return. False at the end of the file.
bool read_limited_line(char* buffer, int size, std::FILE* file);
// The length of `file` in bytes, or -1 when it cannot be told; the position is kept.
long file_length(std::FILE* file);
// Flushes and closes `file`: 0 on success, -1 for a null file, EOF when closing fails.
int close_file(std::FILE* file);
