#include "base/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Reads exactly `bytes.size()` bytes; a file that ends early is an input/output error.
bool read_all(int fd, std::span<uint8_t> bytes, int* error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int open_regular(const std::filesystem::path& path, struct stat* status, int* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
    return -1;
  }
  if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
    if (error) *error = S_ISDIR(status->st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool read_file_bytes(const std::filesystem::path& path, std::vector<uint8_t>* bytes, int* error) {
  struct stat status {};
  const int fd = open_regular(path, &status, error);
  if (fd < 0) return false;
  bytes->resize(static_cast<std::size_t>(status.st_size));
  const bool complete = read_all(fd, *bytes, error);
  ::close(fd);
  if (!complete) bytes->clear();
  return complete;
}

struct PrivateFileCopy::Mapping {
  void* address = nullptr;
  std::size_t length = 0;
  Mapping(void* a, std::size_t n) : address(a), length(n) {}
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() { ::munmap(address, length); }
};

bool PrivateFileCopy::open(const std::filesystem::path& path, int* error) {
  mapping_.reset();
  copy_.clear();
  bytes_ = {};
  struct stat status {};
  const int fd = open_regular(path, &status, error);
  if (fd < 0) return false;
  const auto length = static_cast<std::size_t>(status.st_size);
  void* address = length == 0 ? MAP_FAILED
                              : ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (address != MAP_FAILED) {
    ::close(fd);
    mapping_ = std::make_shared<Mapping>(address, length);
    bytes_ = {static_cast<uint8_t*>(address), length};
    return true;
  }
  copy_.resize(length);
  const bool complete = read_all(fd, copy_, error);
  ::close(fd);
  if (!complete) copy_.clear();
  bytes_ = copy_;
  return complete;
}
