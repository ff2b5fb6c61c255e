#include "dbtools/common/file_plan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void FilePlan::add(const uint8_t* data, size_t size) {
  if (size == 0) return;
  length_ += static_cast<int64_t>(size);
  if (!pieces_.empty()) {
    std::span<const uint8_t>& last = pieces_.back();
    if (last.data() + last.size() == data) {
      last = {last.data(), last.size() + size};
      return;
    }
  }
  pieces_.emplace_back(data, size);
}

void FilePlan::add_from_disk(int64_t length) {
  FILE* old = std::fopen(target_.string().c_str(), "rb");
  if (old == nullptr || length <= 0) {
    if (old != nullptr) std::fclose(old);
    return;
  }
  constexpr size_t piece = 65536;
  std::vector<uint8_t> bytes;
  auto left = static_cast<size_t>(length);
  while (left > 0) {
    const size_t asked = std::min(left, piece);
    const size_t had = bytes.size();
    bytes.resize(had + asked);
    const size_t got = std::fread(bytes.data() + had, 1, asked, old);
    bytes.resize(had + got);
    if (got < asked) break;
    left -= got;
  }
  std::fclose(old);
  kept_.push_back(std::move(bytes));
  add(kept_.back().data(), kept_.back().size());
}

bool FilePlan::matches_disk() const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(target_, error)) return false;
  const uintmax_t size = std::filesystem::file_size(target_, error);
  if (error || size != static_cast<uintmax_t>(length_)) return false;
  FILE* file = std::fopen(target_.string().c_str(), "rb");
  if (file == nullptr) return false;
  // One small block for every comparison: a fresh large one would cost more to touch than the
  // comparison itself.
  static thread_local std::vector<uint8_t> block(65536);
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
    if (!file.write(piece.data(), piece.size())) return false;
  }
  return true;
}
