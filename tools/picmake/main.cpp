// picmake: draws the editor's default pictures and sample bitmaps, for the bundled data.

#include <iostream>

#include "tools/picmake/command.h"

int main(int argc, char** argv) {
  return run_picmake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
