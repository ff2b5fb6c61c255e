/*
 * Repeats read_some and write_some, which may move fewer bytes than asked, until the full count is
 * done.
 */
#include "base/native_file.h"

#include <cerrno>

namespace native_file {

bool read_all(int fd, void* bytes, std::size_t size) {
  auto* into = static_cast<unsigned char*>(bytes);
  for (std::size_t done = 0; done < size;) {
    const std::ptrdiff_t n = read_some(fd, into + done, size - done);
    if (n <= 0) {
      // Zero is no system error and sets no errno: asking 10 bytes of a 6-byte file moves 6, then
      // gets 0 and fails.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool write_all(int fd, const void* bytes, std::size_t size) {
  const auto* from = static_cast<const unsigned char*>(bytes);
  for (std::size_t done = 0; done < size;) {
    const std::ptrdiff_t n = write_some(fd, from + done, size - done);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace native_file
