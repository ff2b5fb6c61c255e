#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t buffer_capacity = 256 * 1024;
constexpr int name_digits = 8;
// An unlocked temporary younger than this may belong to a writer that has made it but not yet
// locked it.
constexpr auto stale_age = std::chrono::minutes(1);

std::string& owner() {
  static std::string name = "kit";
  return name;
}

std::string random_digits() {
  // Files may be made on several threads at once.
  static std::mutex guard;
  static std::mt19937 numbers{std::random_device{}()};
  static constexpr char hex[] = "0123456789abcdef";
  std::string digits;
  uint32_t value = 0;
  {
    const std::lock_guard lock(guard);
    value = numbers();
  }
  for (int i = 0; i < name_digits; ++i, value >>= 4) digits += hex[value & 0xF];
  return digits;
}

bool is_own_temporary(std::string_view name) {
  const std::string prefix = "." + owner() + "-";
  constexpr std::string_view suffix = ".tmp";
  if (name.size() != prefix.size() + name_digits + suffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix || name.substr(name.size() - suffix.size()) != suffix)
    return false;
  for (char c : name.substr(prefix.size(), name_digits))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool is_old(const fs::path& path) {
  std::error_code error;
  const auto written = fs::last_write_time(path, error);
  return !error && fs::file_time_type::clock::now() - written > stale_age;
}

// Removes `path` when no writer holds its lock.
bool remove_if_abandoned(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && is_old(path);
  const bool removed = abandoned && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// Each folder is swept once per process, before the first temporary is made in it.
void sweep_once(const fs::path& folder) {
  static std::mutex guard;
  static std::set<std::string> swept;
  std::error_code error;
  const fs::path key = fs::weakly_canonical(folder.empty() ? "." : folder, error);
  const std::lock_guard lock(guard);
  if (!swept.insert((error ? folder : key).string()).second) return;
  remove_stale_temporaries(folder);
}

}  // namespace

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void set_temporary_owner(std::string_view program) {
  std::string name;
  for (char c : program) {
    const bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (kept && name.size() < 12) name += c;
  }
  owner() = name.empty() ? "kit" : name;
}

int remove_stale_temporaries(const fs::path& folder) {
  std::error_code error;
  int removed = 0;
  fs::directory_iterator entries(folder.empty() ? "." : folder, error);
  for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    if (is_own_temporary(entries->path().filename().string()) &&
        remove_if_abandoned(entries->path()))
      ++removed;
  }
  return removed;
}

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
  const fs::path folder = target_.parent_path();
  sweep_once(folder);
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temporary_ = folder / ("." + owner() + "-" + random_digits() + ".tmp");
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    fail(Step::create, errno);
    return;
  }
  created_ = true;
  ::flock(fd_, LOCK_EX);
  // The replacement keeps the permissions of the file it replaces.
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    ::fchmod(fd_, existing.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
  discard();
}

bool AtomicFile::write(const void* data, std::size_t size) {
  if (!ok() || fd_ < 0) return false;
  if (ends_in_hole_) {
    // Bytes after a hole are written where the hole ends.
    if (::lseek(fd_, static_cast<off_t>(length_), SEEK_SET) < 0) return fail(Step::write, errno);
    ends_in_hole_ = false;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (buffer_.size() + size > buffer_capacity && !flush()) return false;
  if (size >= buffer_capacity) {
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd_, bytes + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail(Step::write, n < 0 ? errno : EIO);
      done += static_cast<std::size_t>(n);
    }
  } else {
    if (buffer_.capacity() == 0) buffer_.reserve(buffer_capacity);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
  }
  length_ += static_cast<int64_t>(size);
  return true;
}

bool AtomicFile::write_sparse(const void* data, std::size_t size) {
  // The file system's block, or a multiple of it: holes smaller than a block are not kept.
  constexpr std::size_t block = 4096;
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (std::size_t done = 0; done < size;) {
    const std::size_t into_block = static_cast<std::size_t>(length_) % block;
    const std::size_t piece = std::min(size - done, block - into_block);
    static constexpr uint8_t zero_block[block] = {};
    const bool zeros = piece == block && std::memcmp(bytes + done, zero_block, block) == 0;
    if (!zeros) {
      if (!write(bytes + done, piece)) return false;
    } else {
      // What is buffered goes before the hole; the hole itself is only a move of the end.
      if (!ends_in_hole_ && !flush()) return false;
      length_ += static_cast<int64_t>(block);
      ends_in_hole_ = true;
    }
    done += piece;
  }
  return true;
}

bool AtomicFile::flush() {
  if (!ok() || fd_ < 0) return false;
  // A hole at the end exists once the file is as long as the bytes it stands for.
  if (ends_in_hole_ && ::ftruncate(fd_, static_cast<off_t>(length_)) != 0)
    return fail(Step::write, errno);
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(Step::write, n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool AtomicFile::start_writeback() {
  if (!flush()) return false;
#ifdef __linux__
  // Only a hint: whatever it cannot do, the sync of finish() does and reports.
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return true;
}

bool AtomicFile::finish() {
  if (!ok() || fd_ < 0 || finished_) return false;
  if (!flush()) return false;
  if (::fsync(fd_) != 0) return fail(Step::finish, errno);
  // The lock goes with the descriptor; the temporary is renamed at once, or removed.
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(Step::finish, errno);
  finished_ = true;
  return true;
}

bool AtomicFile::install(FolderSync folder_sync) {
  if (!ok() || !finished_ || installed_) return false;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(Step::install, errno);
  installed_ = true;
  temporary_.clear();
  if (folder_sync == FolderSync::now) sync_folder(target_.parent_path());
  return true;
}

bool AtomicFile::fail(Step step, int error_number) {
  if (failed_step_ == Step::none) {
    failed_step_ = step;
    error_number_ = error_number;
  }
  return false;
}

std::string AtomicFile::failure() const {
  const char* what = "";
  switch (failed_step_) {
    case Step::none: return "";
    case Step::create: what = "cannot create a temporary file beside it"; break;
    case Step::write: what = "cannot write the temporary file"; break;
    case Step::finish: what = "cannot push the temporary file to the disk"; break;
    case Step::install: what = "cannot replace the file"; break;
  }
  return std::string(what) + " (" + std::strerror(error_number_) + ")";
}

void AtomicFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool write_file_atomically(const fs::path& target, std::span<const uint8_t> bytes,
                           std::string* failure) {
  AtomicFile file(target);
  if (file.write(bytes) && file.commit()) return true;
  if (failure) *failure = file.failure();
  return false;
}

std::vector<bool> finish_side_by_side(const std::vector<AtomicFile*>& files) {
  std::vector<char> finished(files.size(), 0);
  std::vector<std::thread> syncs;
  for (size_t i = 1; i < files.size(); ++i)
    syncs.emplace_back([&files, &finished, i] { finished[i] = files[i]->finish(); });
  if (!files.empty()) finished[0] = files[0]->finish();
  for (std::thread& sync : syncs) sync.join();
  return std::vector<bool>(finished.begin(), finished.end());
}
