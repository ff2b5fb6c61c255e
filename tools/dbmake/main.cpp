// dbmake: writes a synthetic game database, optionally with the inconsistencies that the
// database tools repair.

#include <iostream>

#include "tools/dbmake/command.h"

int main(int argc, char** argv) {
  return run_dbmake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
