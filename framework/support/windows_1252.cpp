/*
 * Converts text between Windows-1252 and UTF-8, one character at a time, by way of code points.
 * Bytes 0x80 to 0x9F go through a table, which one direction indexes and the other searches; the
 * remaining bytes equal their code points. Reading UTF-8 drops malformed bytes and characters that
 * Windows-1252 cannot hold.
 */
#include "framework/support/windows_1252.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80-0x9F. The five bytes that the code page leaves unassigned map
// to the C1 control characters of the same value, so that every byte survives a round trip.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t code_point_of(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return high_controls[byte - 0x80];
  return byte;
}

// Three bytes are enough, since the largest code point in the table is 0x2122. For example, 0x20AC
// becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf8_from_windows_1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append_utf8(out, code_point_of(static_cast<uint8_t>(c)));
  return out;
}

int windows_1252_from_code_point(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<int>(code_point);
  for (size_t i = 0; i < high_controls.size(); ++i)
    if (high_controls[i] == code_point) return static_cast<int>(0x80 + i);
  return -1;
}

std::string windows_1252_from_utf8(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;  // a stray or cut byte is skipped
      continue;
    }
    // The mask strips the length bits from the lead byte: for length 3 it is 0x0F, so 0xE2 leaves
    // 2.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    // A broken sequence moves on by one byte only, so that a character starting inside it is still
    // read: C3 41 yields "A".
    i += valid ? length : 1;
    if (!valid) continue;
    const int byte = windows_1252_from_code_point(c);
    if (byte >= 0) out += static_cast<char>(byte);
  }
  return out;
}
