#pragma once
// Windows file semantics on a case-sensitive file system. The game's files come from a
// case-insensitive file system and its texts write `\` between folders, so "DEFAULT_PIC.RGN" and
// "data\default_pic.rgn" must reach the same file. Every program of the kit finds its files
// through these functions.

#include <filesystem>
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

// The entry of `folder` (the current folder when empty) whose name equals `wanted` without regard
// to case. Several can exist on a case-sensitive file system: the smallest in byte order is
// taken, so the choice never depends on the order in which the folder lists them.
std::optional<std::string> find_folded_name(const std::string& folder, std::string_view wanted);

// The name of the file `path` as its folder lists it: on a case-insensitive file system a file
// opened as "england.league" may be listed as "England.league". The name as given when the
// folder lists no such entry.
std::string name_as_listed(const std::filesystem::path& path);

// The path under which `path` exists: the path itself when it exists as written, otherwise the
// path whose components match it without regard to case (an exact component wins over a folded
// one). Nothing when there is no such entry.
std::optional<std::string> find_existing_path(std::string_view path);

// The path at which to create or replace the file `path`: an existing entry whose name matches
// without regard to case, so that no second file differing only in case appears; otherwise the
// name as given inside its folder, the folder matched without regard to case.
std::string path_for_writing(std::string_view path);

// `relative` (separated by "/" or "\") inside `folder`, each part matched without regard to case
// when the exact name does not exist (a part that matches nothing is kept as written, so the
// result can name a file to create). Nothing when `relative` is empty, absolute, holds a colon (a
// drive or a stream) or a ".." part, or names nothing but the folder: a name read from a file
// that anybody may have written never leads outside the folder.
std::optional<std::filesystem::path> file_in_folder(const std::filesystem::path& folder,
                                                    std::string_view relative);
