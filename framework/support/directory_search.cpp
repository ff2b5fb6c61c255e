/*
 * Answers wildcard searches from a sorted snapshot of one folder. Starting a search reads the
 * folder, keeps the entries of both kinds whose names match, and hands the list to the caller's
 * record. Each step then moves a position through that list, skips entries of the other kind and
 * copies the next wanted one into the record's fields. The handle only marks a search as open; the
 * entries come from the list the record owns.
 */
#include "framework/support/directory_search.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "framework/support/windows_paths.h"

namespace fs = std::filesystem;

struct OpenSearch {
  struct Entry {
    std::string name;
    uint32_t size;
    bool is_folder;
  };
  std::vector<Entry> entries;
  std::size_t next = 0;
};

// Defaulted here, where OpenSearch is complete, because unique_ptr needs the whole type to delete
// it.
SearchRecord::SearchRecord() = default;
SearchRecord::~SearchRecord() = default;
SearchRecord::SearchRecord(SearchRecord&&) noexcept = default;
SearchRecord& SearchRecord::operator=(SearchRecord&&) noexcept = default;

namespace {

uint32_t clamped_size(const fs::directory_entry& entry) {
  std::error_code error;
  const std::uintmax_t size = entry.file_size(error);
  // An entry whose size cannot be read, such as a dangling link, is still listed, with size 0.
  if (error) return 0;
  // A size past 4 GiB is shown as the largest the field can hold rather than wrapped to a
  // small, wrong one.
  return static_cast<uint32_t>(
      std::min<std::uintmax_t>(size, std::numeric_limits<uint32_t>::max()));
}

// The case-folded name first, so that the order does not depend on how the folder lists them
// nor on the case the names were written in.
bool listed_before(const OpenSearch::Entry& a, const OpenSearch::Entry& b) {
  const std::size_t shorter = std::min(a.name.size(), b.name.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    const unsigned char x = static_cast<unsigned char>(ascii_lower(a.name[i]));
    const unsigned char y = static_cast<unsigned char>(ascii_lower(b.name[i]));
    if (x != y) return x < y;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  // Names that differ only in case, such as "A.txt" and "a.txt", are ordered by their raw bytes,
  // so the result is still fixed.
  return a.name < b.name;
}

std::optional<OpenSearch> read_matching_entries(const char* pattern) {
  const std::string native = to_native_path(pattern);
  const std::size_t cut = native.rfind(native_separator);
  const std::string folder = cut == std::string::npos ? "."
                             : cut == 0               ? std::string(1, native_separator)
                                                      : native.substr(0, cut);
  const std::string name_pattern = cut == std::string::npos ? native : native.substr(cut + 1);
  if (name_pattern.empty()) return std::nullopt;

  const std::optional<std::string> existing_folder = find_existing_path(folder);
  if (!existing_folder) return std::nullopt;
  std::error_code error;
  fs::directory_iterator listing(*existing_folder, error);
  if (error) return std::nullopt;

  OpenSearch search;
  for (const fs::directory_entry& entry : listing) {
    std::string name = entry.path().filename().string();
    if (!matches_wildcard(name_pattern, name)) continue;
    std::error_code kind_error;
    // If the kind cannot be determined this is false, and the entry counts as a file.
    const bool is_folder = entry.is_directory(kind_error);
    search.entries.push_back({std::move(name), is_folder ? 0 : clamped_size(entry), is_folder});
  }
  std::sort(search.entries.begin(), search.entries.end(), listed_before);
  return search;
}

bool is_wanted(const OpenSearch::Entry& entry, int32_t wanted_kind) {
  if (wanted_kind == search_folders) return entry.is_folder;
  if (wanted_kind == search_files) return !entry.is_folder;
  // Any other kind matches nothing, so find_first fails for it.
  return false;
}

// Moves to the next entry of the wanted kind and stores it in the record; false when none is left.
bool advance(SearchRecord& record) {
  OpenSearch& search = *record.search;
  while (search.next < search.entries.size()) {
    // The position moves on before the kind is tested, so a skipped entry is not looked at again.
    const OpenSearch::Entry& entry = search.entries[search.next++];
    if (!is_wanted(entry, record.wanted_kind)) continue;
    record.size = entry.size;
    record.attributes = entry.is_folder ? attribute_folder : attribute_normal;
    const std::size_t length = std::min(entry.name.size(), sizeof(record.name) - 1);
    std::memcpy(record.name, entry.name.data(), length);
    record.name[length] = '\0';
    return true;
  }
  return false;
}

int32_t new_handle() {
  static int32_t last_handle = 0;
  // Handles run from 1 up and return to 1 after the largest value, which avoids signed overflow
  // and never yields the -1 that means closed.
  last_handle = last_handle == std::numeric_limits<int32_t>::max() ? 1 : last_handle + 1;
  return last_handle;
}

}  // namespace

int find_first(const char* pattern, SearchRecord* record, int32_t wanted_kind) {
  if (record == nullptr) return -1;
  // A record may be reused without closing it: its earlier list is dropped here, and the handle
  // stays at -1 unless an entry is found below.
  find_close(record);
  record->wanted_kind = wanted_kind;
  if (pattern == nullptr) return -1;
  std::optional<OpenSearch> search = read_matching_entries(pattern);
  if (!search) return -1;
  record->search = std::make_unique<OpenSearch>(std::move(*search));
  if (!advance(*record)) {
    // Released here because find_close does nothing while the handle is -1.
    record->search.reset();
    return -1;
  }
  record->handle = new_handle();
  return 0;
}

int find_next(SearchRecord* record) {
  // The list is checked besides the handle because a record that was moved from keeps its handle
  // number but has lost its list.
  if (record == nullptr || record->handle == -1 || !record->search) return -1;
  // Reaching the end leaves the search open and the last entry's fields in place; further calls
  // keep returning -1 until find_close.
  return advance(*record) ? 0 : -1;
}

int find_close(SearchRecord* record) {
  if (record == nullptr || record->handle == -1) return -1;
  record->search.reset();
  record->handle = -1;
  return 0;
}
