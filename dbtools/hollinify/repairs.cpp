// The consistency repairs: every person ends up owning its own player data, staff data and
// preferences, each table holding its records in the order of their owners with ids equal to
// slots. Three steps: walk the persons and note who owns what; give the persons who shared a
// record a copy of it; rebuild the three tables.
//
// Where a person's link to player or staff data cannot be followed (beyond its table, or to an
// empty slot) the link is removed with a warning. A preferences link counts as leading nowhere
// when it lies beyond the table as the run found it, even if a record made during the run for
// someone else sits there by now: that person gets preferences of its own. Persons who shared a
// record and find no unowned slot for their copy get it in a new slot at the end of the table,
// so that nobody is left pointing at a record that another person owns.
//
// The owner of each record is noted as the walk meets it, so the run stays linear in the number
// of persons however many of them share records.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dbtools/common/bitset.h"
#include "dbtools/common/console.h"
#include "dbtools/common/darray.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/hollinify/repairs.h"

namespace {

struct BitSetRelease {
  void operator()(BitSet* set) const { bitset_destroy(set); }
};
struct DArrayRelease {
  void operator()(DArray* array) const { darray_destroy(array, nullptr); }
};
using BitSetPtr = std::unique_ptr<BitSet, BitSetRelease>;
using DArrayPtr = std::unique_ptr<DArray, DArrayRelease>;

// The two tables whose shared records are copied into unowned slots.
enum class Shared { player, staff };

// One table that persons link to, and what the run learns about it.
struct LinkedTable {
  DArray* Database::*table;
  Int32Field link;  // the person's field that names a record of the table
  int record_size;
  BitSetPtr unowned;  // over the table as the run found it: a set bit is owned by nobody yet
  std::vector<int32_t> first_holder;  // per slot: its owner, the first person linked to it
  DArrayPtr waiting;  // persons waiting for a copy of the record they share (a stack)
};

// The working structures of one repair run.
struct RepairRun {
  Database* db;
  LinkedTable players;
  LinkedTable staff;
  LinkedTable preferences;
};

// Ids as the warnings show them: %x of the 32-bit pattern.
unsigned hex(int32_t value) {
  return static_cast<unsigned>(value);
}

struct PersonName {
  std::string first;
  std::string second;
};

// The first and the second name of the person in `slot`.
PersonName name_of(const Database* db, int32_t slot) {
  const uint8_t* record = record_at(db->persons, slot);
  if (record == nullptr) return {};
  return {std::string(first_name_of(db, record)), std::string(second_name_of(db, record))};
}

// Starts the run's view of a table: everything unowned, nobody linked yet.
LinkedTable start_table(Database* db, DArray* Database::*table, Int32Field link, int size) {
  const int32_t count = (db->*table)->count;
  LinkedTable linked{table,
                     link,
                     size,
                     BitSetPtr(bitset_create(count)),
                     std::vector<int32_t>(static_cast<size_t>(count), -1),
                     DArrayPtr(darray_create(0))};
  bitset_fill(linked.unowned.get());
  return linked;
}

DArray* table_of(const RepairRun& run, const LinkedTable& linked) {
  return run.db->*linked.table;
}

// Appends `record` to the table as the person's own: its id and the person's link become its
// new slot.
void append_owned(RepairRun& run, LinkedTable& linked, uint8_t* record, int32_t i) {
  DArray* table = table_of(run, linked);
  const int32_t slot = table->count;
  set_field(record, record_id, slot);
  darray_push(table, record);
  set_field(record_at(run.db->persons, i), linked.link, slot);
}

// ---- Step 1: walk the persons ----

// A person's id becomes its slot.
void repair_person_id(const Database* db, uint8_t* person_record, int32_t i) {
  const int32_t id = get_field(person_record, person::id);
  if (id == i) return;
  const PersonName name = name_of(db, i);
  emit_warning("Person %s %s (%x) has index set to %x (index changed)\n", name.first.c_str(),
               name.second.c_str(), hex(i), hex(id));
  set_field(person_record, person::id, i);
}

// A link to player or staff data that leads to no record is removed.
void remove_missing_link(const Database* db, Shared kind, uint8_t* person_record, int32_t i,
                         int32_t id, Int32Field link) {
  const PersonName name = name_of(db, i);
  if (kind == Shared::player) {
    emit_warning("Person %s %s (%x) pts to missing player %x [link removed]\n", name.first.c_str(),
                 name.second.c_str(), hex(i), hex(id));
  } else {
    emit_warning("Person %s %s (%x) pts to missing staff %x [link removed]\n", name.first.c_str(),
                 name.second.c_str(), hex(i), hex(id));
  }
  set_field(person_record, link, -1);
}

void warn_claimed_id(Shared kind, int32_t i, int32_t id, const uint8_t* record) {
  const int32_t claimed = get_field(record, record_id);
  if (kind == Shared::player) {
    emit_warning("Person %x pts to player %x who claims to be %x\n", hex(i), hex(id), hex(claimed));
  } else {
    emit_warning("Person %x pts to staff %x who claims to be %x\n", hex(i), hex(id), hex(claimed));
  }
}

void warn_shared(const Database* db, Shared kind, int32_t owner, int32_t i, int32_t id) {
  const PersonName a = name_of(db, owner);
  const PersonName b = name_of(db, i);
  if (kind == Shared::player) {
    emit_warning("Person %s %s (%x) and person %s %s (%x) both point at player %x/%x\n",
                 a.first.c_str(), a.second.c_str(), hex(owner), b.first.c_str(), b.second.c_str(),
                 hex(i), hex(id), hex(id));
  } else {
    emit_warning("Person %s %s (%x) and person %s %s (%x) both point at staff %x\n",
                 a.first.c_str(), a.second.c_str(), hex(owner), b.first.c_str(), b.second.c_str(),
                 hex(i), hex(id));
  }
}

// Person i claims the player or staff record it links to, or waits for a copy of it when an
// earlier person owns it.
void claim_shared(RepairRun& run, LinkedTable& linked, Shared kind, uint8_t* person_record,
                  int32_t i) {
  const int32_t id = get_field(person_record, linked.link);
  if (id < 0) return;
  uint8_t* record = record_at(table_of(run, linked), id);
  if (record == nullptr) {
    remove_missing_link(run.db, kind, person_record, i, id, linked.link);
    return;
  }
  if (get_field(record, record_id) != id) warn_claimed_id(kind, i, id, record);
  if (bitset_test(linked.unowned.get(), id)) {
    bitset_clear(linked.unowned.get(), id);
    linked.first_holder[static_cast<size_t>(id)] = i;
    return;
  }
  darray_push(linked.waiting.get(), darray_integer(i));
  warn_shared(run.db, kind, linked.first_holder[static_cast<size_t>(id)], i, id);
}

// Person i claims its preferences record: a new one when it has none, a copy when an earlier
// person owns it.
void claim_preferences(RepairRun& run, uint8_t* person_record, int32_t i) {
  LinkedTable& linked = run.preferences;
  const int32_t id = get_field(person_record, person::preferences_id);
  if (id < 0) return;
  // Slots beyond the table as the run found it hold records made for others in this run.
  uint8_t* record = id < linked.unowned->bits ? record_at(table_of(run, linked), id) : nullptr;
  if (record == nullptr) {
    const PersonName name = name_of(run.db, i);
    emit_warning("Person %s %s (%x) lacks preferences [attempting to create one]\n",
                 name.first.c_str(), name.second.c_str(), hex(i));
    record = new_preferences_record();
    append_owned(run, linked, record, i);
    return;
  }
  const int32_t claimed = get_field(record, preferences::id);
  if (claimed != id) {
    emit_warning("Person %x pts to person2 %x who claims to be %x\n", hex(i), hex(id),
                 hex(claimed));
  }
  if (bitset_test(linked.unowned.get(), id)) {
    bitset_clear(linked.unowned.get(), id);
    linked.first_holder[static_cast<size_t>(id)] = i;
  } else {
    const int32_t owner = linked.first_holder[static_cast<size_t>(id)];
    const PersonName other = name_of(run.db, owner);
    const PersonName name = name_of(run.db, i);
    emit_warning(
        "Person %s %s (%x) and person %s %s (%x) both point at person2 %x [attempting to clone]\n",
        other.first.c_str(), other.second.c_str(), hex(owner), name.first.c_str(),
        name.second.c_str(), hex(i), hex(id));
    record = copy_preferences_record(record);
    append_owned(run, linked, record, i);
  }
}

void walk_persons(RepairRun& run) {
  for (int32_t i = 0; i < run.db->persons->count; ++i) {
    uint8_t* person_record = record_at(run.db->persons, i);
    if (person_record == nullptr) continue;
    repair_person_id(run.db, person_record, i);
    claim_shared(run, run.players, Shared::player, person_record, i);
    claim_shared(run, run.staff, Shared::staff, person_record, i);
    claim_preferences(run, person_record, i);
  }
}

// ---- Step 2: copies for the persons who shared a record ----

// The waiting person `n` gets a copy of the record it shares in slot k (an empty slot gets a new
// record), and owns it.
void copy_into_slot(RepairRun& run, LinkedTable& linked, int32_t n, int32_t k) {
  DArray* table = table_of(run, linked);
  uint8_t* person_record = record_at(run.db->persons, n);
  const uint8_t* source = record_at(table, get_field(person_record, linked.link));
  uint8_t* target = record_at(table, k);
  if (target == nullptr) {
    target = new_record(linked.record_size);
    table->items[k] = target;
  }
  std::memcpy(target, source, static_cast<size_t>(linked.record_size));
  set_field(target, record_id, k);
  bitset_clear(linked.unowned.get(), k);
  set_field(person_record, linked.link, k);
}

// The waiting persons, the most recent first, take the unowned slots in slot order.
void copy_into_unowned_slots(RepairRun& run, LinkedTable& linked, Shared kind) {
  const DArray* table = table_of(run, linked);
  DArray* waiting = linked.waiting.get();
  for (int32_t k = 0; k < table->count && waiting->count > 0; ++k) {
    if (!bitset_test(linked.unowned.get(), k)) continue;
    const auto n = static_cast<int32_t>(reinterpret_cast<intptr_t>(darray_pop(waiting)));
    const int32_t shared = get_field(record_at(run.db->persons, n), linked.link);
    copy_into_slot(run, linked, n, k);
    std::printf(kind == Shared::player ? "Player slot %x replaced by clone of %x"
                                       : "Staff slot %x replaced by clone of %x",
                hex(k), hex(shared));
  }
}

// Persons still waiting when the unowned slots are used up get their copy in a new slot.
void copy_into_new_slots(RepairRun& run, LinkedTable& linked, Shared kind) {
  DArray* table = table_of(run, linked);
  DArray* waiting = linked.waiting.get();
  while (waiting->count > 0) {
    const auto n = static_cast<int32_t>(reinterpret_cast<intptr_t>(darray_pop(waiting)));
    const int32_t shared = get_field(record_at(run.db->persons, n), linked.link);
    uint8_t* copy = new_record(linked.record_size);
    std::memcpy(copy, record_at(table, shared), static_cast<size_t>(linked.record_size));
    append_owned(run, linked, copy, n);
    const PersonName name = name_of(run.db, n);
    emit_warning("Person %s %s (%x) gets a clone of %s %x in new slot %x\n", name.first.c_str(),
                 name.second.c_str(), hex(n), kind == Shared::player ? "player" : "staff",
                 hex(shared), hex(table->count - 1));
  }
}

void hand_out_copies(RepairRun& run, LinkedTable& linked, Shared kind) {
  copy_into_unowned_slots(run, linked, kind);
  copy_into_new_slots(run, linked, kind);
}

// ---- Step 3: rebuild the tables ----

// The record a person owns once every sharer has its copy: the one its link names. Every person
// either claimed the record it linked to, got a copy with its link moved to it, or lost a link
// that led nowhere.
uint8_t* owned_record(const RepairRun& run, const LinkedTable& linked,
                      const uint8_t* person_record) {
  return record_at(table_of(run, linked), get_field(person_record, linked.link));
}

// Stores the owned records in the order of their owners, each owner's link and each record's id
// becoming the new slot; returns the new table.
DArray* place_owned_records(RepairRun& run, LinkedTable& linked, Shared kind) {
  DArray* rebuilt = darray_create(static_cast<uint32_t>(table_of(run, linked)->count) + 16);
  int64_t moved = 0;  // records seen moving to a lower slot than their id (m)
  for (int32_t i = 0; i < run.db->persons->count; ++i) {
    uint8_t* person_record = record_at(run.db->persons, i);
    uint8_t* record = person_record ? owned_record(run, linked, person_record) : nullptr;
    if (record == nullptr) continue;
    const int32_t n = rebuilt->count;
    darray_push(rebuilt, record);
    set_field(person_record, linked.link, n);
    const int32_t old_id = get_field(record, record_id);
    if (old_id + moved < n) {
      ++moved;
      const PersonName name = name_of(run.db, i);
      emit_warning(kind == Shared::player ? "Player %s %s reindexed from %x to %x\n"
                                          : "Non-player %s %s reindexed from %x to %x\n",
                   name.first.c_str(), name.second.c_str(), hex(old_id), hex(n));
    }
    set_field(record, record_id, n);
  }
  return rebuilt;
}

// Rebuilds player or staff data: the owned records in owner order, then the unowned ones in slot
// order.
void rebuild_shared_table(RepairRun& run, LinkedTable& linked, Shared kind) {
  DArray* old_table = table_of(run, linked);
  DArray* rebuilt = place_owned_records(run, linked, kind);
  for (int32_t k = 0; k < linked.unowned->bits; ++k) {
    uint8_t* record = record_at(old_table, k);
    if (record == nullptr || !bitset_test(linked.unowned.get(), k)) continue;
    set_field(record, record_id, rebuilt->count);
    darray_push(rebuilt, record);
  }
  darray_destroy(old_table, nullptr);
  run.db->*linked.table = rebuilt;
}

// Rebuilds the preferences: the owned records in owner order; nobody's records are dropped.
void rebuild_preferences(RepairRun& run) {
  LinkedTable& linked = run.preferences;
  DArray* old_table = table_of(run, linked);
  DArray* rebuilt = darray_create(static_cast<uint32_t>(run.db->persons->count) + 16);
  for (int32_t i = 0; i < run.db->persons->count; ++i) {
    uint8_t* person_record = record_at(run.db->persons, i);
    uint8_t* record = person_record ? owned_record(run, linked, person_record) : nullptr;
    if (record == nullptr) continue;
    set_field(person_record, person::preferences_id, rebuilt->count);
    set_field(record, preferences::id, rebuilt->count);
    darray_push(rebuilt, record);
  }
  for (int32_t k = 0; k < linked.unowned->bits; ++k) {
    if (bitset_test(linked.unowned.get(), k))
      database_release_record(run.db, record_at(old_table, k));
  }
  darray_destroy(old_table, nullptr);
  run.db->preference_records = rebuilt;
}

// ---- A database that needs no repair ----

// Whether every slot of `table` holds a record whose id is its slot, and the persons that link
// to it take slots 0 ... `linked` - 1 in person order; with `unowned_kept` false, no record may
// be left to nobody. A repair would then leave the table as it is, and say nothing.
bool table_in_order(const DArray* table, Int32Field id, int32_t linked, bool unowned_kept) {
  if (linked > table->count || (!unowned_kept && linked != table->count)) return false;
  for (int32_t slot = 0; slot < table->count; ++slot) {
    const uint8_t* record = record_at(table, slot);
    if (record == nullptr || get_field(record, id) != slot) return false;
  }
  return true;
}

// Whether a repair would change nothing: every person's id is its slot, and in each of the three
// tables the persons own the records in their own order (each link the next slot), ids equal to
// slots, without a gap. Checked without building anything, so that a database already in order
// (every one the adjuster has saved, and the one it closes with) costs a single walk.
bool already_in_order(const Database* db) {
  const Int32Field links[] = {person::player_data_id, person::staff_data_id,
                              person::preferences_id};
  int32_t next[3] = {0, 0, 0};
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const uint8_t* person_record = record_at(db->persons, i);
    if (person_record == nullptr) continue;
    if (get_field(person_record, person::id) != i) return false;
    for (int k = 0; k < 3; ++k) {
      const int32_t link = get_field(person_record, links[k]);
      if (link < 0) continue;
      if (link != next[k]) return false;
      ++next[k];
    }
  }
  return table_in_order(db->player_records, record_id, next[0], true) &&
         table_in_order(db->staff_records, record_id, next[1], true) &&
         table_in_order(db->preference_records, preferences::id, next[2], false);
}

}  // namespace

void repair_consistency(Database* database) {
  if (already_in_order(database)) return;
  RepairRun run{
      database,
      start_table(database, &Database::player_records, person::player_data_id, player_data::size),
      start_table(database, &Database::staff_records, person::staff_data_id, staff_data::size),
      start_table(database, &Database::preference_records, person::preferences_id,
                  preferences::size)};
  walk_persons(run);
  hand_out_copies(run, run.players, Shared::player);
  hand_out_copies(run, run.staff, Shared::staff);
  rebuild_shared_table(run, run.players, Shared::player);
  rebuild_shared_table(run, run.staff, Shared::staff);
  rebuild_preferences(run);
}
