#pragma once
// Small databases built in memory for the tests of the repairs and the player slots: persons
// with names and links, and the player data, staff data and preferences they link to. Every
// record but the id is filled with a byte of its own, so that a test can tell where a record's
// content went.

#include <cstdint>
#include <cstring>
#include <string>

#include "dbtools/common/database.h"
#include "dbtools/common/records.h"
#include "tests/common/test_environment.h"
#include "tests/dbtools/common/database_fixture.h"

namespace hollinify_test {

// The bytes of a record after its id.
inline std::string content_of(const uint8_t* record, int size) {
  return std::string(reinterpret_cast<const char*>(record) + 4, static_cast<size_t>(size - 4));
}

// An empty database, in a scratch folder of its own, whose person, player, staff and preference
// tables the tests fill.
class MemoryDatabase {
 public:
  MemoryDatabase() {
    testing_support::write_file(scratch_.path() / "index.dat", dbtest::index_bytes({}));
    db = dbtest::open_database(scratch_.path());
  }
  ~MemoryDatabase() { database_close(db); }
  MemoryDatabase(const MemoryDatabase&) = delete;
  MemoryDatabase& operator=(const MemoryDatabase&) = delete;

  // A person in the next slot, its id that slot, without a club.
  uint8_t* add_person(const std::string& first, const std::string& second, int32_t player = -1,
                      int32_t staff = -1, int32_t prefs = -1) {
    uint8_t* record = new_record(person::size);
    set_field(record, person::id, db->persons->count);
    set_field(record, person::first_name_id, add_name(db->first_names, first));
    set_field(record, person::second_name_id, add_name(db->second_names, second));
    set_field(record, person::player_data_id, player);
    set_field(record, person::staff_data_id, staff);
    set_field(record, person::preferences_id, prefs);
    set_field(record, person::club_id, -1);
    darray_push(db->persons, record);
    return record;
  }

  // A record of `size` bytes in the next slot of `table`: id = slot, every other byte `fill`.
  static uint8_t* add_filled(DArray* table, int size, uint8_t fill) {
    uint8_t* record = new_record(size);
    std::memset(record, fill, static_cast<size_t>(size));
    set_field(record, record_id, table->count);
    darray_push(table, record);
    return record;
  }
  uint8_t* add_player(uint8_t fill) {
    return add_filled(db->player_records, player_data::size, fill);
  }
  uint8_t* add_staff(uint8_t fill) { return add_filled(db->staff_records, staff_data::size, fill); }
  uint8_t* add_preferences(uint8_t fill) {
    return add_filled(db->preference_records, preferences::size, fill);
  }
  // An empty slot in the next position of `table`.
  static void add_gap(DArray* table) { darray_push(table, nullptr); }

  uint8_t* person(int32_t slot) const { return record_at(db->persons, slot); }
  int32_t link(int32_t slot, Int32Field field) const { return get_field(person(slot), field); }
  // The record that person `slot` links to through `field` in `table`.
  uint8_t* linked(int32_t slot, Int32Field field, const DArray* table) const {
    return record_at(table, link(slot, field));
  }

 private:
  testing_support::ScratchFolder scratch_;  // made before the database, which lives in it

  static int32_t add_name(DArray* names, const std::string& text) {
    uint8_t* record = new_record(name_record::size);
    set_text(record, name_record::text, text);
    darray_push(names, record);
    return names->count - 1;
  }

 public:
  Database* db = nullptr;
};

}  // namespace hollinify_test
