// dbresave: opens a game database and saves it again, as the adjuster does around its work;
// for timing the database layer from a script.
//
//   dbresave FOLDER

#include <cstdio>

#include "dbtools/common/database.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dbresave FOLDER\n");
    return 2;
  }
  Database* database = database_open(argv[1]);
  const bool saved = database_save(database);
  database_close(database);
  return saved ? 0 : 1;
}
