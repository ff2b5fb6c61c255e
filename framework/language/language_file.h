#pragma once
// The language database file: a header with the version, the number of strings and the language
// code of each column, then one fixed-size record per string holding the English source text,
// the argument format, and for every further column a translation and its ten argument order
// numbers. Numbers are 32-bit little-endian unless the file is marked for the other byte order;
// texts are zero-terminated in fixed fields. Bytes only: no files are opened here.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr size_t ldb_text_size = 550;   // a source text or a translation: 549 characters
constexpr size_t ldb_format_size = 30;  // the argument format: 29 characters
constexpr size_t ldb_order_count = 10;  // value markers of one translation
constexpr size_t ldb_column_size = ldb_text_size + ldb_order_count * 4;  // 590
constexpr size_t ldb_header_fixed_size = 12;

// The last four bytes of a file whose numbers are stored in the other byte order.
constexpr uint32_t ldb_swapped_marker = 0xF1FFFFF1;

// Bytes of one string record of a database with `columns` columns: 590 x columns - 10.
constexpr uint64_t ldb_record_size(int32_t columns) {
  return uint64_t(ldb_column_size) * uint64_t(columns) - ldb_order_count;
}

struct LdbHeader {
  int32_t version = 1;
  int32_t string_count = 0;
  int32_t column_count = 0;
  std::vector<int32_t> column_codes;  // column 0 holds the source texts
};

struct LdbTranslation {
  std::string text;                              // a backspace (8) wherever a value goes
  std::array<int32_t, ldb_order_count> order{};  // value taken by the k-th backspace
};

struct LdbRecord {
  std::string source;
  std::string argument_format;
  std::vector<LdbTranslation> translations;  // columns 1 to C - 1
};

// Reads a 32-bit number, byte-swapped when `swapped`.
int32_t ldb_number(std::span<const uint8_t, 4> bytes, bool swapped);

// Reads the header from the start of a file. False when the bytes end before it does. The
// version is returned as read: whether it is 1 or 2 is the caller's to judge.
bool read_ldb_header(std::span<const uint8_t> bytes, bool swapped, LdbHeader* header);

// The offset of the first string record.
inline uint64_t ldb_first_record_offset(const LdbHeader& header) {
  return ldb_header_fixed_size + 4 * uint64_t(header.column_count);
}

// The text of a fixed field: its bytes up to the first zero.
std::string ldb_field_text(std::span<const uint8_t> field);

// Reads one whole record (ldb_record_size bytes): the source, the argument format and, when
// `only_column` is 1 or more, just that column's translation (the others stay empty); with 0,
// every column.
LdbRecord read_ldb_record(std::span<const uint8_t> record, int32_t columns, bool swapped,
                          int32_t only_column = 0);

// The bytes of a whole database, little-endian. Texts longer than their fields are cut to fit.
std::vector<uint8_t> write_ldb(const LdbHeader& header, const std::vector<LdbRecord>& records);
