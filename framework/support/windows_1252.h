#pragma once
// Conversion between the editor's Windows-1252 texts and the UTF-8 that window systems speak.

#include <string>
#include <string_view>

std::string utf8_from_windows_1252(std::string_view text);

// The Windows-1252 byte of a Unicode code point, or -1 when the code page has none.
int windows_1252_from_code_point(char32_t code_point);

// Decodes UTF-8 and keeps the characters that Windows-1252 can hold; others are dropped.
std::string windows_1252_from_utf8(std::string_view text);
