// hollinify: prepares a Matchgrid 01/02 database for a new start season.
//
//   hollinify [--yes] [DATABASE]
//
// See the usage text in driver.cpp (hollinify --help): 0 when the database was saved or the run
// cancelled, 1 when it failed.

#include "dbtools/hollinify/driver.h"

int main(int argc, char** argv) {
  return hollinify_main(argc, argv);
}
