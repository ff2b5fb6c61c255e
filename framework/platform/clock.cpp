#include "framework/platform/clock.h"

#include <chrono>

namespace platform {
namespace {
// Taken during static initialisation, before main runs.
const auto process_start = std::chrono::steady_clock::now();
}  // namespace

int64_t milliseconds_since_start() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               process_start)
      .count();
}

}  // namespace platform
