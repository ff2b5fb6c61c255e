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

  // The `count` records at `records` are about to change: the mappings that hold them become
  // private copies in one step each, far cheaper than a copy of every page as it is written.
  void expect_changes(void* const* records, int32_t count);

 private:
  struct Region {
    uintptr_t begin = 0;  // the records: begin ... end - 1
    uintptr_t end = 0;
    bool file = false;        // a mapping of a table file
    void* mapping = nullptr;  // the mapping the records lie in; null for a heap block
    size_t mapping_length = 0;
  };
  void remember(const Region& region);
  uint8_t* new_block(size_t size);
  void make_private(Region& region);
  const Region* region_of(const void* record) const;
  uint8_t* read_into_block(FILE* file, int64_t offset, size_t& length);

  std::vector<Region> regions_;    // sorted by address
  mutable size_t last_found_ = 0;  // the region region_of found last
  uint8_t* block_next_ = nullptr;  // the free part of the newest block of made records
  size_t block_left_ = 0;
  size_t made_block_size_ = 0;  // the size of the newest block
};
