// An archive file as a saved game holds it. First as the file screen's Info button reads it (the
// version at the start of the member "general.dat"), then as the game reads that member whole.
// Then a member is added as zipmake adds one, which must read back as it was written and leave
// "general.dat" as it was.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "framework/support/archive.h"
#include "framework/support/archive_format.h"
#include "fuzz/common/fuzz_support.h"

namespace {

// A member may be run-length encoded: what it decodes to is read this far.
constexpr size_t largest_member_read = 1 << 20;

// The member's bytes, up to the limit; none when it cannot be opened.
bool read_member(const std::string& archive_path, const char* name, std::vector<uint8_t>* bytes) {
  ZIP_ARCHIVE* archive = zopen(archive_path.c_str(), name, zip_mode_read, 0, 0);
  if (!archive) return false;
  uint8_t block[4096];
  while (bytes->size() < largest_member_read) {
    const size_t got = zread(block, 1, sizeof block, archive);
    if (got == 0) break;
    bytes->insert(bytes->end(), block, block + got);
  }
  zclose(&archive);
  return true;
}

void read_version(const std::string& archive_path) {
  ZIP_ARCHIVE* archive = zopen(archive_path.c_str(), "general.dat", zip_mode_read, 0, 0);
  uint8_t version[4];
  zread(version, sizeof version, 1, archive);
  zclose(&archive);
}

// Whether the data of "general.dat" lies behind the directory, where a rewrite of the archive
// copies it as it is. A member whose data the file's own directory overlaps changes with it.
bool general_lies_behind_directory(std::span<const uint8_t> bytes) {
  if (bytes.size() < archive_data_start) return false;
  const ArchiveHeader header = decode_archive_header(bytes.first<archive_header_size>());
  for (size_t i = 0; i < header.member_count && i < archive_directory_entries; ++i) {
    const size_t at = archive_header_size + archive_entry_size * i;
    const ArchiveEntry entry = decode_archive_entry(bytes.subspan(at).first<archive_entry_size>());
    if (entry.name == "general.dat") return entry.offset >= archive_data_start;
  }
  return false;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "archive: %s\n", what);
  std::abort();
}

void add_member(const std::string& input_path, const std::vector<uint8_t>* general) {
  const std::string path = fuzz::scratch_folder() + "/added.zip";
  std::filesystem::copy_file(input_path, path, std::filesystem::copy_options::overwrite_existing);
  ZIP_ARCHIVE* archive = zopen(path.c_str(), "added.dat", zip_mode_write, 0, 3);
  if (!archive) return;
  const std::vector<uint8_t> added{7, 7, 7, 7, 7, 0, 200, 201, 1};
  zwrite(added.data(), 1, added.size(), archive);
  if (!zclose(&archive)) return;
  std::vector<uint8_t> read_back;
  if (!read_member(path, "added.dat", &read_back) || read_back != added)
    fail("an added member does not read back as it was written");
  std::vector<uint8_t> general_after;
  if (general && (!read_member(path, "general.dat", &general_after) || general_after != *general))
    fail("adding a member changed another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = fuzz::bytes_of(data, size);
  const std::string path = fuzz::write_scratch_file("saved.sav", bytes);
  read_version(path);
  std::vector<uint8_t> general;
  const bool compared = read_member(path, "general.dat", &general) &&
                        general.size() < largest_member_read &&
                        general_lies_behind_directory(bytes);
  add_member(path, compared ? &general : nullptr);
  return 0;
}
