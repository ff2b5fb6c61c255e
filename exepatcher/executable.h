#pragma once
// An executable held in memory while it is patched. Nothing reaches the file on disk until
// save(), which writes a temporary file in the executable's folder and renames it over the
// original, so an interrupted run leaves either the old file or the new one. Every access checks
// its location against the file's size first.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "exepatcher/executable_file.h"

namespace exepatcher {

class Executable {
 public:
  // Reads the file; a missing or unreadable file is a PatchError naming it.
  static Executable load(const std::filesystem::path& path);
  // An executable not backed by a file yet (tests, make-set); save() needs a path.
  Executable(std::filesystem::path path, std::vector<std::uint8_t> bytes);
  Executable(const Executable& other);
  Executable& operator=(const Executable& other);
  Executable(Executable&&) noexcept = default;
  Executable& operator=(Executable&&) noexcept = default;
  ~Executable() = default;

  // Writes the bytes back to path() through a temporary file and a rename.
  void save() const;
  // Writes the bytes to `path` through a temporary file beside it and a rename.
  void save_as(const std::filesystem::path& path) const;

  const std::filesystem::path& path() const { return path_; }
  // The file name used in error texts.
  std::string name() const { return path_.string(); }
  std::span<std::uint8_t> bytes() { return file_.bytes(); }
  std::span<const std::uint8_t> bytes() const { return file_.bytes(); }
  std::size_t size() const { return file_.bytes().size(); }

  // Throws a PatchError naming the file unless [offset, offset + length) lies inside it.
  void check_range(std::int64_t offset, std::size_t length) const;
  std::uint8_t read_u8(std::int64_t offset) const;
  std::uint16_t read_u16(std::int64_t offset) const;
  std::uint32_t read_u32(std::int64_t offset) const;
  void write_u8(std::int64_t offset, std::uint8_t value);
  void write_u16(std::int64_t offset, std::uint16_t value);
  void write_u32(std::int64_t offset, std::uint32_t value);
  void write_bytes(std::int64_t offset, std::span<const std::uint8_t> data);
  // Writes the text and its terminating NUL.
  void write_string(std::int64_t offset, const std::string& text);

 private:
  Executable(std::filesystem::path path, LoadedFile file);

  std::filesystem::path path_;
  LoadedFile file_;
};

}  // namespace exepatcher
