#include "framework/support/whole_file.h"

#include <cstdio>
#include <memory>

#include "framework/support/windows_paths.h"

bool read_whole_file(const char* path, std::vector<uint8_t>* bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(open_file(path, "rb"), std::fclose);
  if (!file) return false;
  uint8_t block[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof(block), file.get())) > 0)
    bytes->insert(bytes->end(), block, block + got);
  return std::ferror(file.get()) == 0;
}
