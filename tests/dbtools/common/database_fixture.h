#pragma once
// Databases for the tests, built by code: index files and table files byte by byte, synthetic
// databases from dbmake, and the console output of whatever runs on them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "dbtools/common/database.h"
#include "dbtools/common/index_file.h"
#include "tests/common/test_environment.h"
#include "tests/dbtools/common/output_capture.h"

namespace dbtest {

using Bytes = std::string;

// What a piece of code wrote to the standard output and the standard error.
struct Console {
  std::string out;
  std::string err;
};

template <typename Run>
Console console_of(Run run) {
  dbcommon_testing::OutputCapture out(1, dbcommon_testing::Sink::file);
  dbcommon_testing::OutputCapture err(2, dbcommon_testing::Sink::file);
  run();
  Console console;
  console.out = out.finish();
  console.err = err.finish();
  return console;
}

// Opens the database at `path`, keeping what it printed in `console` when given.
inline Database* open_database(const std::filesystem::path& path, Console* console = nullptr) {
  Database* db = nullptr;
  Console printed = console_of([&] { db = database_open(path.string().c_str()); });
  if (console != nullptr) *console = printed;
  return db;
}

// Saves, keeping what was printed in `console` when given; returns the result of the save.
inline bool save_database(Database* db, Console* console = nullptr) {
  bool saved = false;
  Console printed = console_of([&] { saved = database_save(db); });
  if (console != nullptr) *console = printed;
  return saved;
}

// A record of `size` bytes: `id` in its first four bytes, every other byte `fill`.
inline Bytes record_bytes(int size, int32_t id, uint8_t fill) {
  Bytes bytes(static_cast<size_t>(size), static_cast<char>(fill));
  put_le_i32(reinterpret_cast<uint8_t*>(bytes.data()), id);
  return bytes;
}

// Records of `size` bytes with the given ids; record k is filled with the byte 0x10 + k.
inline Bytes records_with_ids(int size, const std::vector<int32_t>& ids) {
  Bytes bytes;
  for (size_t k = 0; k < ids.size(); ++k) {
    bytes += record_bytes(size, ids[k], static_cast<uint8_t>(0x10 + k));
  }
  return bytes;
}

// index.dat: eight zero bytes, then the entries.
inline Bytes index_bytes(const std::vector<IndexEntry>& entries) {
  Bytes bytes(index_header_size, '\0');
  for (const IndexEntry& entry : entries) {
    uint8_t encoded[index_entry_size];
    encode_index_entry(entry, encoded);
    bytes.append(reinterpret_cast<const char*>(encoded), index_entry_size);
  }
  return bytes;
}

// Every file below `folder` with its bytes, by path relative to the folder.
inline std::map<std::string, Bytes> snapshot(const std::filesystem::path& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) {
      files[std::filesystem::relative(item.path(), folder).string()] =
          testing_support::read_file(item.path());
    }
  }
  return files;
}

}  // namespace dbtest
