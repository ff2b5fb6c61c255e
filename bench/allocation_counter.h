#pragma once
// Counts the calls of the global operator new in a benchmark program that links
// allocation_counter.cpp, so that a benchmark can show that a path allocates nothing.

#include <cstdint>

namespace bench {

// Calls of any form of the global operator new since the program started.
uint64_t allocations_so_far();

}  // namespace bench
