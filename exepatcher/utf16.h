#pragma once
// Text conversions between Windows-1252 (the program's texts), UTF-16 (dialog templates) and
// UTF-8 (the terminal).

#include <cstddef>
#include <string>
#include <string_view>

namespace exepatcher {

// Windows-1252 to UTF-16, keeping at most `max_units` - 1 characters (room for the zero).
std::u16string windows1252_to_utf16(std::string_view text, std::size_t max_units);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
// Windows-1252 to UTF-8.
std::string windows1252_to_utf8(std::string_view text);
// UTF-8 to Windows-1252; characters the code page lacks become '?'.
std::string utf8_to_windows1252(std::string_view text);

}  // namespace exepatcher
