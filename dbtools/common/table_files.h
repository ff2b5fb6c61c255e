#pragma once
// Where the files of a database lie, and how they are replaced when it is saved.
//
// The database comes from a case-insensitive file system and its index uses "\" between folder
// names, so names are matched without regard to case when the exact name does not exist. A table
// file name comes from index.dat, which anybody may have edited: a name that would lead outside
// the database folder is refused.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The database folder of `path`: the path cut at its first "index.dat" (matched without regard
// to case), so the index file itself may be given; the path unchanged otherwise. "\" becomes "/".
std::string database_folder_of(std::string_view path);

// `relative` (separated by "/" or "\") inside `folder`, each part matched without regard to case
// when the exact name does not exist. nullopt when `relative` is empty, absolute, holds a colon
// (a drive or a stream) or a ".." part, or names nothing but the folder.
std::optional<std::filesystem::path> file_in_folder(const std::filesystem::path& folder,
                                                    std::string_view relative);

// A file that replaces `target` as a whole. It is written to a temporary file beside the target;
// install() renames it over the target once every file of the save is complete. Until then, and
// whenever anything fails, the target stays as it was; the temporary file is removed when the
// object goes without having been installed.
class PendingFile {
 public:
  explicit PendingFile(std::filesystem::path target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // False when the temporary file could not be made or a write failed.
  bool ok() const { return !failed_; }
  // Whether the temporary file could be made at all.
  bool created() const { return created_; }
  const std::filesystem::path& target() const { return target_; }
  // Bytes written so far.
  int64_t length() const { return length_; }

  // Appends `size` bytes; false (and the file failed) when they did not all arrive.
  bool write(const void* data, size_t size);
  // Pushes everything to the disk and closes the temporary file; false when that failed.
  bool finish();
  // Renames the finished temporary file over the target; false when that failed.
  bool install();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  FILE* file_ = nullptr;
  int64_t length_ = 0;
  bool created_ = false;
  bool failed_ = false;
  bool finished_ = false;
};

// Gives an open table or index file a buffer of a megabyte; call before the first read or write.
void use_large_buffer(FILE* file);
