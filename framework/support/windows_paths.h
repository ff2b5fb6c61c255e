#pragma once
// Windows file semantics on a case-sensitive file system. The game's data comes from a
// case-insensitive file system and its texts write `\` between folders, so "DEFAULT_PIC.RGN" and
// "data\default_pic.rgn" must reach the same file. Every file the framework opens, tests, renames
// or deletes goes through these functions.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The separator that the paths we join use.
constexpr char native_separator = '/';

// `path` with every `\` turned into the native separator.
std::string to_native_path(std::string_view path);

// True when `name` matches `pattern`, where `*` stands for any run of characters and `?` for
// exactly one, ignoring the case of ASCII letters.
bool matches_wildcard(std::string_view pattern, std::string_view name);

// The path under which `path` exists: the path itself when it exists as written, otherwise the
// path whose components match it without regard to case (an exact component wins over a folded
// one). Nothing when there is no such entry.
std::optional<std::string> find_existing_path(std::string_view path);

// The path at which to create or replace the file `path`: an existing entry whose name matches
// without regard to case, so that no second file differing only in case appears; otherwise the
// name as given inside its folder, the folder matched without regard to case.
std::string path_for_writing(std::string_view path);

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
