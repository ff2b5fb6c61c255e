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
                       std::string_view holder)
    : path_((folder.empty() ? std::filesystem::path(".") : folder) / lock_name) {
  // A lock taken on a file that its holder removed just before letting go locks nothing: then
  // the file is made anew and tried again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    fd_ = native_file::open_or_create(path_);
    if (fd_ < 0) return;
    if (!native_file::try_lock(fd_)) {
      state_ = State::in_use;
      // Where locks keep others from reading (Windows), the holder stays unknown.
      holder_ = read_holder(fd_);
      native_file::close(fd_);
      fd_ = -1;
      return;
    }
    if (native_file::is_file_at(fd_, path_)) break;
    native_file::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) return;
  state_ = State::held;
  const std::string line = std::string(holder) + "\n";
  if (native_file::set_length(fd_, 0) && native_file::seek(fd_, 0))
    native_file::write_all(fd_, line.data(), line.size());
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
#if defined(_WIN32)
  // An open file cannot be removed there; one that another run opened meanwhile stays.
  native_file::close(fd_);
  native_file::remove(path_);
#else
  // Removed while still locked, so that a run that opened it meanwhile finds it gone.
  native_file::remove(path_);
  native_file::close(fd_);
#endif
}

std::string lock_holder_name(std::string_view program) {
  return std::string(program) + ", process " + std::to_string(current_process_id());
}
