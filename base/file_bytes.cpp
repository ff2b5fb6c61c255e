/*
 * Loads whole files, either into a caller's vector or into a private copy that may be edited. Both
 * routes open the file, measure it, then read or map it, and the descriptor is closed before they
 * return. The error number is copied from errno right after the failing call, before close can
 * change it.
 */
#include "base/file_bytes.h"

#include <cerrno>

#include "base/native_file.h"

namespace {

int open_regular(const std::filesystem::path& path, int* error) {
  const int fd = native_file::open_for_reading(path);
  if (fd < 0 && error) *error = errno;
  return fd;
}

// Reads exactly `bytes.size()` bytes; a file that ends early is an input/output error.
bool read_all(int fd, std::span<uint8_t> bytes, int* error) {
  if (native_file::read_all(fd, bytes.data(), bytes.size())) return true;
  if (error) *error = errno;
  return false;
}

// The length of an open file, or false with the error.
bool length_of(int fd, std::size_t* length, int* error) {
  const int64_t bytes = native_file::length(fd);
  if (bytes < 0) {
    if (error) *error = errno;
    return false;
  }
  *length = static_cast<std::size_t>(bytes);
  return true;
}

}  // namespace

bool read_file_bytes(const std::filesystem::path& path, std::vector<uint8_t>* bytes, int* error) {
  const int fd = open_regular(path, error);
  // A failed open leaves the old contents of `bytes` in place; a later failure clears them.
  if (fd < 0) return false;
  std::size_t length = 0;
  bool complete = length_of(fd, &length, error);
  if (complete) {
    bytes->resize(length);
    complete = read_all(fd, *bytes, error);
  }
  native_file::close(fd);
  if (!complete) bytes->clear();
  return complete;
}

// Owns one mapped range. Copying is deleted because two owners would unmap the same range twice.
struct PrivateFileCopy::Mapping {
  void* address = nullptr;
  std::size_t length = 0;
  Mapping(void* a, std::size_t n) : address(a), length(n) {}
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() { native_file::unmap(address, length); }
};

bool PrivateFileCopy::open(const std::filesystem::path& path, int* error) {
  // Dropped together, since `bytes_` may point into either; a failed open then leaves an empty
  // view.
  mapping_.reset();
  copy_.clear();
  bytes_ = {};
  const int fd = open_regular(path, error);
  if (fd < 0) return false;
  std::size_t length = 0;
  if (!length_of(fd, &length, error)) {
    native_file::close(fd);
    return false;
  }
  // Null also for an empty file, which then takes the reading route below with nothing to read.
  if (void* address = native_file::map_private(fd, length)) {
    native_file::close(fd);
    mapping_ = std::make_shared<Mapping>(address, length);
    bytes_ = {static_cast<uint8_t*>(address), length};
    return true;
  }
  copy_.resize(length);
  const bool complete = read_all(fd, copy_, error);
  native_file::close(fd);
  if (!complete) copy_.clear();
  // Set only after the resize, which may move the vector's storage.
  bytes_ = copy_;
  return complete;
}
