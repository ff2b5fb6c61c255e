// The executable in memory: little-endian reads and writes inside its bounds.

#include "exepatcher/executable.h"

#include <algorithm>
#include <array>

#include "base/byte_io.h"
#include "exepatcher/patch_set.h"
#include "exepatcher/printf_text.h"

namespace exepatcher {

// Keeps a file's bytes in memory and offers little-endian reads and writes at given offsets. The
// readers and writers pass through check_range before touching a byte, so a refused call changes
// nothing; the 16- and 32-bit writers get that check from write_bytes. Bytes come in from a vector
// or a loaded file and leave through save_as, which hands the whole buffer to the atomic writer.
Executable::Executable(std::filesystem::path path, std::vector<std::uint8_t> bytes)
    : path_(std::move(path)), file_(std::move(bytes)) {}

Executable::Executable(std::filesystem::path path, LoadedFile file)
    : path_(std::move(path)), file_(std::move(file)) {}

// Copies the bytes into a new vector, however the source was loaded, so patching the copy leaves
// the source as it was.
Executable::Executable(const Executable& other)
    : path_(other.path_),
      file_(std::vector<std::uint8_t>(other.bytes().begin(), other.bytes().end())) {}

Executable& Executable::operator=(const Executable& other) {
  // The temporary is complete before the move assignment starts, so a copy that throws leaves this
  // object unchanged.
  if (this != &other) *this = Executable(other);
  return *this;
}

Executable Executable::load(const std::filesystem::path& path) {
  return Executable(path, load_file(path, "executable"));
}

void Executable::save() const {
  save_as(path_);
}

void Executable::save_as(const std::filesystem::path& path) const {
  write_file_atomically(path, bytes());
}

void Executable::check_range(std::int64_t offset, std::size_t length) const {
  // A negative offset is refused before the cast could turn it into a huge one. The end may equal
  // the size: in 100 bytes, offset 96 with length 4 passes and 97 fails.
  if (offset >= 0 && static_cast<std::uint64_t>(offset) + length <= size()) return;
  throw PatchError(name() + ": location " +
                   printf_text("0x%06llX", static_cast<long long>(offset)) + " (" +
                   std::to_string(length) + " bytes) lies outside the file of " +
                   std::to_string(size()) + " bytes; is it the right executable?");
}

std::uint8_t Executable::read_u8(std::int64_t offset) const {
  check_range(offset, 1);
  return bytes()[static_cast<std::size_t>(offset)];
}

std::uint16_t Executable::read_u16(std::int64_t offset) const {
  check_range(offset, 2);
  const auto at = static_cast<std::size_t>(offset);
  return get_le_u16(&bytes()[at]);
}

std::uint32_t Executable::read_u32(std::int64_t offset) const {
  check_range(offset, 4);
  const auto at = static_cast<std::size_t>(offset);
  return get_le_u32(&bytes()[at]);
}

void Executable::write_u8(std::int64_t offset, std::uint8_t value) {
  check_range(offset, 1);
  bytes()[static_cast<std::size_t>(offset)] = value;
}

void Executable::write_u16(std::int64_t offset, std::uint16_t value) {
  std::array<std::uint8_t, 2> le{};
  put_le_u16(le.data(), value);
  write_bytes(offset, le);
}

void Executable::write_u32(std::int64_t offset, std::uint32_t value) {
  std::array<std::uint8_t, 4> le{};
  put_le_u32(le.data(), value);
  write_bytes(offset, le);
}

void Executable::write_bytes(std::int64_t offset, std::span<const std::uint8_t> data) {
  check_range(offset, data.size());
  std::copy(data.begin(), data.end(), bytes().begin() + static_cast<std::ptrdiff_t>(offset));
}

void Executable::write_string(std::int64_t offset, const std::string& text) {
  // The extra byte is for the NUL; whatever a longer old text left after it stays.
  check_range(offset, text.size() + 1);
  const auto at = bytes().begin() + static_cast<std::ptrdiff_t>(offset);
  std::copy(text.begin(), text.end(), at);
  at[static_cast<std::ptrdiff_t>(text.size())] = 0;
}

}  // namespace exepatcher
