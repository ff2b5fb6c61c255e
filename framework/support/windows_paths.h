#pragma once
// The framework's file operations with Windows file semantics: every file it opens, tests,
// renames or deletes is found without regard to case, and `\` separates folders as well as `/`.

#include <cstdio>
#include <string_view>

#include "base/path_resolver.h"

// fopen with the semantics above: read modes ("r...") open an existing case-insensitive match,
// write and append modes reuse one. A folder is never opened as a file. Null when the file
// cannot be opened, or when `path` or `mode` is null or empty.
FILE* open_file(const char* path, const char* mode);

// Deletes the file (never a folder) that `path` names, matched without regard to case. True when
// a file was deleted.
bool remove_file(std::string_view path);

// Renames the file `from` (matched without regard to case) to `to`, replacing a file that `to`
// already names. True on success.
bool rename_file(std::string_view from, std::string_view to);
