// zipmake: adds member files to an archive file.

#include <iostream>

#include "base/atomic_file.h"
#include "tools/zipmake/command.h"

int main(int argc, char** argv) {
  set_temporary_owner("zipmake");
  return run_zipmake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
