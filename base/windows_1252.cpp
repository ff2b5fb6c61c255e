/*
 * Converts whole texts between Windows-1252, UTF-8 and UTF-16, one character at a time by way of
 * its code point. Both conversions to UTF-8 share append_utf8 as their encoder. Malformed input
 * does not stop a conversion: it is replaced or dropped and the loop goes on.
 */
#include "base/windows_1252.h"

// Surrogates are not filtered here, so utf8_from_utf16 replaces lone ones before calling.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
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
    // decode_utf8 moves `at` forward even on a malformed sequence, so the loop ends.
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
    // Adding to the size instead of subtracting from `max_units` keeps a limit of 0 from wrapping
    // round.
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
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; `++i` consumes the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}
