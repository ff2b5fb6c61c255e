// The game's key read from the system's registry.

#include "exepatcher/registry.h"

#include <windows.h>

#include <cctype>

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

// An open key, closed when it goes.
class OpenKey {
 public:
  OpenKey(HKEY root, const char* name, REGSAM view) {
    if (RegOpenKeyExA(root, name, 0, KEY_QUERY_VALUE | view, &key_) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  explicit operator bool() const { return key_ != nullptr; }

  // A string value that fits `capacity` bytes with its terminating zero; none otherwise.
  std::optional<std::string> string_value(const char* name, std::size_t capacity) const {
    std::string data(capacity, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(capacity);
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    data.resize(size);
    // The value ends at its first zero, stored or not.
    if (const auto zero = data.find('\0'); zero != std::string::npos) data.resize(zero);
    // A value that fills the buffer has no room for the zero the folder needs.
    if (data.size() + 1 > capacity) return std::nullopt;
    return data;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

fs::path wine_prefix() {
  return {};
}

InstallLookup find_install_folder(const fs::path&) {
  InstallLookup result;
  // The game and its installer are 32-bit programs, whose keys a 64-bit program finds in the
  // registry's 32-bit view; a key in the native view counts too.
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      const OpenKey key(root, kGameKey, view);
      if (!key) continue;
      result.key_found = true;
      result.folder = key.string_value(kLocationValue, kLocationCapacity);
      return result;
    }
  }
  return result;
}

std::optional<fs::path> map_windows_path(const fs::path&, const std::string& windows_path) {
  if (windows_path.size() < 2 || windows_path[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(windows_path[0])))
    return std::nullopt;
  return fs::path(windows_path);
}

std::string registry_places(const fs::path&) {
  return std::string("HKEY_LOCAL_MACHINE\\") + kGameKey + " and HKEY_CURRENT_USER\\" + kGameKey;
}

std::string registry_choice_hint() {
  return {};
}

}  // namespace exepatcher
