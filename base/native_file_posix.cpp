#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/native_file.h"

namespace native_file {

int create_new(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int open_for_reading(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int open_for_update(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

int open_or_create(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

std::ptrdiff_t read_some(int fd, void* bytes, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::ptrdiff_t write_some(int fd, const void* bytes, std::size_t size) {
  for (;;) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool seek(int fd, int64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool set_length(int fd, int64_t length) {
  return ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

int64_t length(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

bool sync(int fd) {
  return ::fsync(fd) == 0;
}

void start_writeback(int fd) {
#ifdef __linux__
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

bool close(int fd) {
  return ::close(fd) == 0;
}

void* map_private(int fd, std::size_t length) {
  if (length == 0) return nullptr;
  void* address =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  return address == MAP_FAILED ? nullptr : address;
}

void unmap(void* address, std::size_t length) {
  ::munmap(address, length);
}

void lock(int fd) {
  ::flock(fd, LOCK_EX);
}

bool try_lock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool is_file_at(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

void copy_permissions(int fd, const std::filesystem::path& model) {
  struct stat existing {};
  if (::stat(model.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    ::fchmod(fd, existing.st_mode & 07777);
}

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0;
}

bool make_hard_link(const std::filesystem::path& existing, const std::filesystem::path& link) {
  return ::link(existing.c_str(), link.c_str()) == 0;
}

void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace native_file
