#pragma once
// Databases that did not come whole, made from what dbmake wrote: a table file gone or cut
// short, an index of noise or cut inside an entry, an entry that points nowhere; and a table file
// that shares its bytes with a kind the kit does not read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dbtools/common/index_file.h"
#include "tests/common/test_environment.h"
#include "tests/dbtools/common/database_fixture.h"

namespace dbtest {

// The entries of the index.dat in `folder`.
inline std::vector<IndexEntry> index_entries(const std::filesystem::path& folder) {
  const std::string bytes = testing_support::read_file(folder / "index.dat");
  std::vector<IndexEntry> entries;
  for (size_t at = index_header_size; at + index_entry_size <= bytes.size();
       at += index_entry_size) {
    entries.push_back(decode_index_entry(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
  }
  return entries;
}

inline void write_index(const std::filesystem::path& folder,
                        const std::vector<IndexEntry>& entries) {
  testing_support::write_file(folder / "index.dat", index_bytes(entries));
}

// The first entry of `kind`.
inline IndexEntry entry_of_kind(const std::filesystem::path& folder, int32_t kind) {
  for (const IndexEntry& entry : index_entries(folder)) {
    if (entry.kind == kind) return entry;
  }
  return {};
}

// The position in the index of the first entry of `kind`.
inline size_t position_of_kind(const std::filesystem::path& folder, int32_t kind) {
  const std::vector<IndexEntry> entries = index_entries(folder);
  size_t position = 0;
  while (position < entries.size() && entries[position].kind != kind) ++position;
  return position;
}

// Keeps the first `size` bytes of the file.
inline void cut_file(const std::filesystem::path& path, size_t size) {
  testing_support::write_file(path, testing_support::read_file(path).substr(0, size));
}

// `size` bytes of noise; the same `variant` gives the same bytes.
inline std::string noise(size_t size, uint32_t variant) {
  std::string bytes(size, '\0');
  uint32_t state = variant;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Makes the table file `name` begin with `before` and end with `after`, bytes of `unread_kind`
// (a kind the kit does not read), which two more entries point at: the first entry at `before`,
// the second at `after`. The file's own entries follow their records.
inline void share_with_unread_kind(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& before, const std::string& after,
                                   int32_t unread_kind) {
  const std::string old = testing_support::read_file(folder / name);
  std::vector<IndexEntry> entries = index_entries(folder);
  for (IndexEntry& entry : entries) {
    if (index_entry_name(entry) == name) entry.offset += static_cast<int32_t>(before.size());
  }
  entries.push_back(make_index_entry(name, unread_kind, 1, 0, 7));
  entries.push_back(
      make_index_entry(name, unread_kind, 1, static_cast<int32_t>(before.size() + old.size()), 8));
  write_index(folder, entries);
  testing_support::write_file(folder / name, before + old + after);
}

// One way in which a database that dbmake wrote into a folder does not load whole.
struct Damage {
  const char* what;
  std::function<void(const std::filesystem::path& folder)> apply;
  // The line of the summary that names the loss, indented, for the database in `folder` as
  // dbmake wrote it (before the damage).
  std::function<std::string(const std::filesystem::path& folder)> summary_line;
  bool checks_pass;  // whether the adjuster's checks still pass, so that the run reaches its save
  // The line of the question before a damaged database is saved that names what the save drops,
  // for the database as dbmake wrote it; empty where the run never reaches that question.
  std::function<std::string(const std::filesystem::path& folder)> dropped_line = nullptr;
};

// Player data, a table the adjuster repairs links to, gone; persons cut to 1000 bytes (9 of
// them); an index of noise; an index cut inside an entry; an entry pointing beyond its file.
inline std::vector<Damage> damages() {
  namespace fs = std::filesystem;
  auto claimed = [](const fs::path& folder, int32_t kind) {
    return std::to_string(entry_of_kind(folder, kind).count);
  };
  return {
      {"player data missing", [](const fs::path& folder) { fs::remove(folder / "players.dat"); },
       [claimed](const fs::path& folder) {
         return "  players.dat (player data, kind 10): cannot be opened; all " +
                claimed(folder, 10) + " records would be dropped\n";
       },
       true,
       [claimed](const fs::path& folder) {
         return "  all " + claimed(folder, 10) + " records of the player data (players.dat)\n";
       }},
      {"persons cut short", [](const fs::path& folder) { cut_file(folder / "persons.dat", 1000); },
       [claimed](const fs::path& folder) {
         const int32_t count = entry_of_kind(folder, 6).count;
         return "  persons.dat (persons, kind 6): only 9 of " + claimed(folder, 6) +
                " records read; " + std::to_string(count - 9) + " would be dropped\n";
       },
       true,
       [claimed](const fs::path& folder) {
         const int32_t count = entry_of_kind(folder, 6).count;
         return "  " + std::to_string(count - 9) + " of the " + claimed(folder, 6) +
                " records of the persons (persons.dat)\n";
       }},
      {"index of noise",
       [](const fs::path& folder) {
         const size_t size = fs::file_size(folder / "index.dat");
         testing_support::write_file(folder / "index.dat", noise(size, 28));
       },
       [](const fs::path&) -> std::string {
         return "): no table has such a kind, so it describes no table\n";
       },
       false},
      {"index cut inside an entry",
       [](const fs::path& folder) {
         cut_file(folder / "index.dat", index_header_size + 5 * index_entry_size + 30);
       },
       [](const fs::path&) -> std::string {
         return "  index.dat: 30 bytes after its last whole entry, an entry cut short; they would "
                "be dropped\n";
       },
       false},
      {"entry beyond its file",
       [](const fs::path& folder) {
         std::vector<IndexEntry> entries = index_entries(folder);
         for (IndexEntry& entry : entries) {
           if (entry.kind == 21) entry.offset = 1 << 20;
         }
         write_index(folder, entries);
       },
       [](const fs::path& folder) {
         const size_t position = position_of_kind(folder, 21);
         return "  index.dat entry " + std::to_string(position) +
                " (\"table21.dat\", kind 21): an offset of 1048576, beyond "
                "the end of the file (" +
                std::to_string(fs::file_size(folder / "table21.dat")) +
                " bytes), so it describes no table\n";
       },
       true,
       [](const fs::path& folder) {
         const size_t position = position_of_kind(folder, 21);
         return "  whatever index.dat entry " + std::to_string(position) +
                " (\"table21.dat\", kind 21) stood for\n";
       }},
  };
}

}  // namespace dbtest
