#pragma once
// The language system: the language database "language.ldb", the current language, and
// `translate`, which renders a source text of the program in the current language.

#include <cstddef>
#include <cstring>
#include <string>

#include "framework/language/languages.h"
#include "framework/language/text_argument.h"

// Room in the destination of translate for a rendered text, terminating zero included.
constexpr size_t translation_capacity = 1024;

// Stores the database path and load mode (1: the current language's texts are held in memory;
// otherwise each lookup reads the file), chooses the start language from the system's language
// and loads it. 1 or 0.
int setup_language(const char* database_path, int load_mode);

// Makes `language` current; with show_progress, a progress bar shows the loading. 1 or 0.
int load_language(int language, int show_progress);

// Drops the loaded texts; no language is current afterwards.
void shutdown_language();

// Forgets everything: the database, the loaded texts, the hooks (tests start each run afresh).
void reset_language_system();

// The current language, -1 when none is loaded.
int get_language();

// The language that the system's settings ask for: the keyboard layout's on Windows, the locale
// variables LC_ALL, LC_MESSAGES and LANG elsewhere.
int system_language();

// The language of a keyboard layout's language identifier: its primary language (the low 10
// bits), and for English the sublanguage (the bits above) that tells US English apart.
int language_from_keyboard_layout(unsigned language_id);

// One entry of the database as find_text gives it.
struct TEXT_RECORD {
  std::string source;           // the English text, without braces
  std::string argument_format;  // renders all values, separated by '~'
  std::string translation;      // a backspace (8) wherever a value goes
  int argument_order[10] = {};  // the value that the k-th backspace takes
};

// Makes `language` current without a database: the agreement rules need only the number.
void select_language_without_texts(int language);

// Looks `text` up; 1 and a copy of the record (and its position, when `index` is given), or 0.
int find_text(TEXT_RECORD* record, const char* text, int* index = nullptr);

// Renders `text` in the current language into `destination` (at most `capacity` bytes, always
// terminated). The arguments are one agreement code per group of the text, then the values of
// its annotations.
char* translate_into(char* destination, size_t capacity, const char* text,
                     const TextArguments& arguments);

// translate(destination, text, arguments...) into a character array, whose size bounds the text.
template <size_t N, typename... Arguments>
char* translate(char (&destination)[N], const char* text, const Arguments&... arguments) {
  return translate_into(destination, N, text, TextArguments{TextArgument(arguments)...});
}

// The rendering as a string, for callers that keep it.
template <typename... Arguments>
std::string translate_text(const char* text, const Arguments&... arguments) {
  char destination[translation_capacity];
  translate_into(destination, sizeof(destination), text, TextArguments{TextArgument(arguments)...});
  return destination;
}

// What the language system asks of the screens: a progress bar while a language loads. Set by
// the layer that has one; without it, nothing is shown.
struct LanguageCallbacks {
  void (*show_progress)(const char* title, int done, int total) = nullptr;
};
void set_language_callbacks(const LanguageCallbacks& callbacks);
