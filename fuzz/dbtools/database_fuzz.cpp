// The game database as hollinify and leaguediff open it, from a folder whose index.dat and table
// files anybody may have edited: read, saved and read back, then compared for league changes with
// a reference database in both directions, as leaguediff does. The input is a folder image
// (fuzz/common/folder_image.h) of the database's files; the starters are small databases by dbmake.
//
// A save that succeeds must write every record that was read, and the saved index must describe
// the saved tables; a save that fails must leave every file as it was, not even one replaced by
// a copy of itself.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "dbtools/common/database.h"
#include "dbtools/leaguediff/leaguediff.h"
#include "fuzz/common/folder_image.h"
#include "fuzz/common/fuzz_support.h"
#include "fuzz/common/memory_scratch.h"
#include "fuzz/common/quiet_console.h"
#include "fuzz/dbtools/table_records.h"

namespace {

namespace fs = std::filesystem;
using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;
// Each file of a folder: its inode, which a file put in its place does not keep, and its bytes.
using Folder = std::map<std::string, std::pair<ino_t, std::string>>;

DatabaseHandle open_database(const std::string& folder) {
  return {database_open(folder.c_str()), database_close};
}

Folder folder_files(const std::string& folder) {
  Folder files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat status {};
    if (!entry.is_regular_file() || stat(entry.path().c_str(), &status) != 0) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    files[entry.path().string()] = {status.st_ino, {std::istreambuf_iterator<char>(file), {}}};
  }
  return files;
}

// The database that leaguediff compares the input with, read once.
const Database* reference_database() {
  static const DatabaseHandle reference = open_database(FUZZ_REFERENCE_DATABASE);
  return reference.get();
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::keep_scratch_in_memory();
  set_temporary_owner("hollinify");
  fuzz::QuietConsole quiet;
  check(reference_database()->entries->count > 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietConsole quiet;
  const std::string folder = fuzz::scratch_folder() + "/database";
  fuzz::unpack_folder_image(fuzz::bytes_of(data, size), folder);
  DatabaseHandle database = open_database(folder);
  if (database->entries->count == 0) return 0;  // both programs stop here

  const fuzz::TableRecords read = fuzz::records_held(database.get());
  const Folder before = folder_files(folder);
  if (database_save(database.get())) {
    check(fuzz::records_indexed(database.get()) == read);
    DatabaseHandle saved = open_database(folder);
    check(fuzz::records_held(saved.get()) == read);
  } else {
    check(folder_files(folder) == before);
  }

  const std::string leagues = fuzz::scratch_folder() + "/leagues";
  std::error_code error;
  fs::remove_all(leagues, error);
  fs::create_directories(leagues, error);
  extract_league_changes(reference_database(), database.get(), leagues);
  extract_league_changes(database.get(), reference_database(), leagues);
  return 0;
}
