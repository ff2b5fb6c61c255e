#pragma once
// Directory search: the entries of a folder whose names match a wildcard pattern, files only or
// folders only, one at a time. Names match without regard to case, as on the file system the
// game's data comes from.

#include <cstdint>
#include <memory>

constexpr int32_t search_files = 0;     // wanted kind: files only
constexpr int32_t search_folders = 16;  // wanted kind: folders only

constexpr uint32_t attribute_folder = 0x10;  // the entry is a folder
constexpr uint32_t attribute_normal = 0x80;  // a file with no other attribute

struct OpenSearch;

// One open search and its current entry. Owns the search, so it cannot be copied; destroying it
// closes the search.
struct SearchRecord {
  int32_t handle = -1;  // -1 when no search is open
  uint32_t size = 0;    // bytes in the current entry (at most 0xFFFFFFFF)
  uint32_t attributes = 0;
  char name[256] = {};  // the current entry's name, at most 255 characters, terminated
  int32_t wanted_kind = search_files;
  std::unique_ptr<OpenSearch> search;

  SearchRecord();
  ~SearchRecord();
  SearchRecord(SearchRecord&&) noexcept;
  SearchRecord& operator=(SearchRecord&&) noexcept;
};

// Starts a search for `pattern`, a path whose last component may hold `*` and `?`. Returns 0 with
// the first entry of `wanted_kind` (search_files or search_folders) in `record`, or -1 with the
// handle at -1 when there is none. "." and ".." are never returned. The folder is read once, at
// the start, so deleting the entries found while searching is safe.
int find_first(const char* pattern, SearchRecord* record, int32_t wanted_kind);

// Returns 0 with the next entry of the record's wanted kind, or -1 when there is none or no search
// is open.
int find_next(SearchRecord* record);

// Closes the search and sets the handle to -1. Returns 0, or -1 when no search was open.
int find_close(SearchRecord* record);
