#pragma once
#include <cstddef>
// How freed memory is kept. A program that takes and frees picture-sized blocks over and over
// (a batch run loads a bitmap, converts it and frees it, for every file of a folder) would by
// default hand each block back to the system and get it again as fresh pages, which the system
// fills one fault at a time; on virtual machines that costs more than the conversion itself.

// Keeps freed blocks of up to tens of megabytes in the process for the next request instead of
// returning them to the system. Call once at start, before anything large is allocated.
void keep_freed_memory_for_reuse();

// Readies `bytes` of the heap for what comes next, its pages brought in with one call instead of
// a fault for every four kilobytes. For a run that is about to take picture-sized blocks; needs
// keep_freed_memory_for_reuse() first, so that the readied memory stays in the heap once it is
// handed back.
void ready_heap(size_t bytes);

// A block of at least `bytes` that is about to be filled, for which faulting each small page in
// as it is first touched would cost more than the filling: in large pages where the system has
// them when it is large enough to hold one, else with its pages brought in at once. Freed with
// std::free. Null when memory runs out.
void* allocate_large(size_t bytes);
