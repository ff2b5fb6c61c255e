#pragma once
// What the database targets compare before and after a save: how many records each table holds,
// and how many the index says it holds. The two parts of a split table count as one table.

#include <cstdint>
#include <map>

#include "dbtools/common/database.h"

namespace fuzz {

// First kind of a table -> records.
using TableRecords = std::map<int32_t, int64_t>;

// The records each table of `database` holds.
TableRecords records_held(Database* database);

// The records the index of `database` says each table holds, over the entries that are read.
TableRecords records_indexed(const Database* database);

}  // namespace fuzz
