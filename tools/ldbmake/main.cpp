// ldbmake: compiles the .po files of the translations into the language database, and writes a
// database's translations out as .po files.

#include <iostream>

#include "base/atomic_file.h"
#include "tools/ldbmake/command.h"

int main(int argc, char** argv) {
  set_temporary_owner("ldbmake");
  return run_ldbmake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
