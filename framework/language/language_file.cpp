/*
 * Converts between the bytes of a language database and its header and record structures. A reader
 * takes the header first, because its column count fixes both where the records begin and how long
 * each one is; the records can then be read one at a time. Reading handles either byte order,
 * while write_ldb produces little-endian only.
 */
#include "framework/language/language_file.h"

#include <algorithm>
#include <cstring>

#include "base/byte_io.h"

namespace {

void put_field(ByteWriter& writer, const std::string& text, size_t size) {
  std::vector<uint8_t> field(size, 0);
  // At most size - 1 characters are copied into the zeroed field, so a terminating zero always
  // remains: a text of 600 characters keeps 549 in a field of 550.
  std::memcpy(field.data(), text.data(), std::min(text.size(), size - 1));
  writer.bytes(field);
}

}  // namespace

int32_t ldb_number(std::span<const uint8_t, 4> bytes, bool swapped) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // The bytes 01 00 00 00 give 1, or 16777216 when swapped. Shifting makes the result
    // independent of the machine's own byte order.
    const int shift = swapped ? 8 * (3 - i) : 8 * i;
    value |= uint32_t(bytes[i]) << shift;
  }
  return static_cast<int32_t>(value);
}

bool read_ldb_header(std::span<const uint8_t> bytes, bool swapped, LdbHeader* header) {
  if (bytes.size() < ldb_header_fixed_size) return false;
  auto number = [&](size_t offset) {
    return ldb_number(bytes.subspan(offset).first<4>(), swapped);
  };
  header->version = number(0);
  header->string_count = number(4);
  header->column_count = number(8);
  header->column_codes.clear();
  // The three numbers are already stored when this fails, and open_database relies on that. The
  // 64-bit product keeps a huge column count from overflowing.
  if (header->column_count < 0 ||
      bytes.size() < ldb_header_fixed_size + 4 * uint64_t(header->column_count))
    return false;
  for (int32_t i = 0; i < header->column_count; ++i)
    header->column_codes.push_back(number(ldb_header_fixed_size + 4 * size_t(i)));
  return true;
}

std::string ldb_field_text(std::span<const uint8_t> field) {
  // A field without a zero gives all its bytes.
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return std::string(field.begin(), end);
}

LdbRecord read_ldb_record(std::span<const uint8_t> record, int32_t columns, bool swapped,
                          int32_t only_column) {
  LdbRecord result;
  result.source = ldb_field_text(record.subspan(0, ldb_text_size));
  result.argument_format = ldb_field_text(record.subspan(ldb_text_size, ldb_format_size));
  // Sized for every column even if only one is read, so that column j is always entry j - 1.
  result.translations.resize(columns > 1 ? size_t(columns) - 1 : 0);
  for (int32_t j = 1; j < columns; ++j) {
    if (only_column > 0 && j != only_column) continue;
    // Column 2 starts at 550 + 30 + 590 = 1170, and its order numbers at 1720. The record must
    // hold ldb_record_size bytes, as subspan does not check.
    const size_t offset = ldb_text_size + ldb_format_size + ldb_column_size * size_t(j - 1);
    LdbTranslation& translation = result.translations[size_t(j) - 1];
    translation.text = ldb_field_text(record.subspan(offset, ldb_text_size));
    for (size_t k = 0; k < ldb_order_count; ++k)
      translation.order[k] =
          ldb_number(record.subspan(offset + ldb_text_size + 4 * k).first<4>(), swapped);
  }
  return result;
}

std::vector<uint8_t> write_ldb(const LdbHeader& header, const std::vector<LdbRecord>& records) {
  ByteWriter writer;
  writer.i32(header.version);
  // Both counts come from the vectors, not from the header's own count fields, so they match what
  // is written.
  writer.i32(static_cast<int32_t>(records.size()));
  writer.i32(static_cast<int32_t>(header.column_codes.size()));
  for (int32_t code : header.column_codes) writer.i32(code);
  const size_t columns = header.column_codes.size();
  for (const LdbRecord& record : records) {
    put_field(writer, record.source, ldb_text_size);
    put_field(writer, record.argument_format, ldb_format_size);
    for (size_t j = 1; j < columns; ++j) {
      const LdbTranslation empty;
      // A missing translation is written as empty fields, which keeps all records the same length.
      const LdbTranslation& translation =
          j - 1 < record.translations.size() ? record.translations[j - 1] : empty;
      put_field(writer, translation.text, ldb_text_size);
      for (int32_t order : translation.order) writer.i32(order);
    }
  }
  return writer.take();
}
