#pragma once
// Whole files in memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Reads the whole of `path` into `bytes` (replacing what they held). False when it cannot be
// opened or read; `error` (when given) receives the system's error number.
bool read_file_bytes(const std::filesystem::path& path, std::vector<uint8_t>* bytes,
                     int* error = nullptr);

// A file's bytes that the program may change without the file changing: a private copy-on-write
// mapping, so that a large file is read from the page cache without a copy and only the pages
// that change are copied; a plain copy where the file cannot be mapped.
class PrivateFileCopy {
 public:
  PrivateFileCopy() = default;
  // Bytes that come from no file (yet).
  explicit PrivateFileCopy(std::vector<uint8_t> bytes) : copy_(std::move(bytes)), bytes_(copy_) {}
  PrivateFileCopy(const PrivateFileCopy&) = delete;
  PrivateFileCopy& operator=(const PrivateFileCopy&) = delete;
  PrivateFileCopy(PrivateFileCopy&&) noexcept = default;
  PrivateFileCopy& operator=(PrivateFileCopy&&) noexcept = default;

  // False when the file cannot be opened or read; `error` receives the system's error number.
  bool open(const std::filesystem::path& path, int* error = nullptr);

  std::span<uint8_t> bytes() { return bytes_; }
  std::span<const uint8_t> bytes() const { return bytes_; }

 private:
  struct Mapping;
  std::shared_ptr<Mapping> mapping_;
  std::vector<uint8_t> copy_;
  std::span<uint8_t> bytes_;
};
