// plateshop: the picture editor and batch converter.

#include <string>

#include "plateshop/entry.h"

namespace {

// The command line as one text, as the editor reads it: arguments joined by blanks, those with
// blanks in quotes.
std::string command_line_of(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    const std::string argument = argv[i];
    const bool quote = argument.find(' ') != std::string::npos;
    line += quote ? "\"" + argument + "\"" : argument;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  return win_main(command_line_of(argc, argv).c_str());
}
