#pragma once
// RecordStore: where the records of one database live. A table read from a file stays in a
// private mapping of that file, so opening touches no more memory than the records read, and a
// page is copied only when a record on it changes. Records made during a run come from large
// blocks, a few system calls for hundreds of thousands of records. Everything goes at once when
// the store is destroyed.
//
// Records that somebody else made (std::malloc / new_record) may sit in the same tables; owns()
// tells the two apart, so that whoever empties a table frees only those.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class RecordStore {
 public:
  RecordStore() = default;
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // The `length` bytes of `file` from `offset`, writable in memory without changing the file.
  // Fewer when the file ends sooner: `length` is set to what is there. Null (and 0) when the
  // file has nothing there or cannot be read.
  uint8_t* load(FILE* file, int64_t offset, size_t& length);

  // A new zeroed record of `size` bytes, owned by the store.
  uint8_t* new_record(size_t size);

  // Whether `record` lies in memory the store owns.
  bool owns(const void* record) const;

  // The `count` records at `records` are about to change: the pages of the mappings that hold
  // them are made private in one step each, far cheaper than a fault for every page.
  void expect_changes(void* const* records, int32_t count);

 private:
  struct Region {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool mapped = false;  // a file mapping; else a heap block
  };
  void remember(void* start, size_t length, bool mapped);
  const Region* region_of(const void* record) const;
  uint8_t* read_into_block(FILE* file, int64_t offset, size_t& length);

  std::vector<Region> regions_;    // sorted by address
  uint8_t* block_next_ = nullptr;  // the free part of the newest block of made records
  size_t block_left_ = 0;
};
