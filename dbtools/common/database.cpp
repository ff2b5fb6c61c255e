#include "dbtools/common/database.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/byte_io.h"
#include "dbtools/common/console.h"
#include "dbtools/common/file_plan.h"
#include "dbtools/common/record_store.h"
#include "dbtools/common/records.h"
#include "dbtools/common/table_file_layout.h"
#include "dbtools/common/save_step.h"
#include "dbtools/common/table_files.h"

namespace {

enum class IdRule {
  verified,  // the first four bytes are the id; disagreements are repaired
  position,  // name records: stored by position, no id
  history,   // the id becomes the position
};

struct TableKind {
  int32_t kind;
  int32_t record_size;
  IdRule rule;
  DArray* Database::*table;
  uint32_t capacity;  // initial capacity, near the usual size
};

constexpr TableKind table_kinds[] = {
    {kind_clubs, club::size, IdRule::verified, &Database::clubs, 1024},
    {kind_clubs_second, club::size, IdRule::verified, &Database::clubs, 1024},
    {kind_nations, nation::size, IdRule::verified, &Database::nations, 256},
    {kind_persons, person::size, IdRule::verified, &Database::persons, 64768},
    {kind_staff_data, staff_data::size, IdRule::verified, &Database::staff_records, 16384},
    {kind_player_data, player_data::size, IdRule::verified, &Database::player_records, 64768},
    {kind_table11, table11_record_size, IdRule::verified, &Database::table11, 256},
    {kind_leagues, league::size, IdRule::verified, &Database::leagues, 512},
    {kind_first_names, name_record::size, IdRule::position, &Database::first_names, 8192},
    {kind_second_names, name_record::size, IdRule::position, &Database::second_names, 8192},
    {kind_names15, name_record::size, IdRule::position, &Database::names15, 8192},
    {kind_leagues_second, league::size, IdRule::verified, &Database::leagues, 512},
    {kind_history, history::size, IdRule::history, &Database::history_records, 32768},
    {kind_table19, table19_20_record_size, IdRule::verified, &Database::table19_20, 2048},
    {kind_table20, table19_20_record_size, IdRule::verified, &Database::table19_20, 2048},
    {kind_table21, table21_record_size, IdRule::verified, &Database::table21, 1024},
    {kind_preferences, preferences::size, IdRule::verified, &Database::preference_records, 32768},
};

const TableKind* find_kind(int32_t kind) {
  for (const TableKind& known : table_kinds) {
    if (known.kind == kind) return &known;
  }
  return nullptr;
}

std::string entry_name(const IndexEntry& entry) {
  return std::string(index_entry_name(entry));
}

std::filesystem::path index_path_of(const Database* db) {
  return *file_in_folder(db->folder, "index.dat");
}

// The table file of an entry; nullopt when its name leads outside the database folder.
std::optional<std::filesystem::path> table_path_of(const Database* db, const IndexEntry& entry) {
  return file_in_folder(db->folder, index_entry_name(entry));
}

// One name for each file, however the index spells its path.
std::string file_key(const std::filesystem::path& path) {
  return path.lexically_normal().string();
}

// ---- Loading ----

// Stores a record with a verified id in `table`, repairing an id that disagrees with the slots:
// negative ids and duplicates take the record's position e, ids beyond the count take the count.
void place_verified(DArray* table, uint8_t* record, int32_t e, const std::string& name) {
  int32_t id = get_le_i32(record);
  const int32_t c = table->count;
  if (id < 0) {
    emit_warning("Negative id in %s [elem %x]\n", name.c_str(), e);
    id = e;
  } else if (id > c) {
    emit_warning("Too large id %x in %s [elem=%x/max=%x]. Attempting correction.\n", id,
                 name.c_str(), e, c);
    id = c;
  } else if (id < c && table->items[id] != nullptr) {
    emit_warning("Duplicate element %x in file %s\n", id, name.c_str());
    id = e;
  }
  // The position can be taken too (by the first part of a split table, or an earlier entry of
  // the same kind): the record then goes to the end rather than over the one already there.
  if (id < c && table->items[id] != nullptr) {
    emit_warning("Element %x of %s cannot take slot %x, which is taken as well; stored at %x\n", e,
                 name.c_str(), id, c);
    id = c;
  }
  if (get_le_i32(record) != id) put_le_i32(record, id);
  darray_set_at(table, id, record);
}

// Stores the record read at position e of the entry; `base` is the table's count before the
// entry, so a second entry of a kind never overwrites the first one's records.
void place_record(const TableKind& kind, DArray* table, uint8_t* record, int32_t e, int32_t base,
                  const std::string& name) {
  switch (kind.rule) {
    case IdRule::position: darray_set_at(table, base + e, record); break;
    case IdRule::history:
      if (get_le_i32(record) != base + e) put_le_i32(record, base + e);
      darray_set_at(table, base + e, record);
      break;
    case IdRule::verified: place_verified(table, record, e, name); break;
  }
}

// Reads up to `count` records from `offset` of the file into the table; returns the number of
// whole records read. A file that ends sooner still yields the whole records in it.
int32_t read_records(Database* db, FILE* file, int64_t offset, const TableKind& kind, DArray* table,
                     int32_t count, const std::string& name) {
  if (count <= 0) return 0;
  const auto size = static_cast<size_t>(kind.record_size);
  size_t length = size * static_cast<size_t>(count);
  uint8_t* records = db->store->load(file, offset, length);
  const auto read = static_cast<int32_t>(length / size);
  // One slot more than the records: storing into the last slot of an array grows it.
  const auto needed = static_cast<uint32_t>(table->count) + static_cast<uint32_t>(read) + 1;
  if (table->capacity < needed) darray_grow_to(table, needed);
  const int32_t base = table->count;
  for (int32_t e = 0; e < read; ++e) {
    place_record(kind, table, records + static_cast<size_t>(e) * size, e, base, name);
  }
  return read;
}

// The split of a two-part table after an entry of its first part was loaded: every record the
// table holds by then. The first part may come in several entries; a split from the last one's
// count alone would leave the records of the earlier ones beyond it, where no entry writes them
// unless the second part has one.
void set_split(Database* db, const IndexEntry& entry, const DArray* table) {
  const int32_t split = table->count;
  if (entry.kind == kind_clubs) db->club_split = split;
  if (entry.kind == kind_leagues) db->league_split = split;
  if (entry.kind == kind_table19) db->table19_split = split;
}

// The length of the file at `path`; nothing when it is not there or not a regular file.
std::optional<int64_t> size_of_file(const std::optional<std::filesystem::path>& path) {
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(*path, error);
  if (error) return std::nullopt;
  return static_cast<int64_t>(size);
}

// A loss of `entry`, the `position`-th of the index, to the database's report.
void report_loss(Database* db, const IndexEntry& entry, int32_t position, LossCause cause,
                 int64_t read, std::string detail = {}) {
  TableLoss loss;
  loss.cause = cause;
  loss.file = printable_name(index_entry_name(entry));
  loss.entry = position;
  loss.kind = entry.kind;
  loss.claimed = entry.count;
  loss.read = read;
  loss.detail = std::move(detail);
  db->load_report.add(std::move(loss));
}

// Loads the records of one index entry into their table. What the entry claims but could not be
// read goes into the report, once per entry: an entry that describes no table is reported as
// such, not also as the short table it then gives.
void load_table(Database* db, IndexEntry& entry, int32_t position) {
  const TableKind* kind = find_kind(entry.kind);
  const std::optional<std::filesystem::path> where =
      entry.refused ? std::nullopt : table_path_of(db, entry);
  const std::optional<std::string> impossible =
      entry.refused ? std::nullopt : impossible_entry_detail(entry, size_of_file(where));
  if (impossible) report_loss(db, entry, position, LossCause::impossible_entry, 0, *impossible);
  if (kind == nullptr || entry.refused) return;
  const std::string name = entry_name(entry);
  const std::string path = where->string();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    emit_error("Cannot open index file at %s\n", path.c_str());
    if (!impossible && entry.count > 0)
      report_loss(db, entry, position, LossCause::file_not_opened, 0);
    return;
  }
  db->table_file_sizes[file_key(*where)] = size_of_file(where).value_or(0);
  DArray* table = db->*kind->table;
  const int32_t read = read_records(db, file, entry.offset, *kind, table, entry.count, name);
  entry.loaded = read;
  if (read < entry.count) {
    emit_warning("Index file claims %i entries in %s, only %i read!\n", entry.count, name.c_str(),
                 read);
    if (!impossible) report_loss(db, entry, position, LossCause::table_cut_short, read);
  }
  set_split(db, entry, table);
  std::fclose(file);
}

// A new entry from the index, the `position`-th. A table file outside the folder, the index
// itself (which the save would write twice) or a folder (which no saved file can replace, so
// that a save would fail only after the tables before it had replaced theirs) is refused: the
// entry is kept as it is but its table not touched, and its records are reported lost.
IndexEntry* read_entry(Database* db, const uint8_t* bytes, int32_t position) {
  IndexEntry* entry = new IndexEntry(decode_index_entry(bytes));
  if (find_kind(entry->kind) == nullptr) return entry;
  const std::optional<std::filesystem::path> path = table_path_of(db, *entry);
  const bool is_index = path && path->lexically_normal() == index_path_of(db).lexically_normal();
  std::error_code error;
  const bool is_folder = path && std::filesystem::is_directory(*path, error);
  const char* refusal = !path       ? "lies outside the database folder"
                        : is_index  ? "is the index itself"
                        : is_folder ? "is a folder"
                                    : nullptr;
  if (refusal) {
    emit_error("Table file \"%s\" %s; entry skipped\n", entry_name(*entry).c_str(), refusal);
    if (entry->count > 0) report_loss(db, *entry, position, LossCause::file_refused, 0, refusal);
  }
  entry->refused = refusal != nullptr;
  return entry;
}

// Reads index.dat and loads the table of each entry. An index that ends inside an entry has lost
// the rest of it, and whatever followed.
void read_index(Database* db) {
  const std::string path = index_path_of(db).string();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    emit_error("Cannot read index file %s\n", path.c_str());
    return;
  }
  progress_begin();
  uint8_t bytes[index_entry_size];
  if (std::fread(bytes, 1, index_header_size, file) == index_header_size) {
    size_t got = 0;
    while ((got = std::fread(bytes, 1, index_entry_size, file)) == index_entry_size) {
      const int32_t position = db->entries->count;
      IndexEntry* entry = read_entry(db, bytes, position);
      darray_push(db->entries, entry);
      load_table(db, *entry, position);
      progress_cell();
    }
    if (got > 0) {
      TableLoss cut;
      cut.cause = LossCause::index_cut_short;
      cut.file = "index.dat";
      cut.entry = db->entries->count;
      cut.read = static_cast<int64_t>(got);
      db->load_report.add(std::move(cut));
    }
  }
  std::fclose(file);
  progress_end();
}

// ---- Saving ----

// What one save plans before anything is written, and the files it then writes.
struct SaveJob {
  std::vector<std::unique_ptr<FilePlan>> plans;  // the table files, in order of first use
  std::map<std::string, FilePlan*> by_path;
  std::set<int32_t> kinds_written;
  std::vector<std::unique_ptr<AtomicFile>> files;  // the files whose content changes
  bool index_written = false;                      // the last of them is the index
};

// The plan for `path`, made at its first use.
FilePlan* plan_for(SaveJob& job, const std::filesystem::path& path) {
  const std::string key = file_key(path);
  auto found = job.by_path.find(key);
  if (found != job.by_path.end()) return found->second;
  job.plans.push_back(std::make_unique<FilePlan>(path));
  FilePlan* plan = job.plans.back().get();
  job.by_path[key] = plan;
  return plan;
}

// The plan of a table file already planned, or null.
FilePlan* planned(const SaveJob& job, const std::filesystem::path& path) {
  auto found = job.by_path.find(file_key(path));
  return found != job.by_path.end() ? found->second : nullptr;
}

// The slots written for an entry of `kind`: the part of a split table that the kind names, or
// the whole table.
std::pair<int32_t, int32_t> slot_range(const Database* db, int32_t kind, const DArray* table) {
  const int32_t count = table->count;
  auto first_part = [&](int32_t split) {
    return std::pair<int32_t, int32_t>{0, std::clamp(split, 0, count)};
  };
  auto second_part = [&](int32_t split) {
    return std::pair<int32_t, int32_t>{std::clamp(split, 0, count), count};
  };
  switch (kind) {
    case kind_clubs: return first_part(db->club_split);
    case kind_clubs_second: return second_part(db->club_split);
    case kind_leagues: return first_part(db->league_split);
    case kind_leagues_second: return second_part(db->league_split);
    case kind_table19: return first_part(db->table19_split);
    case kind_table20: return second_part(db->table19_split);
    default: return {0, count};
  }
}

// Plans the records of slots first ... last - 1; returns how many there were.
int32_t plan_records(FilePlan* plan, const DArray* table, int32_t first, int32_t last,
                     int32_t size) {
  int32_t planned = 0;
  for (int32_t slot = first; slot < last; ++slot) {
    const uint8_t* record = record_at(table, slot);
    if (record == nullptr) continue;
    plan->add(record, static_cast<size_t>(size));
    ++planned;
  }
  return planned;
}

// Plans the table of one entry into its file and gives `entry` its new count and offset.
// A kind's records are written once, by its first entry; empty slots are not written, so the
// count is the number of records the file really holds.
void plan_table(const Database* db, IndexEntry& entry, FilePlan* plan, SaveJob& job) {
  const TableKind* kind = find_kind(entry.kind);
  const std::string name = entry_name(entry);
  const DArray* table = db->*kind->table;
  auto [first, last] = slot_range(db, entry.kind, table);
  if (!job.kinds_written.insert(entry.kind).second) last = first;
  entry.offset = static_cast<int32_t>(plan->length());
  const int32_t written = plan_records(plan, table, first, last, kind->record_size);
  if (written != last - first) {
    emit_warning("Skipping %i empty slots in %s\n", last - first - written, name.c_str());
  }
  if (written != entry.count) {
    emit_warning("Number of entries in %s has been changed from %i to %i\n", name.c_str(),
                 entry.count, written);
  }
  entry.count = written;
  entry.loaded = written;
}

// One table file of a save: what the old file held, which entries write it, and where its old
// bytes go.
struct TableFileSave {
  int64_t old_size = 0;
  std::vector<int32_t> entries;       // the entries that write it, in index order
  std::vector<ByteRange> old_tables;  // the old bytes each of them covered
  std::vector<KeptRange> kept;        // the old bytes no table covers
  OffsetMap offsets;
};

// Appends the kept ranges that go before table `table` of `file` (tables.size(): those after
// the last); false when the old file no longer holds them.
bool keep_old_bytes(TableFileSave& file, FilePlan* plan, size_t table) {
  bool complete = true;
  for (const KeptRange& range : file.kept) {
    if (range.before_table != table) continue;
    file.offsets.kept(range.bytes, plan->length());
    if (!plan->add_from_disk(range.bytes.begin, range.bytes.length())) {
      emit_error("Cannot read %s to keep the bytes that no table holds\n",
                 plan->target().string().c_str());
      complete = false;
    }
  }
  return complete;
}

// The plan of each entry's table file, for the entries whose tables are written; the old bytes
// each covered, and the bytes no table covers, gathered per file.
std::vector<FilePlan*> gather_table_files(const Database* db,
                                          const std::vector<IndexEntry>& entries, SaveJob& job,
                                          std::map<FilePlan*, TableFileSave>& files) {
  std::vector<FilePlan*> plan_of(entries.size(), nullptr);
  for (size_t i = 0; i < entries.size(); ++i) {
    const IndexEntry& entry = entries[i];
    const TableKind* kind = find_kind(entry.kind);
    if (kind == nullptr || entry.refused) continue;
    const std::optional<std::filesystem::path> path = table_path_of(db, entry);
    if (!path) {
      emit_error("Table file \"%s\" lies outside the database folder; entry skipped\n",
                 entry_name(entry).c_str());
      continue;
    }
    FilePlan* plan = plan_for(job, *path);
    auto [found, made] = files.try_emplace(plan);
    // A file that was not read when the database was opened holds nothing of it to keep.
    const auto read_size = db->table_file_sizes.find(file_key(*path));
    if (made && read_size != db->table_file_sizes.end()) found->second.old_size = read_size->second;
    const int64_t begin = entry.offset;
    found->second.entries.push_back(static_cast<int32_t>(i));
    found->second.old_tables.push_back({begin, begin + int64_t{entry.loaded} * kind->record_size});
    plan_of[i] = plan;
  }
  for (auto& [plan, file] : files) file.kept = kept_ranges(file.old_size, file.old_tables);
  return plan_of;
}

// Plans every table file of a save, with the bytes of each that no table covers, and gives each
// entry its new count and offset: a table's entry where its records now lie, an entry of another
// kind that points into a written file where its bytes now lie. Nothing when the old bytes of a
// file cannot be read.
std::optional<std::vector<IndexEntry>> plan_tables(const Database* db, SaveJob& job) {
  std::vector<IndexEntry> updated;
  for (int32_t i = 0; i < db->entries->count; ++i) {
    updated.push_back(*static_cast<IndexEntry*>(db->entries->items[i]));
  }
  std::map<FilePlan*, TableFileSave> files;
  const std::vector<FilePlan*> plan_of = gather_table_files(db, updated, job, files);
  bool complete = true;
  std::map<FilePlan*, size_t> tables_planned;
  for (size_t i = 0; i < updated.size(); ++i) {
    FilePlan* plan = plan_of[i];
    if (plan != nullptr) {
      TableFileSave& file = files[plan];
      const size_t table = tables_planned[plan]++;
      complete = keep_old_bytes(file, plan, table) && complete;
      plan_table(db, updated[i], plan, job);
      const int64_t length = int64_t{updated[i].count} * record_size_of_kind(updated[i].kind);
      file.offsets.moved(file.old_tables[table], updated[i].offset, length);
    }
    progress_cell();
  }
  for (auto& [plan, file] : files) {
    complete = keep_old_bytes(file, plan, file.entries.size()) && complete;
  }
  for (size_t i = 0; i < updated.size(); ++i) {
    IndexEntry& entry = updated[i];
    if (plan_of[i] != nullptr || entry.refused) continue;
    const std::optional<std::filesystem::path> path = table_path_of(db, entry);
    FilePlan* plan = path ? planned(job, *path) : nullptr;
    if (plan == nullptr) continue;
    const TableFileSave& file = files[plan];
    entry.offset =
        static_cast<int32_t>(file.offsets.new_offset(entry.offset, file.old_size, plan->length()));
  }
  if (!complete) return std::nullopt;
  return updated;
}

// Writes each planned file whose content changes, the index last, and lets the disk start on
// each as soon as it is written. A file that already holds its planned bytes is left alone.
// Two writers share the files: most of the time goes into copying the bytes into the system's
// file cache, which each file does on its own.
void write_changed_files(SaveJob& job, const FilePlan& index) {
  std::vector<const FilePlan*> plans;
  for (const auto& plan : job.plans) plans.push_back(plan.get());
  plans.push_back(&index);
  std::vector<std::unique_ptr<AtomicFile>> written(plans.size());
  std::atomic<size_t> next_plan{0};
  const auto write_plans = [&plans, &written, &next_plan] {
    for (size_t i = next_plan++; i < plans.size(); i = next_plan++) {
      if (plans[i]->matches_disk()) continue;
      written[i] = std::make_unique<AtomicFile>(plans[i]->target());
      if (plans[i]->write_to(*written[i])) written[i]->start_writeback();
    }
  };
  std::thread second_writer(write_plans);
  write_plans();
  second_writer.join();
  for (size_t i = 0; i < plans.size(); ++i) {
    if (!written[i]) continue;
    job.files.push_back(std::move(written[i]));
    job.index_written = plans[i] == &index;
  }
}

// Closes every written file; reports each one that could not be made or written.
bool finish_all(SaveJob& job) {
  std::vector<AtomicFile*> files;
  for (const auto& file : job.files) files.push_back(file.get());
  const std::vector<bool> finished = finish_side_by_side(files);
  bool ok = true;
  for (size_t i = 0; i < job.files.size(); ++i) {
    AtomicFile& file = *job.files[i];
    if (finished[i]) continue;
    ok = false;
    const bool is_index = job.index_written && i + 1 == job.files.size();
    emit_error("Cannot %s %s file %s: %s\n",
               file.failed_step() == AtomicFile::Step::create ? "create" : "write",
               is_index ? "index" : "table", file.target().string().c_str(),
               file.failure().c_str());
  }
  return ok;
}

// Every file of the database as the save found it: the table files the index names, the index
// and the files that join the save, which a backup keeps so that putting it back gives the whole
// database.
std::vector<std::filesystem::path> files_of_database(const Database* db, const FilePlan& index,
                                                     const SaveOptions& options) {
  std::vector<std::filesystem::path> files;
  for (int32_t i = 0; i < db->entries->count; ++i) {
    const auto* entry = static_cast<const IndexEntry*>(db->entries->items[i]);
    const std::optional<std::filesystem::path> path = table_path_of(db, *entry);
    if (path && !entry->refused) files.push_back(*path);
  }
  files.push_back(index.target());
  for (const AtomicFile* file : options.also_replaced) files.push_back(file->target());
  return files;
}

// Replaces the old files by the finished ones (and those that join the save) in one step, the
// old ones kept first when asked; `folder` names the database in reports.
bool install_all(const Database* db, SaveJob& job, const FilePlan& index, SaveOptions& options) {
  const char* folder = db->folder.c_str();
  SaveStep step;
  for (const auto& file : job.files) step.files.push_back(file.get());
  for (AtomicFile* file : options.also_replaced) step.files.push_back(file);
  step.keep_backup = options.keep_backup;
  if (step.keep_backup) step.kept = files_of_database(db, index, options);
  const StepResult result = take_save_step(folder, step);
  options.backup = step.backup;
  options.unfinished = result == StepResult::unfinished;
  if (result == StepResult::replaced) return true;
  if (result == StepResult::unchanged)
    emit_error("Database in %s not saved; its files are unchanged\n", folder);
  else
    emit_error("Database in %s only partly saved; the next run completes it\n", folder);
  return false;
}

void release_entry(void* entry) {
  delete static_cast<IndexEntry*>(entry);
}

}  // namespace

Database* database_open(const char* path) {
  Database* db = new Database;
  db->store = new RecordStore;
  db->folder = database_folder_of(path);
  db->entries = darray_create(32);
  for (const TableKind& kind : table_kinds) {
    if (db->*kind.table == nullptr) db->*kind.table = darray_create(kind.capacity);
  }
  std::string completed;
  if (!open_after_interrupted_save(db->folder, "database", &completed)) return db;
  read_index(db);
  std::fputs(completed.c_str(), stdout);
  return db;
}

bool database_save(Database* db) {
  SaveOptions options;
  return database_save(db, options);
}

bool database_save(Database* db, SaveOptions& options) {
  progress_begin();
  SaveJob job;
  FilePlan index(index_path_of(db));
  const std::optional<std::vector<IndexEntry>> planned_entries = plan_tables(db, job);
  // The bar ends with the last entry, so that a file that cannot be finished is reported on a
  // line of its own.
  progress_end();
  if (!planned_entries) {
    emit_error("Database in %s not saved; its files are unchanged\n", db->folder.c_str());
    return false;
  }
  const std::vector<IndexEntry>& updated = *planned_entries;
  std::vector<uint8_t> index_bytes(index_header_size + index_entry_size * updated.size());
  for (size_t i = 0; i < updated.size(); ++i) {
    encode_index_entry(updated[i], &index_bytes[index_header_size + index_entry_size * i]);
  }
  index.add(index_bytes.data(), index_bytes.size());
  write_changed_files(job, index);
  if (!finish_all(job)) {
    emit_error("Database in %s not saved; its files are unchanged\n", db->folder.c_str());
    return false;
  }
  if (!install_all(db, job, index, options)) return false;
  for (int32_t i = 0; i < db->entries->count; ++i) {
    *static_cast<IndexEntry*>(db->entries->items[i]) = updated[static_cast<size_t>(i)];
  }
  for (const auto& plan : job.plans)
    db->table_file_sizes[file_key(plan->target())] = plan->length();
  return true;
}

void database_close(Database* db) {
  if (db == nullptr) return;
  std::set<DArray*> released;
  for (const TableKind& kind : table_kinds) {
    DArray* table = db->*kind.table;
    if (table == nullptr || !released.insert(table).second) continue;
    for (int32_t slot = 0; slot < table->count; ++slot)
      database_release_record(db, table->items[slot]);
    darray_destroy(table, nullptr);
  }
  darray_destroy(db->entries, release_entry);
  delete db->store;
  delete db;
}

uint8_t* database_new_record(Database* db, int32_t size) {
  return db->store->new_record(static_cast<size_t>(size));
}

void database_expect_changes(Database* db, const DArray* table) {
  db->store->expect_changes(table->items, table->count);
}

void database_release_record(Database* db, void* record) {
  if (record != nullptr && !db->store->owns(record)) std::free(record);
}

DArray* database_table(Database* db, int32_t kind) {
  const TableKind* known = find_kind(kind);
  return known ? db->*known->table : nullptr;
}

int32_t record_size_of_kind(int32_t kind) {
  const TableKind* known = find_kind(kind);
  return known ? known->record_size : 0;
}
