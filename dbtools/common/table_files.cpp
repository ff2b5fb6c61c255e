#include "dbtools/common/table_files.h"

#include <algorithm>
#include <random>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

// The parts of a relative name; "." parts and empty ones (doubled separators) are dropped.
std::vector<std::string> name_parts(std::string_view name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

// `part` in `folder`: the exact name when it exists, else the first name (in sorted order) that
// differs only in case, else `part` itself.
std::filesystem::path find_part(const std::filesystem::path& folder, const std::string& part) {
  std::error_code error;
  const std::filesystem::path exact = folder / part;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  std::optional<std::string> found;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
       !error && it != end; it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (same_ignoring_case(candidate, part) && (!found || candidate < *found)) found = candidate;
  }
  return found ? folder / *found : exact;
}

// A temporary name beside `target` that no file has yet (fopen's "x" mode makes sure).
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  static std::mt19937 numbers{std::random_device{}()};
  std::string name = "." + target.filename().string() + "." + std::to_string(numbers()) + ".tmp";
  return target.parent_path() / name;
}

// Pushes what the system holds of `file` to the disk, so a rename never installs a file whose
// contents a crash could still lose.
bool sync_to_disk(FILE* file) {
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

std::string database_folder_of(std::string_view path) {
  std::string folder(path);
  for (size_t at = 0; at + 9 <= folder.size(); ++at) {
    if (same_ignoring_case(std::string_view(folder).substr(at, 9), "index.dat")) {
      folder.resize(at);
      break;
    }
  }
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

std::optional<std::filesystem::path> file_in_folder(const std::filesystem::path& folder,
                                                    std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  if (relative.find(':') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string> parts = name_parts(relative);
  if (parts.empty()) return std::nullopt;
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return std::nullopt;
  std::filesystem::path path = folder;
  for (const std::string& part : parts) path = find_part(path, part);
  return path;
}

PendingFile::PendingFile(std::filesystem::path target) : target_(std::move(target)) {
  for (int attempt = 0; attempt < 8 && file_ == nullptr; ++attempt) {
    temporary_ = temporary_beside(target_);
    file_ = std::fopen(temporary_.string().c_str(), "wbx");
  }
  if (file_ != nullptr) use_large_buffer(file_);
  if (file_ == nullptr) {
    failed_ = true;
    temporary_.clear();
    return;
  }
  created_ = true;
  // The replacement keeps the permissions of the file it replaces.
  std::error_code error;
  const auto status = std::filesystem::status(target_, error);
  if (!error && std::filesystem::is_regular_file(status)) {
    std::filesystem::permissions(temporary_, status.permissions(), error);
  }
}

PendingFile::~PendingFile() {
  if (file_ != nullptr) std::fclose(file_);
  std::error_code ignored;
  if (!temporary_.empty()) std::filesystem::remove(temporary_, ignored);
}

bool PendingFile::write(const void* data, size_t size) {
  if (!ok() || finished_) return false;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
  if (!failed_) length_ += static_cast<int64_t>(size);
  return !failed_;
}

bool PendingFile::finish() {
  if (!ok() || finished_) return false;
  failed_ = std::fflush(file_) != 0 || std::ferror(file_) != 0 || !sync_to_disk(file_);
  failed_ = std::fclose(file_) != 0 || failed_;
  file_ = nullptr;
  finished_ = !failed_;
  return finished_;
}

bool PendingFile::install() {
  if (!finished_ || temporary_.empty()) return false;
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  if (error) return false;
  temporary_.clear();
  return true;
}

void use_large_buffer(FILE* file) {
  // Tables of tens of thousands of records move in few system calls instead of one per 4 KB.
  constexpr size_t large_file_buffer = 1 << 20;
  std::setvbuf(file, nullptr, _IOFBF, large_file_buffer);
}
