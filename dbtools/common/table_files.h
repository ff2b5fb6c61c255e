#pragma once
// Where the files of a database lie, and how they are replaced when it is saved.
//
// The database comes from a case-insensitive file system and its index uses "\" between folder
// names, so names are matched without regard to case when the exact name does not exist
// (file_in_folder). A table file name comes from index.dat, which anybody may have edited: a name
// that would lead outside the database folder is refused. Every file a save replaces is written
// through an AtomicFile and installed only once all of them are complete.

#include <cstdio>
#include <string>
#include <string_view>

#include "base/atomic_file.h"
#include "base/path_resolver.h"

// The database folder of `path`: the path cut at its first "index.dat" (matched without regard
// to case), so the index file itself may be given; the path unchanged otherwise. "\" becomes "/".
std::string database_folder_of(std::string_view path);

// Gives an open table or index file a buffer of a megabyte; call before the first read or write.
void use_large_buffer(FILE* file);
