// The user's data folder on Windows: the roaming application data.

#include <cstdlib>

#include "exepatcher/patch_data_folders.h"

namespace exepatcher {

std::filesystem::path user_data_home() {
  // The wide form: a user name outside the ANSI code page still gives the right folder.
  const wchar_t* data = _wgetenv(L"APPDATA");
  if (data == nullptr || data[0] == L'\0') return {};
  return std::filesystem::path(data);
}

}  // namespace exepatcher
