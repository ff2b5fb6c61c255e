// fntmake: makes a bitmap font file (.fnt) from an outline font, for the bundled data.

#include <iostream>

#include "base/atomic_file.h"
#include "tools/fntmake/command.h"

int main(int argc, char** argv) {
  set_temporary_owner("fntmake");
  return run_fntmake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
