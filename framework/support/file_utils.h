#pragma once
// Small file utilities of the framework: existence tests that follow the game's case-insensitive
// names, the byte-order marker at the end of data files, and a memory swap. Bad arguments are
// reported to the user (severity 1) and give the failure result.

#include <cstdint>
#include <cstdio>

// The last four bytes of a data file that was written on a machine with the other byte order.
constexpr uint32_t byte_order_swapped = 0xF1FFFFF1;
// The last four bytes of a data file written in this machine's byte order.
constexpr uint32_t byte_order_native = 0xF2FFFFF2;
// What read_byte_order_marker answers for a file that carries neither marker.
constexpr uint32_t byte_order_unmarked = 0xF3FFFFF3;

// 1 when `path` names a file that can be opened for reading ("rb"), else 0. A folder is no file.
int file_exists(const char* path);

// 1 when `path` names an existing folder, else 0. One trailing separator is allowed.
int directory_exists(const char* path);

// Makes the folder `path` (its parent must exist): 1 when made, else 0.
int make_directory(const char* path);

// The marker in the last four bytes of `file`: byte_order_swapped or byte_order_native, else
// byte_order_unmarked (also for a file too short to hold one). The read position is kept.
uint32_t read_byte_order_marker(FILE* file);

// Exchanges `length` bytes between the two blocks, byte by byte.
void swap_memory(void* first, void* second, int length);
