// The patcher's file access: open checks, whole reads, private mappings, atomic write-back.

#include "exepatcher/executable_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "exepatcher/patch_set.h"

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

// Throws a PatchError naming `path` with the system's reason.
[[noreturn]] void fail_io(const fs::path& path, const std::string& what, int error) {
  throw PatchError(path.string() + ": " + what + ": " + std::strerror(error));
}

// Throws unless `path` is a regular file.
void require_regular_file(const fs::path& path, const char* what) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return;
  if (fs::is_directory(path, ec)) throw PatchError(path.string() + ": is a folder, not " + what);
  throw PatchError(path.string() + ": " + what + " not found");
}

// Writes all of `bytes` to the descriptor; false with errno set on failure.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads exactly `bytes.size()` bytes; false with errno set on failure or a short file.
bool read_all(int fd, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The permission bits the new file gets: those of the file it replaces, else rw-r--r--.
mode_t mode_for(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  return 0644;
}

}  // namespace

std::optional<std::string> open_problem(const fs::path& path, FileAccess access) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "a folder, not a file";
  if (!fs::is_regular_file(path, ec)) return "no such file";
  const int fd = ::open(path.c_str(), access == FileAccess::kRead ? O_RDONLY : O_RDWR);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  return std::nullopt;
}

std::vector<std::uint8_t> read_whole_file(const fs::path& path, const char* what) {
  require_regular_file(path, what);
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) fail_io(path, std::string("cannot open the ") + what, errno);
  std::error_code ec;
  std::vector<std::uint8_t> bytes(fs::file_size(path, ec));
  const bool complete = !ec && read_all(fd, bytes);
  const int error = ec ? ec.value() : errno;
  ::close(fd);
  if (!complete) fail_io(path, std::string("cannot read the ") + what, error);
  return bytes;
}

// A private mapping: reads come from the page cache without a copy, and only the pages that a
// patch touches are copied.
struct LoadedFile::Mapping {
  void* address = nullptr;
  std::size_t length = 0;
  Mapping(void* a, std::size_t n) : address(a), length(n) {}
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() { ::munmap(address, length); }
};

LoadedFile::LoadedFile() = default;
LoadedFile::LoadedFile(std::vector<std::uint8_t> bytes) : owned_(std::move(bytes)) {}
LoadedFile::LoadedFile(LoadedFile&&) noexcept = default;
LoadedFile& LoadedFile::operator=(LoadedFile&&) noexcept = default;
LoadedFile::~LoadedFile() = default;

std::span<std::uint8_t> LoadedFile::bytes() {
  if (mapping_) return {static_cast<std::uint8_t*>(mapping_->address), mapping_->length};
  return owned_;
}

std::span<const std::uint8_t> LoadedFile::bytes() const {
  if (mapping_) return {static_cast<const std::uint8_t*>(mapping_->address), mapping_->length};
  return owned_;
}

LoadedFile load_file(const fs::path& path, const char* what) {
  require_regular_file(path, what);
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) fail_io(path, std::string("cannot open the ") + what, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return LoadedFile(read_whole_file(path, what));
  }
  const auto length = static_cast<std::size_t>(st.st_size);
  void* address =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  const int error = errno;
  ::close(fd);
  if (address == MAP_FAILED) {
    if (error == ENODEV || error == EACCES) return LoadedFile(read_whole_file(path, what));
    fail_io(path, std::string("cannot read the ") + what, error);
  }
  LoadedFile loaded;
  loaded.mapping_ = std::make_unique<LoadedFile::Mapping>(address, length);
  return loaded;
}

void write_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail_io(path, "cannot create a temporary file beside it", errno);
  const bool written =
      write_all(fd, bytes) && ::fchmod(fd, mode_for(path)) == 0 && ::fsync(fd) == 0;
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temp.c_str());
    fail_io(path, "cannot write the temporary file", written ? errno : write_error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(temp.c_str());
    fail_io(path, "cannot replace the file", rename_error);
  }
}

}  // namespace exepatcher
