#pragma once
// Reading members of an archive file by name, and adding members to one. The format itself is in
// archive_format.h.
//
// Adding a member never changes the archive file until zclose: the archive is rewritten whole
// beside it and renamed into place, so an interrupted run, a full disk or a refused member leave
// the old archive as it was.

#include <cstddef>

struct ZIP_ARCHIVE;

constexpr int zip_mode_read = 0;
constexpr int zip_mode_write = 1;

// Opens `member_name` of the archive `archive_path` for reading (mode 0), or adds it as a new
// empty member (mode 1; the archive is made with `type` 3 or 4 and `tag` when it does not
// exist). A tag of 20 is refused. Failures are noted in the message log, except that a handle
// which cannot be allocated is shown. Returns none on failure.
ZIP_ARCHIVE* zopen(const char* archive_path, const char* member_name, int mode, int tag, int type);

// Delivers up to `item_count` items of `item_size` bytes of the current member into `buffer`;
// returns the number of whole items delivered: 0 for a missing handle, one opened for writing,
// or a member with no more data.
size_t zread(void* buffer, size_t item_size, size_t item_count, ZIP_ARCHIVE* handle);

// Appends `item_count` items of `item_size` bytes to the member being added (encoded for type
// 4); returns the number of items taken: 0 for a missing handle, one opened for reading, or data
// that would carry the archive past the 4 GiB its fields can address.
size_t zwrite(const void* buffer, size_t item_size, size_t item_count, ZIP_ARCHIVE* handle);

// Closes the handle, frees it and sets `*handle` to none; a missing handle is ignored. In write
// mode the archive is first rewritten with the new member. Returns false only when that rewrite
// failed (noted in the log; the old archive is kept).
bool zclose(ZIP_ARCHIVE** handle);
