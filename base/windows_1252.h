#pragma once
// The code page of every text the kit handles: Windows-1252, one byte a character. Conversions
// happen only where a text leaves or enters the kit (a window title, a terminal, a dialog
// template, a registry file), and all of them go through this one table.

#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of one Windows-1252 byte. The five bytes the code page leaves
// unassigned map to the C1 controls of the same value, so every byte survives a round trip.
char32_t code_point_from_windows_1252(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int windows_1252_from_code_point(char32_t code_point);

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
DecodedCharacter decode_utf8(std::string_view text, std::size_t& at);

// Appends `code_point` as UTF-8.
void append_utf8(std::string& out, char32_t code_point);
