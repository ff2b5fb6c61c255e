#pragma once
// The languages of the framework. The number is a language's identity in the program and its
// code in the language database.

enum Language {
  language_none = -1,
  language_english = 0,  // ENG_UK, the language of the source texts
  language_english_us = 1,
  language_french = 2,
  language_german = 3,
  language_italian = 4,
  language_spanish = 5,
  language_danish = 6,
  language_dutch = 7,
  language_norwegian = 8,
  language_portuguese = 9,
  language_swedish = 10,
};

constexpr int language_count = 11;
