/*
 * Turns the losses recorded while a database was loading into text for the user. Both load_summary
 * and dropped_by_save go through indented_lines, which applies a one-line formatter to each loss:
 * describe_loss says what went wrong, dropped says only what a save leaves out. The small phrase
 * builders at the top are shared by the two. File names and details are inserted as they stand, so
 * names must have passed through printable_name before they are put in a loss.
 */
#include "dbtools/common/load_report.h"

#include "dbtools/common/database.h"

namespace {

// What the records of a kind are, as a player would call them.
std::string table_of_kind(int32_t kind) {
  switch (kind) {
    // Paired kinds share one wording; table_file adds the number that tells them apart.
    case kind_clubs:
    case kind_clubs_second: return "clubs";
    case kind_nations: return "nations";
    case kind_persons: return "persons";
    case kind_staff_data: return "staff data";
    case kind_player_data: return "player data";
    case kind_leagues:
    case kind_leagues_second: return "leagues";
    case kind_first_names: return "first names";
    case kind_second_names: return "second names";
    case kind_history: return "player history";
    case kind_table19:
    case kind_table20: return "table of kinds 19/20";
    case kind_preferences: return "preferences";
    default: return "table of kind " + std::to_string(kind);
  }
}

// "persons.dat (persons, kind 6)".
std::string table_file(const TableLoss& loss) {
  return loss.file + " (" + table_of_kind(loss.kind) + ", kind " + std::to_string(loss.kind) + ")";
}

// "index.dat entry 5 ("abc", kind -12)".
std::string index_entry(const TableLoss& loss) {
  return "index.dat entry " + std::to_string(loss.entry) + " (\"" + loss.file + "\", kind " +
         std::to_string(loss.kind) + ")";
}

// "all 3 records", "the 1 record", or, when the entry claims none, "every record".
std::string all_records(const TableLoss& loss) {
  if (loss.claimed == 1) return "the 1 record";
  return loss.claimed > 0 ? "all " + std::to_string(loss.claimed) + " records" : "every record";
}

// What a save drops for `loss`.
std::string dropped(const TableLoss& loss) {
  const std::string table = " of the " + table_of_kind(loss.kind) + " (" + loss.file + ")";
  switch (loss.cause) {
    case LossCause::file_not_opened:
    case LossCause::file_refused: return all_records(loss) + table;
    case LossCause::table_cut_short:
      // With 100 claimed and 40 read this gives "60 of the 100 records".
      return std::to_string(loss.claimed - loss.read) + " of the " + std::to_string(loss.claimed) +
             " records" + table;
    case LossCause::impossible_entry: return "whatever " + index_entry(loss) + " stood for";
    case LossCause::index_cut_short:
      // For this cause `read` counts bytes, not records.
      return "the " + std::to_string(loss.read) + " bytes of index.dat after its last whole entry";
  }
  return {};
}

// Lines of `line(loss)` for the first `shown` losses, two blanks before each, and a line for the
// rest.
template <typename Line>
std::string indented_lines(const LoadReport& report, size_t shown, Line line) {
  std::string text;
  // With 15 losses and `shown` 12, twelve lines are followed by "and 3 more"; without losses the
  // text stays empty.
  for (size_t i = 0; i < report.losses.size() && i < shown; ++i) {
    text += "  " + line(report.losses[i]) + "\n";
  }
  if (report.losses.size() > shown) {
    text += "  and " + std::to_string(report.losses.size() - shown) + " more\n";
  }
  return text;
}

}  // namespace

std::string printable_name(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    // Bytes from 0x80 up are caught whether char is signed (negative, so below ' ') or unsigned
    // (above '~'). Each byte is replaced singly, so the length stays the same.
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

std::optional<std::string> impossible_entry_detail(const IndexEntry& entry,
                                                   std::optional<int64_t> file_size) {
  // The tests run in order and only the first failure is reported. Kinds 0 and 1023 both pass.
  if (entry.kind < 0 || entry.kind > largest_plausible_kind) {
    return "no table has such a kind";
  }
  if (entry.count < 0) return "a count of " + std::to_string(entry.count) + " records";
  if (entry.offset < 0) return "an offset of " + std::to_string(entry.offset);
  // An offset equal to the size passes: in a 500-byte file 500 is accepted and 501 is not. Without
  // a size this test is skipped.
  if (file_size && entry.offset > *file_size) {
    return "an offset of " + std::to_string(entry.offset) + ", beyond the end of the file (" +
           std::to_string(*file_size) + " bytes)";
  }
  return std::nullopt;
}

std::string describe_loss(const TableLoss& loss) {
  switch (loss.cause) {
    case LossCause::file_not_opened:
      return table_file(loss) + ": cannot be opened; " + all_records(loss) + " would be dropped";
    case LossCause::file_refused:
      // `detail` must be filled for this cause and for impossible_entry, as it is the only reason
      // the line gives.
      return table_file(loss) + ": " + loss.detail + "; " + all_records(loss) + " would be dropped";
    case LossCause::table_cut_short:
      return table_file(loss) + ": only " + std::to_string(loss.read) + " of " +
             std::to_string(loss.claimed) + " records read; " +
             std::to_string(loss.claimed - loss.read) + " would be dropped";
    case LossCause::impossible_entry:
      return index_entry(loss) + ": " + loss.detail + ", so it describes no table";
    case LossCause::index_cut_short:
      return "index.dat: " + std::to_string(loss.read) +
             " bytes after its last whole entry, an entry cut short; they would be dropped";
  }
  return {};
}

std::string load_summary(const LoadReport& report, size_t shown) {
  // An empty result means nothing was lost, so no heading appears alone.
  if (report.whole()) return {};
  return "The database did not load whole:\n" + indented_lines(report, shown, describe_loss);
}

std::string dropped_by_save(const LoadReport& report, size_t shown) {
  return indented_lines(report, shown, dropped);
}
