#pragma once
// FilePlan: the new content of one file of a save, as pieces of memory in file order, gathered
// before anything is written. Pieces that follow each other in memory (records read from a
// table file and still in their order) join into one, so that they go out in one write and
// without a copy. A file whose plan equals what it holds on disk need not be written at all.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "base/atomic_file.h"

class FilePlan {
 public:
  explicit FilePlan(std::filesystem::path target) : target_(std::move(target)) {}

  const std::filesystem::path& target() const { return target_; }
  // Bytes planned so far.
  int64_t length() const { return length_; }

  // Appends `size` bytes at `data`, which must stay as they are until the plan is written.
  void add(const uint8_t* data, size_t size);
  // Appends the `length` bytes of the file on disk from `offset`, read now, in pieces, so that a
  // length from an index never decides alone how much memory is taken. False when the file does
  // not hold them all; what it held is appended all the same.
  bool add_from_disk(int64_t offset, int64_t length);

  // Whether the file on disk is a regular file holding exactly the planned bytes.
  bool matches_disk() const;
  // Writes the planned bytes to `file`; false when they did not all arrive.
  bool write_to(AtomicFile& file) const;

 private:
  bool matches_by_reading() const;

  std::filesystem::path target_;
  std::vector<std::span<const uint8_t>> pieces_;
  std::vector<std::vector<uint8_t>> kept_;  // bytes read from disk, which pieces point into
  int64_t length_ = 0;
};
