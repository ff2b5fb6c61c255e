#pragma once
// What opening a database could not load: a table file that could not be opened or was refused,
// a table shorter than its entry claims, an index entry that describes no table of the files
// beside it, an index that ends inside an entry. A save of such a database writes only what was
// read, so whoever saves it must first say that the rest may go. The id repairs of a file that
// was read whole are not losses: every record is kept.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbtools/common/index_file.h"

// The game numbers its table kinds from 0 upwards in the tens; a kind beyond this is noise, not a
// kind the index could list.
inline constexpr int32_t largest_plausible_kind = 1023;

enum class LossCause {
  file_not_opened,   // the table file is missing or cannot be read
  file_refused,      // the entry's name leads outside the folder, to the index or to a folder
  table_cut_short,   // fewer records than the entry claims
  impossible_entry,  // a kind, a count or an offset that no table can have
  index_cut_short,   // index.dat ends inside an entry
};

struct TableLoss {
  LossCause cause = LossCause::file_not_opened;
  std::string file;     // the table file as the index names it (shown with only printable bytes)
  int32_t entry = -1;   // the entry's position in index.dat
  int32_t kind = 0;     // the entry's kind
  int64_t claimed = 0;  // records the entry claims
  int64_t read = 0;     // records read
  std::string detail;   // what is wrong, for refused files and impossible entries
};

struct LoadReport {
  std::vector<TableLoss> losses;

  // Whether everything the index describes was read.
  bool whole() const { return losses.empty(); }
  void add(TableLoss loss) { losses.push_back(std::move(loss)); }
};

// A name from index.dat as it may be shown: bytes outside printable ASCII become '?'.
std::string printable_name(std::string_view name);

// What makes `entry` describe no table of the file beside it: a kind no table can have, a
// negative count or offset, or an offset beyond the end of the file (`file_size`, when the file
// exists). Nothing when the entry is possible.
std::optional<std::string> impossible_entry_detail(const IndexEntry& entry,
                                                   std::optional<int64_t> file_size);

// One line (without indentation) that says what did not load and what a save would drop.
std::string describe_loss(const TableLoss& loss);

// "The database did not load whole:" and a line per loss, each indented by two blanks. Beyond the
// first `shown` losses, one line says how many more there are: an index of noise holds thousands.
std::string load_summary(const LoadReport& report, size_t shown = 12);

// What a save would drop, for the question before a damaged database is saved: one indented line
// per loss, as far as `shown`, then how many more.
std::string dropped_by_save(const LoadReport& report, size_t shown = 12);
