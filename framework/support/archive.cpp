#include "framework/support/archive.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_bytes.h"
#include "base/path_resolver.h"
#include "framework/support/archive_format.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"

namespace {

// A tag that callers pass to mean "no archive here".
constexpr int refused_tag = 20;
// Encoded member data is read ahead in blocks of this size.
constexpr size_t input_buffer_size = 200000;
// Offsets and sizes are 32-bit fields: an archive never grows past what they address.
constexpr uint64_t largest_archive = std::numeric_limits<uint32_t>::max();

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

void note(const std::string& text) {
  report_error(__FILE__, __LINE__, text.c_str(), severity_note);
}

void note_invalid() {
  note("zopen(): Inavlid zip file or invalid zip type");
}

}  // namespace

struct ZIP_ARCHIVE {
  int mode = zip_mode_read;
  ArchiveHeader header;
  std::vector<ArchiveEntry> directory;
  size_t member = 0;

  // Read mode.
  FileHandle file;
  uint32_t position = 0;  // bytes of the member's data taken from the file so far
  RunLengthDecoder decoder;
  std::array<uint8_t, input_buffer_size> input{};
  size_t input_position = 0;
  size_t input_fill = 0;

  // Write mode: the old archive's bytes, the new member's bytes as they go into the file, and
  // the temporary file that replaces the archive at close.
  PrivateFileCopy original;
  uint64_t original_size = 0;
  std::vector<uint8_t> member_data;
  RunLengthEncoder encoder;
  // Set when data given to zwrite could not be taken: the member is then not added at all.
  bool member_incomplete = false;
  std::unique_ptr<AtomicFile> replacement;
};

namespace {

// The index of the entry named exactly `name` among the header's members.
std::optional<size_t> find_member(const ZIP_ARCHIVE& archive, std::string_view name) {
  for (size_t i = 0; i < archive.header.member_count; ++i)
    if (archive.directory[i].name && *archive.directory[i].name == name) return i;
  return std::nullopt;
}

// Reads the header and directory from `bytes`, the whole file; false (noted) when they are not
// a whole archive's. Every archive gets a directory of 1000 entries, whatever its type.
bool read_directory(std::span<const uint8_t> bytes, ZIP_ARCHIVE* archive) {
  if (bytes.size() < archive_header_size) {
    note_invalid();
    return false;
  }
  archive->header = decode_archive_header(bytes.first<archive_header_size>());
  const std::optional<ArchiveLayout> layout = archive_layout(archive->header.type);
  if (!layout || archive->header.member_count > layout->directory_entries ||
      bytes.size() < archive_header_size + archive_entry_size * layout->directory_entries) {
    note_invalid();
    return false;
  }
  archive->header.type = layout->type;
  archive->directory.assign(archive_directory_entries, ArchiveEntry{});
  for (size_t i = 0; i < layout->directory_entries; ++i) {
    const size_t at = archive_header_size + archive_entry_size * i;
    archive->directory[i] = decode_archive_entry(bytes.subspan(at).first<archive_entry_size>());
  }
  return true;
}

// The header and directory of an open file, read without loading the members.
bool read_directory(std::FILE* file, uint64_t file_size, ZIP_ARCHIVE* archive) {
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(
      file_size, archive_header_size + archive_entry_size * archive_directory_entries));
  std::vector<uint8_t> bytes(wanted);
  if (std::fread(bytes.data(), 1, wanted, file) != wanted) {
    note_invalid();
    return false;
  }
  return read_directory(bytes, archive);
}

bool open_for_reading(const char* archive_path, std::string_view member_name,
                      ZIP_ARCHIVE* archive) {
  const std::optional<std::string> path = find_existing_path(to_native_path(archive_path));
  std::error_code error;
  const uint64_t file_size = path ? std::filesystem::file_size(*path, error) : 0;
  if (path && !error) archive->file.reset(std::fopen(path->c_str(), "rb"));
  if (!archive->file) {
    note("zopen(): Unable to open zip file");
    return false;
  }
  if (!read_directory(archive->file.get(), file_size, archive)) return false;
  const std::optional<size_t> member = find_member(*archive, member_name);
  if (!member) {
    note("zopen(): File " + std::string(member_name) + " not found");
    return false;
  }
  const ArchiveEntry& entry = archive->directory[*member];
  if (!archive_member_fits(entry.offset, entry.size, file_size) ||
      std::fseek(archive->file.get(), static_cast<long>(entry.offset), SEEK_SET) != 0) {
    note_invalid();
    return false;
  }
  archive->member = *member;
  return true;
}

// Takes the old archive at `path`, or starts a new one of `type` and `tag`.
bool load_for_writing(const std::string& path, int tag, int type, ZIP_ARCHIVE* archive) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    archive->header = {type, static_cast<uint32_t>(tag), 0};
    archive->directory.assign(archive_directory_entries, ArchiveEntry{});
    archive->original_size = archive_data_start;
    return true;
  }
  if (!archive->original.open(path)) return false;
  const std::span<const uint8_t> bytes = std::as_const(archive->original).bytes();
  archive->original_size = bytes.size();
  if (bytes.size() >= archive_header_size) {
    const int32_t stored_type = decode_archive_header(bytes.first<archive_header_size>()).type;
    // Its 250-entry directory is followed by member data that a 1000-entry one would cover.
    if (stored_type == archive_type_old_stored || stored_type == archive_type_old_run_length) {
      note_invalid();
      return false;
    }
  }
  return read_directory(bytes, archive);
}

bool open_for_writing(const char* archive_path, std::string_view member_name, int tag, int type,
                      ZIP_ARCHIVE* archive) {
  const std::string path = path_for_writing(to_native_path(archive_path));
  archive->replacement = std::make_unique<AtomicFile>(path);
  if (!archive->replacement->created()) return false;
  if (!load_for_writing(path, tag, type, archive)) return false;
  if (archive->header.type != archive_type_stored &&
      archive->header.type != archive_type_run_length) {
    note_invalid();
    return false;
  }
  if (find_member(*archive, member_name)) {
    note("zopen(): File " + std::string(member_name) + " already in zip");
    return false;
  }
  if (archive->header.member_count >= archive_directory_entries - 1) {
    note("zopen(): No more room to add file");
    return false;
  }
  if (!archive_name_fits(member_name) || archive->original_size > largest_archive) {
    note("zopen(): File " + std::string(member_name) + " cannot be added to zip");
    return false;
  }
  archive->member = archive->header.member_count++;
  archive->directory[archive->member] = {static_cast<uint32_t>(archive->original_size), 0,
                                         std::string(member_name)};
  return true;
}

// Hands out decoded bytes of a run-length member until `out` is full or the member ends.
size_t read_run_length(ZIP_ARCHIVE* archive, std::span<uint8_t> out) {
  const uint32_t member_size = archive->directory[archive->member].size;
  size_t produced = 0;
  while (produced < out.size()) {
    size_t consumed = 0;
    produced += archive->decoder.decode(
        std::span(archive->input)
            .subspan(archive->input_position, archive->input_fill - archive->input_position),
        &consumed, out.subspan(produced));
    archive->input_position += consumed;
    if (produced == out.size()) break;
    // The read-ahead never goes past the member, into the next one's bytes.
    const size_t refill = std::min<size_t>(input_buffer_size, member_size - archive->position);
    archive->input_fill =
        refill ? std::fread(archive->input.data(), 1, refill, archive->file.get()) : 0;
    archive->input_position = 0;
    archive->position += static_cast<uint32_t>(archive->input_fill);
    if (archive->input_fill == 0) break;
  }
  return produced;
}

size_t read_stored(ZIP_ARCHIVE* archive, std::span<uint8_t> out) {
  const uint32_t left = archive->directory[archive->member].size - archive->position;
  const size_t wanted = std::min<size_t>(out.size(), left);
  if (wanted == 0) return 0;
  const size_t got = std::fread(out.data(), 1, wanted, archive->file.get());
  archive->position += static_cast<uint32_t>(got);
  return got;
}

// The bytes of the rewritten archive, in order, through the temporary file.
bool write_archive(ZIP_ARCHIVE* archive) {
  std::vector<uint8_t> front;
  front.reserve(archive_data_start);
  encode_archive_header(archive->header, &front);
  for (const ArchiveEntry& entry : archive->directory) encode_archive_entry(entry, &front);
  AtomicFile& file = *archive->replacement;
  const std::span<const uint8_t> old = std::as_const(archive->original).bytes();
  if (!file.write(front)) return false;
  if (old.size() > archive_data_start && !file.write(old.subspan(archive_data_start))) return false;
  return file.write(archive->member_data) && file.commit();
}

bool close_writing(ZIP_ARCHIVE* archive) {
  if (archive->member_incomplete) {
    note("zclose(): File " + *archive->directory[archive->member].name +
         " too large for zip, not added");
    return false;
  }
  if (archive->header.type == archive_type_run_length)
    archive->encoder.finish(&archive->member_data);
  archive->directory[archive->member].size = static_cast<uint32_t>(archive->member_data.size());
  if (write_archive(archive)) return true;
  note("zclose(): Unable to write zip file " + archive->replacement->target().string() + ": " +
       archive->replacement->failure());
  return false;
}

}  // namespace

ZIP_ARCHIVE* zopen(const char* archive_path, const char* member_name, int mode, int tag, int type) {
  if (tag == refused_tag) return nullptr;
  std::unique_ptr<ZIP_ARCHIVE> archive(new (std::nothrow) ZIP_ARCHIVE);
  if (!archive) {
    report_user_error(__FILE__, __LINE__, "zopen(): Unable to allocate memory");
    return nullptr;
  }
  if (!archive_path || !member_name) {
    if (mode != zip_mode_write) note("zopen(): Unable to open zip file");
    return nullptr;
  }
  archive->mode = mode == zip_mode_write ? zip_mode_write : zip_mode_read;
  const bool opened = archive->mode == zip_mode_write
                          ? open_for_writing(archive_path, member_name, tag, type, archive.get())
                          : open_for_reading(archive_path, member_name, archive.get());
  return opened ? archive.release() : nullptr;
}

size_t zread(void* buffer, size_t item_size, size_t item_count, ZIP_ARCHIVE* handle) {
  if (!handle || handle->mode != zip_mode_read || !buffer || item_size == 0) return 0;
  const size_t request = item_count > std::numeric_limits<size_t>::max() / item_size
                             ? std::numeric_limits<size_t>::max()
                             : item_size * item_count;
  const std::span<uint8_t> out(static_cast<uint8_t*>(buffer), request);
  const size_t delivered = handle->header.type == archive_type_run_length
                               ? read_run_length(handle, out)
                               : read_stored(handle, out);
  return delivered / item_size;
}

size_t zwrite(const void* buffer, size_t item_size, size_t item_count, ZIP_ARCHIVE* handle) {
  if (!handle || handle->mode != zip_mode_write || !buffer || item_size == 0) return 0;
  if (item_count > largest_archive / item_size) {
    handle->member_incomplete = true;
    return 0;
  }
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(buffer), item_size * item_count);
  // A run-length member can grow by two bytes for each byte given.
  const uint64_t growth = handle->header.type == archive_type_run_length
                              ? 2 * uint64_t{bytes.size()} + 2
                              : bytes.size();
  if (handle->original_size + handle->member_data.size() + growth > largest_archive) {
    handle->member_incomplete = true;
    return 0;
  }
  if (handle->header.type == archive_type_run_length)
    handle->encoder.push(bytes, &handle->member_data);
  else
    handle->member_data.insert(handle->member_data.end(), bytes.begin(), bytes.end());
  return item_count;
}

bool zclose(ZIP_ARCHIVE** handle) {
  if (!handle || !*handle) return true;
  std::unique_ptr<ZIP_ARCHIVE> archive(*handle);
  *handle = nullptr;
  return archive->mode != zip_mode_write || close_writing(archive.get());
}
