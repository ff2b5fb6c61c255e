#include "base/folder_lock.h"

#include "base/native_file.h"

#if defined(_WIN32)
#include <process.h>
#define current_process_id _getpid
#else
#include <unistd.h>
#define current_process_id getpid
#endif

namespace {

// What the holder wrote, up to a line; a lock file that anybody may have written gives no more
// than a short line.
std::string read_holder(int fd) {
  char text[128];
  const std::ptrdiff_t got = native_file::read_some(fd, text, sizeof text);
  std::string holder;
  for (std::ptrdiff_t at = 0; at < got && text[at] != '\n'; ++at) {
    const char c = text[at];
    holder += (c >= ' ' && c != '\x7f') ? c : '?';
  }
  return holder;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, std::string_view lock_name,
                       std::string_view holder) {
  fd_ = native_file::open_or_create(folder / lock_name);
  if (fd_ < 0) return;
  if (!native_file::try_lock(fd_)) {
    state_ = State::in_use;
    // Where locks keep others from reading (Windows), the holder stays unknown.
    holder_ = read_holder(fd_);
    native_file::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::held;
  const std::string line = std::string(holder) + "\n";
  if (native_file::set_length(fd_, 0) && native_file::seek(fd_, 0))
    native_file::write_all(fd_, line.data(), line.size());
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) native_file::close(fd_);
}

std::string lock_holder_name(std::string_view program) {
  return std::string(program) + ", process " + std::to_string(current_process_id());
}
