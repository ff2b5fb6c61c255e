/*
 * Converts archive headers, directory entries and run-length data between bytes and values,
 * working only in memory. The encoding functions append to the caller's vector, so the order of
 * calls becomes the order in the archive. The run-length decoder and encoder keep an unfinished
 * run between calls, which lets data be cut into pieces anywhere; an encoded stream is complete
 * only after finish.
 */
#include "framework/support/archive_format.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"

namespace {

// A run covers at most 127 copies: its count byte is count + 128.
constexpr size_t longest_run = 127;
// A byte up to 128 stands for itself; 129 to 255 announce 1 to 127 copies of the next byte. A lone
// value of 129 or more therefore needs a pair: 200 is written as 129, 200.
constexpr uint8_t first_run_byte = 129;

}  // namespace

ArchiveHeader decode_archive_header(std::span<const uint8_t, archive_header_size> bytes) {
  return {get_le_i32(bytes.data()), get_le_u32(bytes.data() + 4), get_le_u32(bytes.data() + 8)};
}

ArchiveEntry decode_archive_entry(std::span<const uint8_t, archive_entry_size> bytes) {
  ArchiveEntry entry{get_le_u32(bytes.data()), get_le_u32(bytes.data() + 4), std::nullopt};
  const uint8_t* name = bytes.data() + 8;
  const uint8_t* terminator = std::find(name, name + archive_name_field_size, uint8_t{0});
  // A zero in the first byte gives an empty name, not a missing one; only a field without a zero
  // leaves the name unset.
  if (terminator != name + archive_name_field_size) entry.name.emplace(name, terminator);
  return entry;
}

void encode_archive_header(const ArchiveHeader& header, std::vector<uint8_t>* out) {
  uint8_t bytes[archive_header_size];
  put_le_i32(bytes, header.type);
  put_le_u32(bytes + 4, header.tag);
  put_le_u32(bytes + 8, header.member_count);
  out->insert(out->end(), bytes, bytes + archive_header_size);
}

void encode_archive_entry(const ArchiveEntry& entry, std::vector<uint8_t>* out) {
  // Starting from zeros supplies the name's terminator and clears the rest of the field.
  uint8_t bytes[archive_entry_size] = {};
  put_le_u32(bytes, entry.offset);
  put_le_u32(bytes + 4, entry.size);
  if (entry.name) {
    const size_t length = std::min(entry.name->size(), archive_name_field_size - 1);
    std::memcpy(bytes + 8, entry.name->data(), length);
  }
  out->insert(out->end(), bytes, bytes + archive_entry_size);
}

bool archive_name_fits(std::string_view name) {
  return name.size() < archive_name_field_size && name.find('\0') == std::string_view::npos;
}

std::optional<ArchiveLayout> archive_layout(int32_t stored_type) {
  switch (stored_type) {
    case archive_type_old_stored: return ArchiveLayout{archive_type_stored, 250};
    case archive_type_old_run_length: return ArchiveLayout{archive_type_run_length, 250};
    case archive_type_stored:
    case archive_type_run_length: return ArchiveLayout{stored_type, archive_directory_entries};
    default: return std::nullopt;
  }
}

bool archive_member_fits(uint32_t offset, uint32_t size, uint64_t file_size) {
  // Added in 64 bits: in 32, an offset of 0xFFFFFFFF with a size of 2 would wrap to 1 and seem to
  // fit.
  return uint64_t{offset} + size <= file_size;
}

size_t RunLengthDecoder::decode(std::span<const uint8_t> input, size_t* consumed,
                                std::span<uint8_t> out) {
  size_t taken = 0;
  size_t produced = 0;
  while (produced < out.size()) {
    // Copies left from an earlier call go out before more input is read. Given 131, 65 and room
    // for two bytes, this call writes 65 twice and the next one writes the third, even with no
    // input.
    if (pending_count_ > 0) {
      const size_t copies = std::min(pending_count_, out.size() - produced);
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(produced), copies, pending_value_);
      produced += copies;
      pending_count_ -= copies;
      continue;
    }
    if (taken == input.size()) break;
    const uint8_t byte = input[taken++];
    // Tested before the run check, because a value byte may itself be 129 or more.
    if (awaited_count_ > 0) {
      pending_count_ = awaited_count_;
      pending_value_ = byte;
      awaited_count_ = 0;
    } else if (byte < first_run_byte) {
      out[produced++] = byte;
    } else {
      awaited_count_ = static_cast<uint8_t>(byte - 128);
    }
  }
  *consumed = taken;
  return produced;
}

void RunLengthEncoder::push(std::span<const uint8_t> bytes, std::vector<uint8_t>* sink) {
  for (const uint8_t byte : bytes) {
    // A run is split at 127: 130 equal bytes become 255, value, 131, value.
    if (run_length_ > 0 && byte == run_value_ && run_length_ < longest_run) {
      ++run_length_;
      continue;
    }
    finish(sink);
    run_value_ = byte;
    run_length_ = 1;
  }
}

void RunLengthEncoder::finish(std::vector<uint8_t>* sink) {
  if (run_length_ == 1 && run_value_ < first_run_byte) {
    sink->push_back(run_value_);
  } else if (run_length_ > 0) {
    sink->push_back(static_cast<uint8_t>(run_length_ + 128));
    sink->push_back(run_value_);
  }
  run_length_ = 0;
}

std::vector<uint8_t> run_length_encode(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> encoded;
  RunLengthEncoder encoder;
  encoder.push(bytes, &encoded);
  encoder.finish(&encoded);
  return encoded;
}

std::vector<uint8_t> build_archive_bytes(int32_t type, uint32_t tag,
                                         const std::vector<ArchiveMemberBytes>& members) {
  const std::optional<ArchiveLayout> layout = archive_layout(type);
  // An unknown type gets the full-size directory, and the header still carries the number as
  // given.
  const size_t entries = layout ? layout->directory_entries : archive_directory_entries;
  size_t offset = archive_header_size + archive_entry_size * entries;
  std::vector<uint8_t> bytes;
  bytes.reserve(offset);
  encode_archive_header({type, tag, static_cast<uint32_t>(members.size())}, &bytes);
  // Unused entries are written too, as zeros, because the offsets count the whole directory: with
  // 250 entries the data starts at 12 + 268 * 250 = 67012.
  for (size_t i = 0; i < entries; ++i) {
    ArchiveEntry entry;
    if (i < members.size()) {
      entry = {static_cast<uint32_t>(offset), static_cast<uint32_t>(members[i].data.size()),
               members[i].name};
      offset += members[i].data.size();
    }
    encode_archive_entry(entry, &bytes);
  }
  for (const ArchiveMemberBytes& member : members)
    bytes.insert(bytes.end(), member.data.begin(), member.data.end());
  return bytes;
}
