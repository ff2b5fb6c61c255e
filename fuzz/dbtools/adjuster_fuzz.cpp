// hollinify's whole run, as `hollinify --yes` makes it, on a small database and the files a
// player writes for it: hollinify.cfg, renamings.txt, the nations' league files, euro.cfg and
// player_setup.cfg. The input is a folder image (fuzz/common/folder_image.h) of those files; they
// go into the database's own folder, which is also the run's tool folder, and the database itself
// (made by dbmake at build time) is copied in over them. A run that saves must write every record
// the adjusted database holds.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "dbtools/common/database.h"
#include "dbtools/hollinify/driver.h"
#include "fuzz/common/folder_image.h"
#include "fuzz/common/fuzz_support.h"
#include "fuzz/common/memory_scratch.h"
#include "fuzz/common/quiet_console.h"
#include "fuzz/dbtools/table_records.h"

namespace {

namespace fs = std::filesystem;
using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;

DatabaseHandle open_database(const std::string& folder) {
  return {database_open(folder.c_str()), database_close};
}

// Copies the database's files into `folder`; false when one cannot take its place.
bool copy_database(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(FUZZ_ADJUSTER_DATABASE)) {
    std::error_code error;
    fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(),
                  fs::copy_options::overwrite_existing, error);
    if (error) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::keep_scratch_in_memory();
  set_temporary_owner("hollinify");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietConsole quiet;
  const std::string folder = fuzz::scratch_folder() + "/adjuster";
  fuzz::unpack_folder_image(fuzz::bytes_of(data, size), folder);
  if (!copy_database(folder)) return 0;
  DatabaseHandle database = open_database(folder);
  if (database->entries->count == 0) std::abort();

  AdjusterRun run;
  run.database = database.get();
  run.tool_folder = folder;
  configure(run);
  const RunOutcome outcome = adjust_database(run, SaveDecision{true, nullptr, stdout});
  if (outcome == RunOutcome::saved &&
      fuzz::records_held(open_database(folder).get()) != fuzz::records_held(database.get()))
    std::abort();
  return 0;
}
