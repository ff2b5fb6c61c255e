#pragma once
// Reading a whole file into memory, for the small data files that are parsed from bytes.

#include <cstdint>
#include <vector>

// Appends the bytes of the file `path` (found without regard to case) to `bytes`. False when
// the file cannot be opened or a read fails.
bool read_whole_file(const char* path, std::vector<uint8_t>* bytes);
