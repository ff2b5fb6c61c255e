#pragma once
// The code page of every text the kit handles: Windows-1252, one byte a character. Conversions
// happen only where a text leaves or enters the kit (a window title, a terminal, a dialog
// template, a registry file), and all of them go through this one table.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of one Windows-1252 byte. The five bytes the code page leaves
// unassigned map to the C1 controls of the same value, so every byte survives a round trip.
constexpr char32_t code_point_from_windows_1252(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
constexpr int windows_1252_from_code_point(char32_t code_point);

std::string utf8_from_windows_1252(std::string_view text);

// Decodes UTF-8 into Windows-1252. A character the code page lacks, and a malformed or cut
// sequence, becomes `missing`; with `missing` 0 it is dropped.
std::string windows_1252_from_utf8(std::string_view text, char missing = 0);

// Windows-1252 to UTF-16, keeping at most `max_units` - 1 units (room for a terminating zero).
std::u16string utf16_from_windows_1252(std::string_view text, std::size_t max_units);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

// One UTF-8 sequence.
struct DecodedCharacter {
  char32_t code_point = 0;
  bool valid = false;  // false for a stray byte or a cut or malformed sequence
};

// Decodes the sequence that starts at `text[at]` and moves `at` past it; a malformed sequence
// moves `at` by one byte and comes back not valid, with the byte itself as its code point.
constexpr DecodedCharacter decode_utf8(std::string_view text, std::size_t& at);

// Appends `code_point` as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// The table and the decoder are usable while compiling, so that text literals can be converted
// by the same code (base/windows_1252_literal.h).

namespace windows_1252_detail {

// Code points of the bytes 0x80-0x9F.
inline constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length of the sequence that `lead` starts, 0 when it starts none.
constexpr int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace windows_1252_detail

constexpr char32_t code_point_from_windows_1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return windows_1252_detail::high_controls[byte - 0x80];
  return byte;
}

constexpr int windows_1252_from_code_point(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<int>(code_point);
  const auto& high = windows_1252_detail::high_controls;
  for (std::size_t i = 0; i < high.size(); ++i)
    if (high[i] == code_point) return static_cast<int>(0x80 + i);
  return -1;
}

constexpr DecodedCharacter decode_utf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = windows_1252_detail::sequence_length(lead);
  const DecodedCharacter stray{lead, false};
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return stray;
  }
  char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return stray;
    }
    code_point = (code_point << 6) | (next & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return {code_point, true};
}
