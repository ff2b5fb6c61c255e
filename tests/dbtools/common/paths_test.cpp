#include "dbtools/common/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct JoinCase {
  const char* folder;
  const char* name;
  const char* path;
};

const JoinCase join_cases[] = {
    {"/games/mg/data", "index.dat", "/games/mg/data/index.dat"},
    {"/games/mg/data/", "index.dat", "/games/mg/data/index.dat"},
    {"C:\\MG\\Data\\", "index.dat", "C:\\MG\\Data\\index.dat"},  // a folder typed the Windows way
    {"data", "club.dat", "data/club.dat"},
    {"/", "index.dat", "/index.dat"},
    {"", "index.dat", "index.dat"},  // no folder: the current one, not the root
};

TEST(Paths, JoinAddsASeparatorOnlyWhenNeeded) {
  for (const JoinCase& c : join_cases) {
    EXPECT_STREQ(join_path(c.folder, c.name), c.path) << c.folder << " + " << c.name;
  }
}

TEST(Paths, JoinSharesOneBufferBetweenCalls) {
  const char* first = join_path("a", "b");
  const char* second = join_path("c", "d");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "c/d");
}

TEST(Paths, JoinRefusesAPathLongerThanTheBuffer) {
  std::string folder(joined_path_limit - 10, 'f');
  // Exactly at the limit the path still fits.
  EXPECT_EQ(std::string(join_path(folder.c_str(), "123456789")), folder + "/123456789");
  EXPECT_STREQ(join_path(folder.c_str(), "1234567890"), "");
}

}  // namespace
