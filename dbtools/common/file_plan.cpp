/*
 * Collects the future content of one file as a list of spans over memory, compares it with what
 * the file at target_ holds now, and writes it out. Pieces are kept in the order they are added,
 * and that order is the file's byte order. The memory given to add is not copied, so it must stay
 * in place and unchanged until the last comparison or write. Bytes taken over from the old file
 * are held in kept_.
 */
#include "dbtools/common/file_plan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void FilePlan::add(const uint8_t* data, size_t size) {
  if (size == 0) return;
  length_ += static_cast<int64_t>(size);
  if (!pieces_.empty()) {
    std::span<const uint8_t>& last = pieces_.back();
    // Adjacent memory extends the last span: two 100-byte records lying back to back become one
    // piece of 200 bytes.
    if (last.data() + last.size() == data) {
      last = {last.data(), last.size() + size};
      return;
    }
  }
  pieces_.emplace_back(data, size);
}

bool FilePlan::add_from_disk(int64_t offset, int64_t length) {
  if (length <= 0) return true;
  FILE* old = std::fopen(target_.string().c_str(), "rb");
  if (old == nullptr) return false;
  // Offsets come from the index's 32-bit fields, so a long holds them on every system.
  bool complete = offset >= 0 && offset <= std::numeric_limits<long>::max() &&
                  std::fseek(old, static_cast<long>(offset), SEEK_SET) == 0;
  constexpr size_t piece = 65536;
  std::vector<uint8_t> bytes;
  auto left = static_cast<uint64_t>(length);
  // For 150000 bytes the reads ask for 65536, 65536 and 18928; the first short one ends the loop.
  while (complete && left > 0) {
    const auto asked = static_cast<size_t>(std::min<uint64_t>(left, piece));
    const size_t had = bytes.size();
    bytes.resize(had + asked);
    const size_t got = std::fread(bytes.data() + had, 1, asked, old);
    bytes.resize(had + got);
    complete = got == asked;
    left -= got;
  }
  std::fclose(old);
  // Moved before its address is taken, since the span must point into the buffer that kept_ owns.
  // After a short read, the bytes that were read still join the plan, though false is returned.
  kept_.push_back(std::move(bytes));
  add(kept_.back().data(), kept_.back().size());
  return complete;
}

bool FilePlan::matches_disk() const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(target_, error)) return false;
  const uintmax_t size = std::filesystem::file_size(target_, error);
  // Equal sizes keep the comparison below from running past the end of the mapping.
  if (error || size != static_cast<uintmax_t>(length_)) return false;
  // An empty file cannot be mapped: mmap refuses a length of 0.
  if (length_ == 0) return true;
#if defined(_WIN32)
  return matches_by_reading();
#else
  const int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Compared where the file lies in the page cache, without copying it.
  void* mapping = mmap(nullptr, static_cast<size_t>(length_), PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (mapping == MAP_FAILED) return false;
  const auto* disk = static_cast<const uint8_t*>(mapping);
  bool same = true;
  for (const std::span<const uint8_t>& piece : pieces_) {
    same = std::memcmp(disk, piece.data(), piece.size()) == 0;
    if (!same) break;
    disk += piece.size();
  }
  munmap(mapping, static_cast<size_t>(length_));
  return same;
#endif
}

// The comparison where the file cannot be mapped: read in small blocks.
bool FilePlan::matches_by_reading() const {
  FILE* file = std::fopen(target_.string().c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> block(65536);
  bool same = true;
  for (const std::span<const uint8_t>& piece : pieces_) {
    for (size_t done = 0; same && done < piece.size();) {
      const size_t asked = std::min(block.size(), piece.size() - done);
      same = std::fread(block.data(), 1, asked, file) == asked &&
             std::memcmp(block.data(), piece.data() + done, asked) == 0;
      done += asked;
    }
    if (!same) break;
  }
  std::fclose(file);
  return same;
}

bool FilePlan::write_to(AtomicFile& file) const {
  for (const std::span<const uint8_t>& piece : pieces_) {
    // A failure leaves the earlier pieces already written to `file`.
    if (!file.write(piece.data(), piece.size())) return false;
  }
  return true;
}
