// hollinify: prepares a Matchgrid 01/02 database for a new start season.
//
//   hollinify [--yes] [DATABASE]
//
// See the usage text in driver.cpp (hollinify --help). The exit code is always 0.

#include "dbtools/hollinify/driver.h"

int main(int argc, char** argv) {
  return hollinify_main(argc, argv);
}
