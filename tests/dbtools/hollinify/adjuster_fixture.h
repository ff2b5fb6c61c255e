#pragma once
// What the adjuster's tests share: synthetic databases opened in memory, their text files, and
// the console output of code run on them.

#include <filesystem>
#include <string>

#include "dbtools/common/database.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "tests/common/test_environment.h"
#include "tests/dbtools/common/database_fixture.h"
#include "tools/dbmake/synthetic_db.h"

namespace adjuster_test {

// A small synthetic database of the 2001 season, with the reference persons.
inline DbMakeOptions small_database(uint32_t random = 3) {
  DbMakeOptions options;
  options.random = random;
  options.persons = 400;
  options.reference_persons_moved = 0;
  return options;
}

// Writes the database of `options` into `folder`; fails the test when it cannot.
inline DbMakeReport make(const std::filesystem::path& folder, const DbMakeOptions& options) {
  DbMakeReport report;
  std::string error;
  EXPECT_TRUE(make_database(folder, options, &report, &error)) << error;
  return report;
}

// The name or short name of a record.
inline std::string name_of(const uint8_t* record, TextField field) {
  return std::string(get_text(record, field));
}

// The first-part club in `slot`.
inline uint8_t* club_in(const Database* db, int32_t slot) {
  return record_at(db->clubs, slot);
}

// The first-part clubs of the league with id `league_id`, in slot order.
inline std::vector<uint8_t*> clubs_of(const Database* db, int32_t league_id) {
  std::vector<uint8_t*> clubs;
  for (int32_t slot = 0; slot < db->club_split; ++slot) {
    uint8_t* record = record_at(db->clubs, slot);
    if (get_field(record, club::league_id) == league_id) clubs.push_back(record);
  }
  return clubs;
}

}  // namespace adjuster_test
