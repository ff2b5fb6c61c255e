#pragma once
// The process clock.

#include <cstdint>

namespace platform {

// Milliseconds since the process started.
int64_t milliseconds_since_start();

}  // namespace platform
