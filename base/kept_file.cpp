#include "base/kept_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/atomic_file.h"
#include "base/native_file.h"

namespace fs = std::filesystem;

namespace {

// Copies `from` to `to` through an AtomicFile, so that a copy cut short leaves no file at `to`.
bool copy_whole(const fs::path& from, const fs::path& to, std::string* failure) {
  const int source = native_file::open_for_reading(from);
  if (source < 0) {
    if (failure) *failure = std::string("cannot read it (") + std::strerror(errno) + ")";
    return false;
  }
  AtomicFile copy(to);
  std::vector<unsigned char> block(1 << 20);
  bool read_ok = true;
  for (;;) {
    const std::ptrdiff_t got = native_file::read_some(source, block.data(), block.size());
    if (got <= 0) {
      read_ok = got == 0;
      break;
    }
    if (!copy.write(block.data(), static_cast<size_t>(got))) break;
  }
  const int read_error = errno;
  native_file::close(source);
  if (!read_ok) {
    if (failure) *failure = std::string("cannot read it (") + std::strerror(read_error) + ")";
    return false;
  }
  if (copy.commit()) return true;
  if (failure) *failure = copy.failure();
  return false;
}

}  // namespace

KeptAs keep_file(const fs::path& file, const fs::path& kept, std::string* failure) {
  std::error_code error;
  const fs::path source = fs::is_symlink(file, error) ? fs::canonical(file, error) : file;
  if (error) {
    if (failure) *failure = "cannot follow its link (" + error.message() + ")";
    return KeptAs::nothing;
  }
  if (native_file::make_hard_link(source, kept)) return KeptAs::link;
  if (errno == EEXIST) {
    if (failure) *failure = "the name " + kept.string() + " is taken";
    return KeptAs::nothing;
  }
  return copy_whole(source, kept, failure) ? KeptAs::copy : KeptAs::nothing;
}
