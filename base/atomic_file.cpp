#include "base/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "base/native_file.h"
#include "base/replace_journal.h"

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
  std::error_code error;
  if (fs::is_symlink(path, error)) return false;
  const int fd = native_file::open_for_reading(path);
  if (fd < 0) return false;
  const bool abandoned = native_file::try_lock(fd) && is_old(path);
#if defined(_WIN32)
  // An open file cannot be removed there; a writer that takes it now gets a new name.
  native_file::close(fd);
  return abandoned && native_file::remove(path);
#else
  const bool removed = abandoned && native_file::remove(path);
  native_file::close(fd);
  return removed;
#endif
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

// Why a target is refused before anything is written.
struct Refusal {
  AtomicFile::Step step;
  int error_number;
};

// What failed at `step`, with the system's reason `error_number`.
std::string failure_phrase(AtomicFile::Step step, int error_number) {
  using Step = AtomicFile::Step;
  const char* what = "";
  switch (step) {
    case Step::none: return "";
    case Step::follow_link: what = "cannot follow the link to the file"; break;
    case Step::check_target:
      return error_number == EISDIR ? "it is a folder" : "the file is read-only";
    case Step::create: what = "cannot create a temporary file beside it"; break;
    case Step::write: what = "cannot write the temporary file"; break;
    case Step::finish: what = "cannot push the temporary file to the disk"; break;
    case Step::install: what = "cannot replace the file"; break;
  }
  return std::string(what) + " (" + std::strerror(error_number) + ")";
}

// Follows the links of `target` into `replaced`, the file that would be replaced; why that file
// may not be, or nothing.
std::optional<Refusal> check_target(const fs::path& target, fs::path* replaced) {
  if (!native_file::follow_links(target, replaced))
    return Refusal{AtomicFile::Step::follow_link, errno};
  // No rename puts a file in the place of a folder; found only then, that would leave the
  // other files of a step that replaces several already replaced.
  std::error_code error;
  if (fs::is_directory(*replaced, error)) return Refusal{AtomicFile::Step::check_target, EISDIR};
  if (native_file::is_read_only(*replaced)) return Refusal{AtomicFile::Step::check_target, EACCES};
  return std::nullopt;
}

}  // namespace

void sync_folder(const fs::path& folder) {
  native_file::sync_folder(folder);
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
  // The finished files of a step that was cut short among its renames wait for the next open.
  std::set<fs::path> awaited;
  for (const fs::path& temporary : temporaries_in_journal(folder))
    awaited.insert(temporary.filename());
  fs::directory_iterator entries(folder.empty() ? "." : folder, error);
  for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    if (is_own_temporary(entries->path().filename().string()) &&
        awaited.count(entries->path().filename()) == 0 && remove_if_abandoned(entries->path()))
      ++removed;
  }
  return removed;
}

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)), replaced_(target_) {
  if (const std::optional<Refusal> refused = check_target(target_, &replaced_)) {
    fail(refused->step, refused->error_number);
    return;
  }
  const fs::path folder = replaced_.parent_path();
  sweep_once(folder);
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temporary_ = folder / ("." + owner() + "-" + random_digits() + ".tmp");
    fd_ = native_file::create_new(temporary_);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    fail(Step::create, errno);
    return;
  }
  created_ = true;
  native_file::lock(fd_);
  // From the start, so that the bytes of a private file are never open to others.
  native_file::copy_owner_and_permissions(fd_, replaced_);
}

AtomicFile::~AtomicFile() {
  discard();
}

bool AtomicFile::write(const void* data, std::size_t size) {
  if (!ok() || fd_ < 0) return false;
  if (ends_in_hole_) {
    // Bytes after a hole are written where the hole ends.
    if (!native_file::seek(fd_, length_)) return fail(Step::write, errno);
    ends_in_hole_ = false;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (buffer_.size() + size > buffer_capacity && !flush()) return false;
  if (size >= buffer_capacity) {
    if (!native_file::write_all(fd_, bytes, size)) return fail(Step::write, errno);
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
  if (ends_in_hole_ && !native_file::set_length(fd_, length_)) return fail(Step::write, errno);
  if (!native_file::write_all(fd_, buffer_.data(), buffer_.size())) return fail(Step::write, errno);
  buffer_.clear();
  return true;
}

bool AtomicFile::start_writeback() {
  if (!flush()) return false;
  // Only a hint: whatever it cannot do, the sync of finish() does and reports.
  native_file::start_writeback(fd_);
  return true;
}

bool AtomicFile::finish() {
  if (!ok() || fd_ < 0 || finished_) return false;
  if (!flush()) return false;
  // Again once every byte is written: a write by a process without the privilege clears the
  // set-user-id and set-group-id bits.
  native_file::copy_owner_and_permissions(fd_, replaced_);
  if (!native_file::sync(fd_)) return fail(Step::finish, errno);
  // The lock goes with the descriptor; the temporary is renamed at once, or removed.
  const bool closed = native_file::close(fd_);
  fd_ = -1;
  if (!closed) return fail(Step::finish, errno);
  finished_ = true;
  return true;
}

bool AtomicFile::install(FolderSync folder_sync) {
  if (!ok() || !finished_ || installed_) return false;
  if (!native_file::replace(temporary_, replaced_)) return fail(Step::install, errno);
  installed_ = true;
  temporary_.clear();
  if (folder_sync == FolderSync::now) sync_folder(folder());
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
  return failure_phrase(failed_step_, error_number_);
}

std::optional<std::string> refusal_to_replace(const fs::path& target) {
  fs::path replaced;
  const std::optional<Refusal> refused = check_target(target, &replaced);
  if (!refused) return std::nullopt;
  return failure_phrase(refused->step, refused->error_number);
}

void AtomicFile::discard() {
  if (fd_ >= 0) native_file::close(fd_);
  fd_ = -1;
  if (!temporary_.empty() && !(temporary_kept_ && finished_)) native_file::remove(temporary_);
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
