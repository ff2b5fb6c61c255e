/*
 * Tests whether files and folders exist, creates a folder, reads the marker at the end of an open
 * data file and exchanges two blocks of memory. The existence tests and the swap check their
 * arguments first and pass a bad one to report_user_error before giving up, while the marker
 * reader answers a null file without a report. The file test really opens the file; the folder
 * test resolves the name and then asks std::filesystem.
 */
#include "framework/support/file_utils.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/byte_io.h"
#include "framework/support/failure_reports.h"
#include "framework/support/windows_paths.h"

namespace {

constexpr const char* source_unit = "utils";

}  // namespace

int file_exists(const char* path) {
  if (path == nullptr) {
    report_user_error(source_unit, __LINE__, "file_exists() : filepath passed is null");
    return 0;
  }
  if (path[0] == '\0') {
    report_user_error(source_unit, __LINE__, "file_exists() : filepath passed is empty");
    return 0;
  }
  FILE* file = open_file(path, "rb");
  if (file == nullptr) return 0;
  std::fclose(file);
  return 1;
}

int directory_exists(const char* path) {
  if (path == nullptr) {
    report_user_error(source_unit, __LINE__, "directory_exists() : dirpath passed is null");
    return 0;
  }
  if (path[0] == '\0') {
    report_user_error(source_unit, __LINE__, "directory_exists() : dirpath passed is empty");
    return 0;
  }
  std::string folder = to_native_path(path);
  // One trailing separator names the folder itself. The root keeps its only one: it is what
  // "C:\" is on Windows.
  if (folder.size() > 1 && folder.back() == native_separator) folder.pop_back();
  const std::optional<std::string> existing = find_existing_path(folder);
  if (!existing) return 0;
  std::error_code error;
  // The error_code overload does not throw; a query that fails counts as no folder.
  return std::filesystem::is_directory(*existing, error) ? 1 : 0;
}

int make_directory(const char* path) {
  std::error_code error;
  // create_directory returns false without an error when the folder is already there, so an
  // existing folder also gives 0.
  return std::filesystem::create_directory(to_native_path(path), error) && !error ? 1 : 0;
}

uint32_t read_byte_order_marker(FILE* file) {
  if (file == nullptr) return byte_order_unmarked;
  const long position = std::ftell(file);
  if (position < 0) return byte_order_unmarked;
  uint8_t bytes[4] = {};
  // In a 100-byte file the seek lands on offset 96. With fewer than four bytes it would land
  // before the start, so it fails and the file counts as unmarked.
  const bool read = std::fseek(file, -4, SEEK_END) == 0 && std::fread(bytes, 1, 4, file) == 4;
  // Runs after a failed read too, so the caller goes on from where it was.
  std::fseek(file, position, SEEK_SET);
  if (!read) return byte_order_unmarked;
  // Both markers read the same in either byte order, so the order chosen here does not matter.
  const uint32_t value = get_le_u32(bytes);
  if (value == byte_order_swapped || value == byte_order_native) return value;
  return byte_order_unmarked;
}

void swap_memory(void* first, void* second, int length) {
  if (first == nullptr) {
    report_user_error(source_unit, __LINE__, "swap_memory() : first pointer passed is null");
    return;
  }
  if (second == nullptr) {
    report_user_error(source_unit, __LINE__, "swap_memory() : second pointer passed is null");
    return;
  }
  auto* a = static_cast<unsigned char*>(first);
  auto* b = static_cast<unsigned char*>(second);
  // A zero or negative length leaves both blocks unchanged.
  for (int i = 0; i < length; ++i) {
    const unsigned char kept = a[i];
    a[i] = b[i];
    b[i] = kept;
  }
}
