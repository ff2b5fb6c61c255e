/*
 * Writes new contents to a temporary file and gives it the target's name by a rename. The
 * constructor opens it, write may be called repeatedly, and commit ends the work. Without a
 * successful commit the destructor discards what was written.
 */
#include "framework/support/replacing_file.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "framework/support/windows_paths.h"

namespace {

// A name beside the target that no other file has.
std::string temporary_name_for(const std::string& target) {
  static std::mt19937 numbers{std::random_device{}()};
  const std::filesystem::path path(target);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : "";
  return folder + "." + path.filename().string() + "." + std::to_string(numbers()) + ".tmp";
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path) : target_(path_for_writing(path)) {
  // Mode "x" makes fopen fail on a name already taken, so each try draws a new number. After eight
  // failures file_ stays null, and write and commit return false.
  for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
    temporary_ = temporary_name_for(target_);
    file_ = std::fopen(temporary_.c_str(), "wbx");  // never takes over an existing file
  }
}

ReplacingFile::~ReplacingFile() {
  discard();
}

bool ReplacingFile::write(const void* data, size_t size) {
  if (!file_) return false;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) return false;
  return std::fflush(file_) == 0;
}

bool ReplacingFile::commit() {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  // fclose ends the stream even when it reports failure, so discard must not close it again.
  file_ = nullptr;
  if (closed && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  discard();
  return false;
}

void ReplacingFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}
