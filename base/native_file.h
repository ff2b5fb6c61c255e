#pragma once
// The few calls on open files that differ between systems, for the writers and readers of base.
// A file is the C library's descriptor; failures leave the reason in errno, as the POSIX calls do,
// so that every system reports them in the same words.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace native_file {

// Creates `path` for writing, failing with EEXIST when it exists. -1 on failure.
int create_new(const std::filesystem::path& path);
// Opens an existing regular file for reading; -1 on failure (EISDIR for a folder).
int open_for_reading(const std::filesystem::path& path);
// Opens an existing file for reading and writing; -1 on failure.
int open_for_update(const std::filesystem::path& path);
// Opens `path` for reading and writing, creating it empty when it does not exist; -1 on failure.
int open_or_create(const std::filesystem::path& path);
// Bytes moved, 0 at the end of the file, -1 on failure (interrupted calls are retried).
std::ptrdiff_t read_some(int fd, void* bytes, std::size_t size);
std::ptrdiff_t write_some(int fd, const void* bytes, std::size_t size);
// Reads or writes exactly `size` bytes; a file that ends early is EIO.
bool read_all(int fd, void* bytes, std::size_t size);
bool write_all(int fd, const void* bytes, std::size_t size);
bool seek(int fd, int64_t offset);
bool set_length(int fd, int64_t length);
// The length of an open file, -1 on failure.
int64_t length(int fd);
// Pushes the file's data to the disk.
bool sync(int fd);
// Asks the system to start writing the file to the disk without waiting; only a hint.
void start_writeback(int fd);
bool close(int fd);

// A private, copy-on-write mapping of the first `length` bytes of the file, read in at once;
// null where the file cannot be mapped. Freed with unmap.
void* map_private(int fd, std::size_t length);
void unmap(void* address, std::size_t length);

// An exclusive lock on the whole file, held until it is closed. `try_lock` does not wait.
void lock(int fd);
bool try_lock(int fd);
// Gives the file the owner, group and permissions of `model` when that is a regular file. An
// owner or group that this process may not give is left as it is: the permissions still follow.
void copy_owner_and_permissions(int fd, const std::filesystem::path& model);

// The file that writing `path` reaches: `path` itself, or, when it is a symbolic link, what the
// chain of links ends at, a relative link read from the link's own folder. The end need not
// exist. False, with errno set (ELOOP for a chain that does not end), when it cannot be followed.
bool follow_links(const std::filesystem::path& path, std::filesystem::path* reached);
// Whether `path` is an existing regular file that this process may not write to. The superuser
// may write to any file, so for it a file is read-only when nobody has the permission to write.
bool is_read_only(const std::filesystem::path& path);
// Whether the open file is still the one that `path` names (it was not removed or replaced
// since it was opened). Where an open file can be neither removed nor replaced, always true.
bool is_file_at(int fd, const std::filesystem::path& path);

// Renames `from` over `to`, replacing it in one step.
bool replace(const std::filesystem::path& from, const std::filesystem::path& to);
bool remove(const std::filesystem::path& path);
// Gives the file `existing` the second name `link` (a hard link: the same bytes, no copy). Fails
// where the file system has no hard links, or across file systems.
bool make_hard_link(const std::filesystem::path& existing, const std::filesystem::path& link);
// Pushes the entries of a folder (the renames into it) to the disk where the system can.
void sync_folder(const std::filesystem::path& folder);

}  // namespace native_file
