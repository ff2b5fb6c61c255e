// The unpatched copy kept beside an executable.

#include "exepatcher/original_copy.h"

#include "exepatcher/executable_file.h"

namespace exepatcher {

std::filesystem::path original_copy_path(const std::filesystem::path& path) {
  std::filesystem::path copy = path;
  copy += ".original";
  return copy;
}

std::optional<std::filesystem::path> keep_original_copy(const Executable& exe) {
  const std::filesystem::path copy = original_copy_path(exe.path());
  std::error_code error;
  // A link that points nowhere is a name taken too: it is not ours to replace.
  if (std::filesystem::symlink_status(copy, error).type() != std::filesystem::file_type::not_found)
    return std::nullopt;
  write_file_atomically(copy, exe.bytes());
  return copy;
}

}  // namespace exepatcher
