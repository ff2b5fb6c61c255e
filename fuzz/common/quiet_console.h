#pragma once
// The console tools print progress bars, warnings and errors for every database they open; over
// millions of inputs that would bury the fuzzing engine's own reports. While a QuietConsole
// lives, the C streams stdout and stderr lead nowhere. The descriptors behind them are left
// alone, so sanitizer reports and the engine's messages still reach the real standard error.

#include <cstdio>

namespace fuzz {

class QuietConsole {
 public:
  QuietConsole();
  ~QuietConsole();
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace fuzz
