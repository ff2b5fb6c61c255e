#pragma once
// What ldbmake found wrong with its input, each problem tied to a file and a line.

#include <string>
#include <vector>

struct Diagnostic {
  std::string file;
  int line = 0;  // 0: the file as a whole
  std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

// "file:line: kind: message", or "file: kind: message" without a line; `kind` is "error",
// "warning" or "note".
std::string describe(const Diagnostic& diagnostic, const std::string& kind);
