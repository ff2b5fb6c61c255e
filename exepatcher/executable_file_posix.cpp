// Whether a file can be opened, asked of the system the POSIX way.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/atomic_file.h"
#include "exepatcher/executable_file.h"

namespace exepatcher {

namespace fs = std::filesystem;

std::optional<std::string> open_problem(const fs::path& path, FileAccess access) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "a folder, not a file";
  if (!fs::is_regular_file(path, ec)) return "no such file";
  // Refused as every program of the kit refuses to replace it.
  if (access == FileAccess::kReadWrite)
    if (std::optional<std::string> refused = refusal_to_replace(path)) return refused;
  const int fd = ::open(path.c_str(), access == FileAccess::kRead ? O_RDONLY : O_RDWR);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  return std::nullopt;
}

}  // namespace exepatcher
