/*
 * Turns a diagnostic into one printable line, leaving out a line number of 0.
 */
#include "tools/ldbmake/diagnostics.h"

std::string describe(const Diagnostic& diagnostic, const std::string& kind) {
  std::string text = diagnostic.file;
  if (diagnostic.line > 0) text += ":" + std::to_string(diagnostic.line);
  return text + ": " + kind + ": " + diagnostic.message;
}
