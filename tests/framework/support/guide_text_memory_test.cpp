// Guide texts when memory runs out: each allocation of a reading is made to fail in turn, and
// every failure must stop the reading with the reason for what was being added and hand out
// nothing half read. The program's operator new is replaced for this, so it has its own test
// program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "framework/support/guide_text.h"

namespace {

// Allocations to let through before one fails; -1 lets every allocation through.
long allocations_before_failure = -1;

[[maybe_unused]] void* allocate(std::size_t size) {
  if (allocations_before_failure == 0) {
    allocations_before_failure = -1;
    throw std::bad_alloc();
  }
  if (allocations_before_failure > 0) --allocations_before_failure;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (!memory) throw std::bad_alloc();
  return memory;
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer keeps its own operator new
void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
#endif

namespace {

// Long names and texts, so that each kind of thing the reader adds needs memory of its own.
const std::string guide =
    "{title: A title longer than a short string}\n"
    "{section: The first section, with a long name}\n"
    "{pic: a_rather_long_picture.hsr}\n"
    "A paragraph that is long enough to need memory for its text,\n"
    "on two lines.\n\n"
    "A second paragraph.\n\n"
    "{section: The second section, with a long name}\n"
    "{pic: another_long_picture.hsr}\n"
    "{pic: and_a_third_long_picture.hsr}\n"
    "Its text.\n\nMore text.\n\nAnd more text.\n";

TEST(GuideTextMemory, EveryFailedAllocationStopsTheReadingWithItsReason) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "operator new cannot be replaced under the address sanitizer";
#endif
  std::set<std::string> reasons;
  for (long fail_at = 0;; ++fail_at) {
    allocations_before_failure = fail_at;
    GuideReading reading = read_guide(guide);
    const bool reached = allocations_before_failure == -1;
    allocations_before_failure = -1;
    if (!reached) {
      EXPECT_EQ(reading.failure, GuideFailure::none);
      EXPECT_EQ(reading.guide.sections.size(), 2u);
      break;
    }
    ASSERT_NE(reading.failure, GuideFailure::none) << "allocation " << fail_at;
    EXPECT_TRUE(reading.guide.title.empty() && reading.guide.sections.empty() &&
                reading.guide.pictures.empty())
        << "allocation " << fail_at;
    reasons.insert(guide_failure_text(reading.failure));
  }
  EXPECT_EQ(reasons, (std::set<std::string>{"Unable to allocate memory for history section",
                                            "Unable to allocate memory for history picture",
                                            "Unable to allocate memory for history paragraph",
                                            "Unable to allocate memory for history line"}));
}

}  // namespace
