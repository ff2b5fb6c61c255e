#pragma once
// The layout of the framework's archive files ("zip files"): a 12-byte header, a directory of
// fixed-size entries, then the members' bytes, stored as they are or run-length encoded. Bytes
// in, values out: no files are opened here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t archive_type_stored = 3;
constexpr int32_t archive_type_run_length = 4;
// The older forms of types 3 and 4, whose directory holds 250 entries.
constexpr int32_t archive_type_old_stored = 1;
constexpr int32_t archive_type_old_run_length = 2;

constexpr size_t archive_header_size = 12;
constexpr size_t archive_entry_size = 268;
constexpr size_t archive_name_field_size = 260;
constexpr size_t archive_directory_entries = 1000;
constexpr size_t archive_old_directory_entries = 250;
// Bytes before the first member of an archive of type 3 or 4: 268012.
constexpr size_t archive_data_start =
    archive_header_size + archive_entry_size * archive_directory_entries;

struct ArchiveHeader {
  int32_t type = 0;
  uint32_t tag = 0;
  uint32_t member_count = 0;
};

struct ArchiveEntry {
  uint32_t offset = 0;  // of the member's data from the start of the file
  uint32_t size = 0;    // of the member's data in the file
  // The name up to its terminator; nothing when the field holds none, so that such an entry
  // matches no name.
  std::optional<std::string> name;
};

// Reads the fields from blocks of exactly their size.
ArchiveHeader decode_archive_header(std::span<const uint8_t, archive_header_size> bytes);
ArchiveEntry decode_archive_entry(std::span<const uint8_t, archive_entry_size> bytes);

void encode_archive_header(const ArchiveHeader& header, std::vector<uint8_t>* out);
// Writes the entry; a missing name leaves the field zero. The name must be shorter than the
// field.
void encode_archive_entry(const ArchiveEntry& entry, std::vector<uint8_t>* out);

// Whether `name` fits a directory entry with its terminator.
bool archive_name_fits(std::string_view name);

// The type that a reader works with (1 reads as 3, 2 as 4) and its directory's entry count;
// nothing for a type that is no archive's.
struct ArchiveLayout {
  int32_t type = 0;
  size_t directory_entries = 0;
};
std::optional<ArchiveLayout> archive_layout(int32_t stored_type);

// Whether a member of `size` bytes at `offset` lies wholly within a file of `file_size` bytes.
bool archive_member_fits(uint32_t offset, uint32_t size, uint64_t file_size);

// Decodes run-length data that arrives in pieces: a run can end one piece and go on in the next,
// or its value byte can be the first of the next piece.
class RunLengthDecoder {
 public:
  // Decodes from `input` into `out` until `out` is full or `input` is used up; returns the bytes
  // written, and `*consumed` receives the input bytes taken.
  size_t decode(std::span<const uint8_t> input, size_t* consumed, std::span<uint8_t> out);
  // True when no run is waiting to be handed out or to receive its value byte.
  bool idle() const { return pending_count_ == 0 && awaited_count_ == 0; }

 private:
  size_t pending_count_ = 0;  // copies of pending_value_ still to hand out
  uint8_t pending_value_ = 0;
  uint8_t awaited_count_ = 0;  // a run byte was read; its value byte comes next
};

// Encodes bytes into run-length data, appended to the sink given at each call.
class RunLengthEncoder {
 public:
  void push(std::span<const uint8_t> bytes, std::vector<uint8_t>* sink);
  // Writes the pending run: a single value below 129 as itself, anything else as a pair.
  void finish(std::vector<uint8_t>* sink);

 private:
  uint8_t run_value_ = 0;
  size_t run_length_ = 0;
};

// `bytes` run-length encoded in one piece.
std::vector<uint8_t> run_length_encode(std::span<const uint8_t> bytes);

// One member of an archive built in memory: its name and the bytes as they stand in the file
// (already encoded for a run-length archive).
struct ArchiveMemberBytes {
  std::string name;
  std::vector<uint8_t> data;
};

// A whole archive of `type` (1 to 4, or any other number for a file that is meant to be
// refused) with its members one after the other behind the directory.
std::vector<uint8_t> build_archive_bytes(int32_t type, uint32_t tag,
                                         const std::vector<ArchiveMemberBytes>& members);
