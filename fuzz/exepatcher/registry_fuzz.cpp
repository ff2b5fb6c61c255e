// A Wine prefix's system.reg, as exepatcher reads it to find the game when no executable is
// given: the game's key and its Location value, the two executables' Windows paths mapped
// through the prefix, and each checked as the patcher checks a file before it opens it. The
// input is the text of system.reg. Whatever the registry says, a mapped path must lie in one of
// the prefix's drives.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "exepatcher/executable_file.h"
#include "exepatcher/registry.h"
#include "fuzz/common/fuzz_support.h"
#include "fuzz/common/memory_scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace exepatcher;

// A prefix whose drive C holds the game where the starters' registry says it is.
const fs::path& prefix() {
  static const fs::path folder = [] {
    const fs::path made = fs::path(fuzz::scratch_folder()) / "prefix";
    fs::create_directories(made / "drive_c" / "Games" / "Matchgrid 01-02" / "Editor");
    std::ofstream(made / "drive_c" / "Games" / "Matchgrid 01-02" / "Mg0102.exe") << "MZ";
    return made;
  }();
  return folder;
}

void check_mapped(const std::optional<std::string>& path) {
  if (!path) return;
  const std::string drives = (prefix() / "drive_c").string();
  const std::string devices = (prefix() / "dosdevices").string() + "/";
  const std::string mapped = fs::path(*path).lexically_normal().string();
  if (mapped.rfind(drives, 0) != 0 && mapped.rfind(devices, 0) != 0) std::abort();
  open_problem(*path, FileAccess::kReadWrite);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::keep_scratch_in_memory();
  prefix();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream registry(prefix() / "system.reg", std::ios::binary | std::ios::trunc);
    registry.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const GamePaths found = find_game_paths(prefix());
  check_mapped(found.executable);
  check_mapped(found.editor);
  return 0;
}
