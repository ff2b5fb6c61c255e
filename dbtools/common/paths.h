#pragma once
// Joining a folder and a file name into a path.

#include <cstddef>

// The longest path join_path gives, in bytes without the terminating zero.
constexpr std::size_t joined_path_limit = 4095;

// `folder` and `name` joined with "/" (none when the folder already ends in "/" or "\"; an empty
// folder gives the name alone). The result lives in one buffer shared by every caller and stays
// valid until the next join: copy what you keep. A path longer than joined_path_limit gives the
// empty string, which names no file, rather than a shortened path that might name another one.
const char* join_path(const char* folder, const char* name);
