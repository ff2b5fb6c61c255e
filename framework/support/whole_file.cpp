/*
 * Finds a file by name and appends its contents to the caller's vector.
 */
#include "framework/support/whole_file.h"

#include <string>

#include "base/file_bytes.h"
#include "base/path_resolver.h"

bool read_whole_file(const char* path, std::vector<uint8_t>* bytes) {
  if (path == nullptr || path[0] == '\0') return false;
  // Filled first, so that a failed read leaves the caller's bytes untouched.
  std::vector<uint8_t> read;
  const std::string found = find_existing_path(path).value_or(to_native_path(path));
  if (!read_file_bytes(found, &read)) return false;
  bytes->insert(bytes->end(), read.begin(), read.end());
  return true;
}
