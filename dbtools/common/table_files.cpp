#include "dbtools/common/table_files.h"

#include <algorithm>

#include "base/ascii_case.h"

std::string database_folder_of(std::string_view path) {
  std::string folder(path);
  for (size_t at = 0; at + 9 <= folder.size(); ++at) {
    if (equal_ignoring_case(std::string_view(folder).substr(at, 9), "index.dat")) {
      folder.resize(at);
      break;
    }
  }
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

void use_large_buffer(FILE* file) {
  // Tables of tens of thousands of records move in few system calls instead of one per 4 KB.
  constexpr size_t large_file_buffer = 1 << 20;
  std::setvbuf(file, nullptr, _IOFBF, large_file_buffer);
}
