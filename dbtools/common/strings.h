#pragma once
// String functions of the database tools. Texts are single-byte (Windows-1252). Every string
// returned is a new block from std::malloc that the caller frees with std::free.

#include <cstdint>

// A new string with room for `length` characters, empty.
char* string_allocate(int32_t length);
// A new string of at most `length` characters of `text` from `start` on; a range past the end of
// the text is cut at the end.
char* string_substring(const char* text, int32_t start, int32_t length);
// A new copy of `text`.
char* string_duplicate(const char* text);
// `text` reallocated with `tail` appended; the old pointer is no longer valid. A null `text`
// gives a copy of `tail`.
char* string_append(char* text, const char* tail);
// Index of the first `c` in `text`, or -1.
int32_t string_find_char(const char* text, char c);
// Index of the first occurrence of `needle` in `haystack`, or -1; an empty needle is never found.
int32_t string_find(const char* haystack, const char* needle);
// Changes the letters A-Z of `text` to lower case, in place; every other byte stays.
void string_lower(char* text);
// Whether the two texts are equal; null equals only null.
bool string_equal(const char* a, const char* b);
// Whether the two texts are equal with ASCII letters compared regardless of case; null equals
// only null.
bool string_equal_ignoring_case(const char* a, const char* b);
