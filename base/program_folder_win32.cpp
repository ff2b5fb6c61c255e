#include <windows.h>

#include <system_error>
#include <vector>

#include "base/program_folder.h"

namespace fs = std::filesystem;

// What the system says the running module is; `argv0` is not needed there.
fs::path program_folder(const char*) {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) break;
    name.resize(name.size() * 2);
  }
  std::error_code error;
  const fs::path resolved = fs::canonical(fs::path(name.data()), error);
  return error ? fs::path(name.data()).parent_path() : resolved.parent_path();
}
