// The patcher's file access, on the kit's base library: open checks, whole reads, private
// copies, atomic write-back. Here the base library's plain failures become PatchErrors that name
// the file.

#include "exepatcher/executable_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/atomic_file.h"
#include "exepatcher/patch_set.h"

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

// Throws a PatchError naming `path` with the system's reason.
[[noreturn]] void fail_io(const fs::path& path, const std::string& what, int error) {
  throw PatchError(path.string() + ": " + what + ": " + std::strerror(error));
}

// Throws unless `path` is a regular file.
void require_regular_file(const fs::path& path, const char* what) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return;
  if (fs::is_directory(path, ec)) throw PatchError(path.string() + ": is a folder, not " + what);
  throw PatchError(path.string() + ": " + what + " not found");
}

}  // namespace

std::vector<std::uint8_t> read_whole_file(const fs::path& path, const char* what) {
  require_regular_file(path, what);
  std::vector<std::uint8_t> bytes;
  int error = 0;
  if (!read_file_bytes(path, &bytes, &error))
    fail_io(path, std::string("cannot read the ") + what, error);
  return bytes;
}

LoadedFile load_file(const fs::path& path, const char* what) {
  require_regular_file(path, what);
  LoadedFile loaded;
  int error = 0;
  if (!loaded.open(path, &error)) fail_io(path, std::string("cannot read the ") + what, error);
  return loaded;
}

void write_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  AtomicFile file(path);
  if (file.write(bytes) && file.commit()) return;
  throw PatchError(path.string() + ": " + file.failure());
}

}  // namespace exepatcher
