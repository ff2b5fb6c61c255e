#include "dbtools/common/record_store.h"

#include <algorithm>
#include <cstdlib>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Made records come in blocks of this size; a larger record gets a block of its own.
constexpr size_t made_block_size = 1 << 20;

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
    if (region.mapped) {
      const uintptr_t start = region.begin & ~(page_size() - 1);
      munmap(reinterpret_cast<void*>(start), region.end - start);
      continue;
    }
#endif
    std::free(reinterpret_cast<void*>(region.begin));
  }
}

void RecordStore::remember(void* start, size_t length, bool mapped) {
  const auto begin = reinterpret_cast<uintptr_t>(start);
  const Region region{begin, begin + length, mapped};
  const auto place = std::upper_bound(
      regions_.begin(), regions_.end(), begin,
      [](uintptr_t address, const Region& other) { return address < other.begin; });
  regions_.insert(place, region);
}

const RecordStore::Region* RecordStore::region_of(const void* record) const {
  const auto address = reinterpret_cast<uintptr_t>(record);
  auto after =
      std::upper_bound(regions_.begin(), regions_.end(), address,
                       [](uintptr_t value, const Region& region) { return value < region.begin; });
  if (after == regions_.begin()) return nullptr;
  --after;
  return address < after->end ? &*after : nullptr;
}

bool RecordStore::owns(const void* record) const {
  return region_of(record) != nullptr;
}

void RecordStore::expect_changes(void* const* records, int32_t count) {
#if defined(MADV_POPULATE_WRITE)
  std::vector<const Region*> touched;
  for (int32_t i = 0; i < count; ++i) {
    const Region* region = records[i] != nullptr ? region_of(records[i]) : nullptr;
    if (region == nullptr || !region->mapped) continue;
    if (std::find(touched.begin(), touched.end(), region) == touched.end()) {
      touched.push_back(region);
    }
  }
  for (const Region* region : touched) {
    const uintptr_t start = region->begin & ~(page_size() - 1);
    // Only a hint: where it is refused, the pages are copied as they are written.
    madvise(reinterpret_cast<void*>(start), region->end - start, MADV_POPULATE_WRITE);
  }
#else
  (void)records;
  (void)count;
#endif
}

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
      remember(records, length, true);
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
  remember(block, length, false);
  return block;
}

uint8_t* RecordStore::new_record(size_t size) {
  if (size > block_left_) {
    const size_t block_size = std::max(size, made_block_size);
    auto* block = static_cast<uint8_t*>(std::calloc(1, block_size));
    if (block == nullptr) return nullptr;
#if defined(MADV_POPULATE_WRITE)
    // The block is filled from start to end: its pages are made in one step.
    const uintptr_t first_page =
        (reinterpret_cast<uintptr_t>(block) + page_size() - 1) & ~(page_size() - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(block) + block_size;
    if (end > first_page)
      madvise(reinterpret_cast<void*>(first_page), end - first_page, MADV_POPULATE_WRITE);
#endif
    remember(block, block_size, false);
    block_next_ = block;
    block_left_ = block_size;
  }
  uint8_t* record = block_next_;
  block_next_ += size;
  block_left_ -= size;
  return record;
}
