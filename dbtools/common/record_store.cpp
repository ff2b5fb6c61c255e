#include "dbtools/common/record_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The size of a huge page, and the boundary on which memory must start to be given as one.
constexpr size_t huge_page_size = 2 << 20;

// Made records come in blocks that double from the first size to a huge page, so that a run
// that makes few records takes little memory, and one that makes many gets huge pages.
constexpr size_t first_made_block_size = 128 << 10;

#if !defined(_WIN32)
size_t page_size() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}
#endif

}  // namespace

RecordStore::~RecordStore() {
  for (const Region& region : regions_) {
#if !defined(_WIN32)
    if (region.mapping != nullptr) {
      munmap(region.mapping, region.mapping_length);
      continue;
    }
#endif
    std::free(reinterpret_cast<void*>(region.begin));
  }
}

void RecordStore::remember(const Region& region) {
  const auto place = std::upper_bound(
      regions_.begin(), regions_.end(), region.begin,
      [](uintptr_t address, const Region& other) { return address < other.begin; });
  regions_.insert(place, region);
}

const RecordStore::Region* RecordStore::region_of(const void* record) const {
  const auto address = reinterpret_cast<uintptr_t>(record);
  // Records are mostly asked for in the order they lie in memory: the last region found first.
  if (last_found_ < regions_.size()) {
    const Region& last = regions_[last_found_];
    if (address >= last.begin && address < last.end) return &last;
  }
  auto after =
      std::upper_bound(regions_.begin(), regions_.end(), address,
                       [](uintptr_t value, const Region& region) { return value < region.begin; });
  if (after == regions_.begin()) return nullptr;
  --after;
  if (address >= after->end) return nullptr;
  last_found_ = static_cast<size_t>(after - regions_.begin());
  return &*after;
}

bool RecordStore::owns(const void* record) const {
  return region_of(record) != nullptr;
}

void RecordStore::expect_changes(void* const* records, int32_t count) {
#if defined(__linux__)
  std::vector<Region*> touched;
  for (int32_t i = 0; i < count; ++i) {
    auto* region = records[i] != nullptr ? const_cast<Region*>(region_of(records[i])) : nullptr;
    if (region == nullptr || !region->file) continue;
    if (std::find(touched.begin(), touched.end(), region) == touched.end()) {
      touched.push_back(region);
    }
  }
  for (Region* region : touched) make_private(*region);
#else
  (void)records;
  (void)count;
#endif
}

#if defined(__linux__)
// Replaces a file mapping by a private copy at the same address, so that the records keep
// their addresses. The copy is made in memory that may come as huge pages: for a table that
// changes everywhere, far cheaper than copying it page by page as it is written.
void RecordStore::make_private(Region& region) {
  const size_t length = region.mapping_length;
  void* reserved = mmap(nullptr, length + huge_page_size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reserved == MAP_FAILED) return;
  const auto reserved_begin = reinterpret_cast<uintptr_t>(reserved);
  const uintptr_t copy_begin = (reserved_begin + huge_page_size - 1) & ~(huge_page_size - 1);
  auto* copy = reinterpret_cast<uint8_t*>(copy_begin);
  madvise(copy, length, MADV_HUGEPAGE);
  std::memcpy(copy, region.mapping, length);
  void* moved = mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, region.mapping);
  // What is left of the reservation around the copy, or all of it when the move failed.
  if (moved == MAP_FAILED) {
    munmap(reserved, length + huge_page_size);
    return;
  }
  const uintptr_t tail = copy_begin + ((length + page_size() - 1) & ~(page_size() - 1));
  const uintptr_t reserved_end = reserved_begin + length + huge_page_size;
  if (copy_begin > reserved_begin) munmap(reserved, copy_begin - reserved_begin);
  if (reserved_end > tail) munmap(reinterpret_cast<void*>(tail), reserved_end - tail);
  region.file = false;
}
#endif

uint8_t* RecordStore::load(FILE* file, int64_t offset, size_t& length) {
#if !defined(_WIN32)
  struct stat status {};
  const int fd = fileno(file);
  if (offset >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // A mapping must not reach beyond the end of the file: touching such a page is fatal.
    const int64_t there = std::max<int64_t>(0, status.st_size - offset);
    length = static_cast<size_t>(std::min<int64_t>(there, static_cast<int64_t>(length)));
    if (length == 0) return nullptr;
    const auto start = static_cast<uint64_t>(offset) & ~static_cast<uint64_t>(page_size() - 1);
    const auto lead = static_cast<size_t>(static_cast<uint64_t>(offset) - start);
    void* mapped = mmap(nullptr, lead + length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd,
                        static_cast<off_t>(start));
    if (mapped != MAP_FAILED) {
      uint8_t* records = static_cast<uint8_t*>(mapped) + lead;
      const auto begin = reinterpret_cast<uintptr_t>(records);
      remember({begin, begin + length, true, mapped, lead + length});
      return records;
    }
  }
#endif
  return read_into_block(file, offset, length);
}

// The fallback for what cannot be mapped: the bytes read into one heap block, in pieces, so that
// a count claimed by the index never decides alone how much memory is taken.
uint8_t* RecordStore::read_into_block(FILE* file, int64_t offset, size_t& length) {
  const size_t wanted = length;
  length = 0;
  if (offset < 0 || wanted == 0 || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    return nullptr;
  }
  constexpr size_t piece = 1 << 20;
  std::vector<uint8_t> bytes;
  while (bytes.size() < wanted) {
    const size_t asked = std::min(piece, wanted - bytes.size());
    const size_t had = bytes.size();
    bytes.resize(had + asked);
    const size_t got = std::fread(bytes.data() + had, 1, asked, file);
    bytes.resize(had + got);
    if (got < asked) break;
  }
  if (bytes.empty()) return nullptr;
  auto* block = static_cast<uint8_t*>(std::malloc(bytes.size()));
  if (block == nullptr) return nullptr;
  std::copy(bytes.begin(), bytes.end(), block);
  length = bytes.size();
  const auto begin = reinterpret_cast<uintptr_t>(block);
  remember({begin, begin + length, false, nullptr, 0});
  return block;
}

// A new zeroed block for made records, its pages made at once.
uint8_t* RecordStore::new_block(size_t size) {
#if !defined(_WIN32)
  const size_t length = size + huge_page_size;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping != MAP_FAILED) {
    const uintptr_t begin =
        (reinterpret_cast<uintptr_t>(mapping) + huge_page_size - 1) & ~(huge_page_size - 1);
    auto* block = reinterpret_cast<uint8_t*>(begin);
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
    // Only hints: the block is filled from start to end, and its pages come fastest together.
    madvise(block, size, MADV_HUGEPAGE);
    madvise(block, size, MADV_POPULATE_WRITE);
#endif
    remember({begin, begin + size, false, mapping, length});
    return block;
  }
#endif
  auto* block = static_cast<uint8_t*>(std::calloc(1, size));
  if (block == nullptr) return nullptr;
  const auto begin = reinterpret_cast<uintptr_t>(block);
  remember({begin, begin + size, false, nullptr, 0});
  return block;
}

uint8_t* RecordStore::new_record(size_t size) {
  if (size > block_left_) {
    made_block_size_ = std::min(
        made_block_size_ == 0 ? first_made_block_size : made_block_size_ * 2, huge_page_size);
    const size_t block_size = std::max(size, made_block_size_);
    uint8_t* block = new_block(block_size);
    if (block == nullptr) return nullptr;
    block_next_ = block;
    block_left_ = block_size;
  }
  uint8_t* record = block_next_;
  block_next_ += size;
  block_left_ -= size;
  return record;
}
