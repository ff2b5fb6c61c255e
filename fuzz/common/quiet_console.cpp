/*
 * Swaps the C stream pointers for one shared /dev/null stream, opened on first use and kept open.
 * Each object restores the pointers it found, so nested ones unwind.
 */
#include "fuzz/common/quiet_console.h"

#include <cstdlib>

namespace fuzz {
namespace {

std::FILE* nowhere() {
  static std::FILE* const file = [] {
    std::FILE* opened = std::fopen("/dev/null", "w");
    if (!opened) std::abort();
    return opened;
  }();
  return file;
}

}  // namespace

QuietConsole::QuietConsole() : out_(stdout), err_(stderr) {
  std::fflush(stdout);
  std::fflush(stderr);
  stdout = nowhere();
  stderr = nowhere();
}

QuietConsole::~QuietConsole() {
  std::fflush(nowhere());
  stdout = out_;
  stderr = err_;
}

}  // namespace fuzz
