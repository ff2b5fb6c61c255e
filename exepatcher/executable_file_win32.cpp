// Whether a file can be opened, asked of the system the Windows way.

#include <windows.h>

#include <string>

#include "base/atomic_file.h"
#include "exepatcher/executable_file.h"

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

// The system's text for an error code, without its line end.
std::string system_reason(DWORD error) {
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

}  // namespace

std::optional<std::string> open_problem(const fs::path& path, FileAccess access) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "a folder, not a file";
  if (!fs::is_regular_file(path, ec)) return "no such file";
  // Refused as every program of the kit refuses to replace it.
  if (access == FileAccess::kReadWrite)
    if (std::optional<std::string> refused = refusal_to_replace(path)) return refused;
  const DWORD rights = access == FileAccess::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const HANDLE file =
      CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return system_reason(GetLastError());
  CloseHandle(file);
  return std::nullopt;
}

}  // namespace exepatcher
