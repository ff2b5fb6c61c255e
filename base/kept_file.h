#pragma once
// Keeping a file as it is before it is replaced: a second name of the same bytes (a hard link,
// which costs no copy and stays as it is, since a replacement is always a new file renamed over
// the old name), or a copy where the file system has no hard links.

#include <filesystem>
#include <string>

enum class KeptAs { link, copy, nothing };

// Keeps `file` under the new name `kept` (its folder must exist; `kept` must not). A symbolic
// link is followed: what is kept is the file it points to. On failure, `failure` (when given)
// receives the reason and no file is left at `kept`.
KeptAs keep_file(const std::filesystem::path& file, const std::filesystem::path& kept,
                 std::string* failure = nullptr);
