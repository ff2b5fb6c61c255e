#pragma once
// Replaces a user's file safely: everything is written to a temporary file in the same folder,
// which takes the place of the old file only once it is complete. An interrupted or failed write
// leaves the old file as it was and no temporary file behind.

#include <cstdio>
#include <string>

class ReplacingFile {
 public:
  // Opens a temporary file beside `path` (matched without regard to case, as every file of the
  // framework is) for binary writing.
  explicit ReplacingFile(const std::string& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Null when the temporary file could not be made.
  FILE* file() const { return file_; }

  // Writes `size` bytes and pushes them to the file system; false when not all arrived.
  bool write(const void* data, size_t size);

  // Closes the temporary file and renames it over the target. False, with the old file left
  // alone and the temporary removed, when anything failed.
  bool commit();

 private:
  void discard();

  std::string target_;
  std::string temporary_;
  FILE* file_ = nullptr;
};
