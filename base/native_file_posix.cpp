/*
 * Carries out the descriptor calls on POSIX systems, mostly as one system call each, with the
 * result turned into a bool, a length or -1 and the reason left in errno. No state is kept between
 * calls: the descriptor or the path carries everything. Every open sets O_CLOEXEC, so a program
 * started by this process does not inherit the files. Work that depends on links goes through
 * lstat and readlink, while the other checks use stat, which sees what a link points to.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "base/native_file.h"

namespace native_file {
namespace {

// As many links as the system itself follows in one path before it gives up.
constexpr int most_links_followed = 40;

// What the link at `path` holds; false with errno set when it cannot be read.
bool read_link(const std::filesystem::path& path, std::filesystem::path* held) {
  // readlink adds no terminating zero and cuts a longer text silently. The spare byte makes that
  // visible: a result that fills the whole buffer may have been cut, so it is refused as too long.
  char text[PATH_MAX + 1];
  const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
  if (length < 0) return false;
  if (static_cast<size_t>(length) >= sizeof text) {
    errno = ENAMETOOLONG;
    return false;
  }
  *held = std::filesystem::path(std::string(text, static_cast<size_t>(length)));
  return true;
}

}  // namespace

int create_new(const std::filesystem::path& path) {
  // O_EXCL makes the check and the creation one step, so two processes cannot both create the
  // file. The mode 0666 is narrowed by the process's umask.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int open_for_reading(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // The status starts zeroed, so when fstat itself fails this gives EINVAL and not EISDIR. The
    // code is chosen before the close and set after it, because close may change errno.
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
    // A signal that arrives before any byte has moved gives EINTR, and the call is made again.
    // Anything else goes back at once, so the count may be smaller than `size`.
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
  // Growing a file this way fills the new part with zeros. The descriptor's position does not
  // move, so a write after shortening needs a seek first.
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
  // mmap refuses a length of zero, so an empty file gives null here just as a failed mapping does.
  if (length == 0) return nullptr;
  void* address =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  // mmap reports failure as MAP_FAILED, which is not a null pointer; callers test for null.
  return address == MAP_FAILED ? nullptr : address;
}

void unmap(void* address, std::size_t length) {
  ::munmap(address, length);
}

void lock(int fd) {
  ::flock(fd, LOCK_EX);
}

bool try_lock(int fd) {
  // A flock lock belongs to the open file, not to the process: a second open of the same path in
  // this process is refused too.
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool is_file_at(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  // Device and inode together identify a file. When the path was removed, stat fails and the
  // answer is false; when another file was renamed over it, the inodes differ.
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

void copy_owner_and_permissions(int fd, const std::filesystem::path& model) {
  struct stat existing {};
  if (::stat(model.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return;
  struct stat made {};
  const bool same_owner =
      ::fstat(fd, &made) == 0 && made.st_uid == existing.st_uid && made.st_gid == existing.st_gid;
  // Only the superuser may give a file to another user; anyone may give it one of their groups.
  if (!same_owner && ::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
    // Neither is permitted: the file stays the writer's, as a new file would be.
  }
  // After the owner: a change of owner clears the set-user-id and set-group-id bits.
  ::fchmod(fd, existing.st_mode & 07777);
}

bool follow_links(const std::filesystem::path& path, std::filesystem::path* reached) {
  std::filesystem::path current = path;
  // One pass more than the limit: after 40 links, the 41st pass still looks at what the last one
  // led to.
  for (int followed = 0; followed <= most_links_followed; ++followed) {
    struct stat status {};
    // Whatever is not a link (nothing at all, too) is where the chain ends.
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      *reached = current;
      return true;
    }
    std::filesystem::path held;
    if (!read_link(current, &held)) return false;
    // A link "/a/b" that holds "c/d" leads to "/a/c/d". An absolute target replaces the path
    // altogether.
    current = held.is_absolute() ? held : current.parent_path() / held;
  }
  errno = ELOOP;
  return false;
}

bool is_read_only(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (::geteuid() == 0) return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // AT_EACCESS asks with the effective ids, the ones that open uses. Only EACCES counts, so
  // another failure, such as a read-only file system, does not make the file read-only here.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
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
  // The parent path of a bare file name is empty, and it stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace native_file
