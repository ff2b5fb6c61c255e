#pragma once
// Text literals in Windows-1252. The sources are UTF-8, and so is what the compilers make of a
// plain literal, but every text the kit handles is Windows-1252: a literal that holds a character
// beyond ASCII takes the suffix _cp1252 ("Lördag"_cp1252) and is converted while compiling, into
// the same bytes with every compiler. A character that the code page lacks, or a malformed
// sequence, stops the build.

#include <cstddef>
#include <string_view>

#include "base/windows_1252.h"

namespace windows_1252_detail {

// Not constexpr on purpose: reaching it while compiling a literal is the build error, and its
// name is what the compiler shows.
inline void character_outside_windows_1252() {}

// A UTF-8 literal converted to Windows-1252 and zero-terminated; the converted text is never
// longer than the UTF-8 one, so the literal's own size holds it.
template <std::size_t Size>
struct Windows1252Literal {
  char bytes[Size] = {};

  // Implicit, so that the literal operator template below can take the literal itself.
  constexpr Windows1252Literal(const char (&utf8)[Size]) {
    const std::string_view text(utf8, Size - 1);
    std::size_t at = 0;
    std::size_t out = 0;
    while (at < text.size()) {
      const DecodedCharacter decoded = decode_utf8(text, at);
      const int byte = decoded.valid ? windows_1252_from_code_point(decoded.code_point) : -1;
      if (byte < 0) character_outside_windows_1252();
      bytes[out++] = static_cast<char>(byte);
    }
  }
};

}  // namespace windows_1252_detail

// "Café"_cp1252 is the zero-terminated Windows-1252 text "Caf\xE9".
template <windows_1252_detail::Windows1252Literal text>
constexpr const char* operator""_cp1252() {
  return text.bytes;
}
