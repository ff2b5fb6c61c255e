#include "base/windows_1252.h"

#include <array>

namespace {

// Code points of the bytes 0x80-0x9F.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length of the sequence that `lead` starts, 0 when it starts none.
int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

char32_t code_point_from_windows_1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return high_controls[byte - 0x80];
  return byte;
}

int windows_1252_from_code_point(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<int>(code_point);
  for (std::size_t i = 0; i < high_controls.size(); ++i)
    if (high_controls[i] == code_point) return static_cast<int>(0x80 + i);
  return -1;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

DecodedCharacter decode_utf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = sequence_length(lead);
  DecodedCharacter stray{lead, false};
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

std::string utf8_from_windows_1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append_utf8(out, code_point_from_windows_1252(static_cast<unsigned char>(c)));
  return out;
}

std::string windows_1252_from_utf8(std::string_view text, char missing) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const DecodedCharacter decoded = decode_utf8(text, at);
    const int byte = decoded.valid ? windows_1252_from_code_point(decoded.code_point) : -1;
    if (byte >= 0) {
      out += static_cast<char>(byte);
    } else if (missing != 0) {
      out += missing;
    }
  }
  return out;
}

std::u16string utf16_from_windows_1252(std::string_view text, std::size_t max_units) {
  std::u16string out;
  for (char c : text) {
    if (out.size() + 1 >= max_units) break;
    out += static_cast<char16_t>(code_point_from_windows_1252(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string utf8_from_utf16(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool high = c >= 0xD800 && c < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}
