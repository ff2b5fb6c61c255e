// Files through the C runtime's descriptors, always in binary mode, with what the runtime lacks
// (locks, replacing a file, syncing) from the Win32 calls on the descriptor's handle.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "base/native_file.h"

namespace native_file {
namespace {

// The runtime moves at most an int's worth of bytes per call.
constexpr std::size_t largest_transfer = 1u << 30;

void set_errno_from_last_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EACCES; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_NOT_SAME_DEVICE: errno = EXDEV; break;
    case ERROR_WRITE_PROTECT: errno = EROFS; break;
    default: errno = EIO; break;
  }
}

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool lock_whole(int fd, DWORD flags) {
  OVERLAPPED from_start{};
  return LockFileEx(handle_of(fd), LOCKFILE_EXCLUSIVE_LOCK | flags, 0, MAXDWORD, MAXDWORD,
                    &from_start) != 0;
}

// A path as the system gives it back, without the prefix of its long form where the short form
// names the same file: "\\?\C:\Games\Mg0102.exe" becomes "C:\Games\Mg0102.exe". A path too
// long for the short form keeps the prefix.
std::wstring without_long_prefix(const std::wstring& path) {
  const std::wstring prefix = L"\\\\?\\";
  const std::wstring network = prefix + L"UNC\\";
  std::wstring shorter = path;
  if (path.rfind(network, 0) == 0) {
    shorter = L"\\\\" + path.substr(network.size());
  } else if (path.rfind(prefix, 0) == 0 && path.size() >= prefix.size() + 3 &&
             path[prefix.size() + 1] == L':') {
    shorter = path.substr(prefix.size());
  }
  return shorter.size() < MAX_PATH ? shorter : path;
}

// The path of the file an open handle stands for; empty when the system cannot say.
std::wstring final_path_of(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(
        file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return without_long_prefix(path);
    }
    path.assign(length, L'\0');  // the length the whole path needs, with its end
  }
  return {};
}

}  // namespace

int create_new(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

int open_for_reading(const std::filesystem::path& path) {
  const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    // The runtime refuses a folder as access denied.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) errno = EISDIR;
    return -1;
  }
  return fd;
}

int open_for_update(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
}

int open_or_create(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

std::ptrdiff_t read_some(int fd, void* bytes, std::size_t size) {
  return _read(fd, bytes, static_cast<unsigned>(std::min(size, largest_transfer)));
}

std::ptrdiff_t write_some(int fd, const void* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(std::min(size, largest_transfer)));
}

bool seek(int fd, int64_t offset) {
  return _lseeki64(fd, offset, SEEK_SET) >= 0;
}

bool set_length(int fd, int64_t length) {
  const errno_t error = _chsize_s(fd, length);
  if (error != 0) errno = error;
  return error == 0;
}

int64_t length(int fd) {
  struct _stat64 status {};
  return _fstat64(fd, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

bool sync(int fd) {
  return _commit(fd) == 0;
}

void start_writeback(int) {}

bool close(int fd) {
  return _close(fd) == 0;
}

// Files are read into memory instead: a mapping would keep the file open against replacement.
void* map_private(int, std::size_t) {
  return nullptr;
}

void unmap(void*, std::size_t) {}

void lock(int fd) {
  lock_whole(fd, 0);
}

bool try_lock(int fd) {
  return lock_whole(fd, LOCKFILE_FAIL_IMMEDIATELY);
}

// Files take their owner and permissions from the folder they are made in.
void copy_owner_and_permissions(int, const std::filesystem::path&) {}

// A link there is a reparse point; the system follows the whole chain when the file is opened,
// and names the file it reached. A link whose end cannot be opened is left to the system, which
// then replaces the link itself.
bool follow_links(const std::filesystem::path& path, std::filesystem::path* reached) {
  *reached = path;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return true;
  const HANDLE file =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  const std::wstring final_path = final_path_of(file);
  CloseHandle(file);
  if (!final_path.empty()) *reached = std::filesystem::path(final_path);
  return true;
}

bool is_read_only(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

// The runtime opens files without FILE_SHARE_DELETE: while open, they stay where they are.
bool is_file_at(int, const std::filesystem::path&) {
  return true;
}

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  set_errno_from_last_error();
  return false;
}

bool remove(const std::filesystem::path& path) {
  return _wunlink(path.c_str()) == 0;
}

bool make_hard_link(const std::filesystem::path& existing, const std::filesystem::path& link) {
  if (CreateHardLinkW(link.c_str(), existing.c_str(), nullptr)) return true;
  set_errno_from_last_error();
  return false;
}

// The renames were written through (MOVEFILE_WRITE_THROUGH); a folder cannot be synced on its own.
void sync_folder(const std::filesystem::path&) {}

}  // namespace native_file
