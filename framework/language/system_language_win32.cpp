#include <windows.h>

#include <cstdint>

#include "framework/language/language.h"

// The keyboard layout of this thread: its low word is the layout's language identifier.
int system_language() {
  const auto layout = reinterpret_cast<uintptr_t>(GetKeyboardLayout(0));
  return language_from_keyboard_layout(static_cast<unsigned>(layout & 0xFFFF));
}
