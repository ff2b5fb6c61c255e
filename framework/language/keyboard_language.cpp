/*
 * Maps a Windows language identifier to a language of the framework; a primary language without a
 * case here becomes English.
 */
#include "framework/language/language.h"

int language_from_keyboard_layout(unsigned language_id) {
  constexpr unsigned sublanguage_us = 1;
  const unsigned primary = language_id & 0x3FF;
  switch (primary) {
    case 0x06: return language_danish;
    case 0x07: return language_german;
    case 0x09:
      // 0x0409 has 1 in its upper six bits and gives US English; 0x0809 has 2 and gives English.
      return ((language_id >> 10) & 0x3F) == sublanguage_us ? language_english_us
                                                            : language_english;
    case 0x0A: return language_spanish;
    case 0x0C: return language_french;
    case 0x10: return language_italian;
    case 0x13: return language_dutch;
    case 0x14: return language_norwegian;
    case 0x16: return language_portuguese;
    case 0x1D: return language_swedish;
    default: return language_english;
  }
}
