// picmake: draws the editor's default pictures and sample bitmaps, for the bundled data.

#include <iostream>

#include "base/atomic_file.h"
#include "tools/picmake/command.h"

int main(int argc, char** argv) {
  set_temporary_owner("picmake");
  return run_picmake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
