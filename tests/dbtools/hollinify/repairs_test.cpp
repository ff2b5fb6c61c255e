/*
 * Checks that repair_consistency prints exactly the expected text and leaves persons and their
 * player, staff and preference records in the expected state. Small cases build a MemoryDatabase
 * by hand, run the repair through repaired(), which hands back the printed text, and then look at
 * links, ids and record bytes. Larger cases let make_database plant problems and report them;
 * check_repair_of takes a picture of links and contents before the repair and holds the result
 * against it. Several cases repair twice, since a second run has to print nothing and change no
 * byte.
 */
#include "dbtools/hollinify/repairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dbtools/common/records.h"
#include "tests/dbtools/common/database_fixture.h"
#include "tests/dbtools/hollinify/person_tables.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

using hollinify_test::content_of;
using hollinify_test::MemoryDatabase;

// What a repair printed; nothing may go to the error stream.
std::string repaired(Database* db) {
  // The repair runs inside the lambda, so what it prints is captured in the console rather than
  // shown in the test's own output.
  const dbtest::Console console = dbtest::console_of([&] { repair_consistency(db); });
  // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot stand in a
  // function that returns a string.
  EXPECT_EQ(console.err, "");
  return console.out;
}

// Every byte of the three repaired tables and of the persons, slot by slot (empty slots as "-").
std::vector<std::string> table_bytes(const Database* db) {
  // The result is compared as a whole, so one moved record, changed id or altered count makes two
  // pictures differ.
  std::vector<std::string> bytes;
  const std::pair<const DArray*, int> tables[] = {{db->persons, person::size},
                                                  {db->player_records, player_data::size},
                                                  {db->staff_records, staff_data::size},
                                                  {db->preference_records, preferences::size}};
  for (const auto& [table, size] : tables) {
    // The marker keeps the tables apart: without it, a record leaving the end of one table for the
    // start of the next could give the same list.
    bytes.push_back("table");
    for (int32_t slot = 0; slot < table->count; ++slot) {
      const uint8_t* record = record_at(table, slot);
      // The length is passed on purpose: a record may hold zero bytes, at which a plain C string
      // would end. The id is included here, unlike in content_of.
      bytes.push_back(record ? std::string(reinterpret_cast<const char*>(record), size) : "-");
    }
  }
  return bytes;
}

// Whether the eight values of a preferences record are -1 and its sixteen bytes all `byte`.
bool preferences_are(const uint8_t* record, uint8_t byte) {
  // An untouched record from add_preferences(0xC1) does not pass, since its values are made of
  // 0xC1 bytes. That is how the tests tell a copy, whose values are reset to -1, from the record
  // it was copied from.
  for (int k = 0; k < preferences::value_count; ++k) {
    if (get_field(record, preferences::value(k)) != -1) return false;
  }
  for (int k = 0; k < preferences::byte_count; ++k) {
    if (get_field(record, preferences::byte(k)) != byte) return false;
  }
  return true;
}

// ---- One repair, one line ----

struct LineCase {
  // Each case runs on a database of its own. `build` is a plain function pointer, so the lambdas
  // in the table must not capture anything, and `printed` is the whole expected output, where an
  // empty string means silence.
  const char* what;
  void (*build)(MemoryDatabase& m);
  const char* printed;
};

const LineCase line_cases[] = {
    {"a clean database",
     [](MemoryDatabase& m) {
       // The records already stand in the order of their owners, so nothing needs to move. Bo
       // Cray's staff link of -1 means no staff data and is not something to report.
       m.add_player(0xA0);
       m.add_player(0xA1);
       m.add_staff(0xB0);
       m.add_preferences(0xC0);
       m.add_preferences(0xC1);
       m.add_person("Ann", "Ash", 0, 0, 0);
       m.add_person("Bo", "Cray", 1, -1, 1);
     },
     ""},
    {"a person whose id is not its slot",
     [](MemoryDatabase& m) {
       // Ann Ash only fills slot 0, so that the wrong id sits at slot 1. The id is printed in
       // hexadecimal, which 7 does not show but the next case does, where -1 comes out as
       // ffffffff.
       m.add_person("Ann", "Ash");
       set_field(m.add_person("Bo", "Cray"), person::id, 7);
     },
     "Warning : Person Bo Cray (1) has index set to 7 (index changed)\n"},
    {"a negative person id",
     [](MemoryDatabase& m) { set_field(m.add_person("Ann", "Ash"), person::id, -1); },
     "Warning : Person Ann Ash (0) has index set to ffffffff (index changed)\n"},
    {"player data claiming another id",
     [](MemoryDatabase& m) {
       // add_player has set the id to the slot, 0; overwriting it with 5 makes the record disagree
       // with its place while the person's link stays right.
       set_field(m.add_player(0xA0), record_id, 5);
       m.add_person("Ann", "Ash", 0);
     },
     "Warning : Person 0 pts to player 0 who claims to be 5\n"},
    {"staff data claiming another id",
     [](MemoryDatabase& m) {
       set_field(m.add_staff(0xB0), record_id, 5);
       m.add_person("Ann", "Ash", -1, 0);
     },
     "Warning : Person 0 pts to staff 0 who claims to be 5\n"},
    {"preferences claiming another id",
     [](MemoryDatabase& m) {
       set_field(m.add_preferences(0xC0), record_id, 5);
       m.add_person("Ann", "Ash", -1, -1, 0);
     },
     "Warning : Person 0 pts to person2 0 who claims to be 5\n"},
    {"a player-data link beyond the table",
     [](MemoryDatabase& m) {
       // The table has one record, so link 3 is past its end. The record in slot 0 is there to
       // show that the link is removed rather than turned to some other record.
       m.add_player(0xA0);
       m.add_person("Ann", "Ash", 3);
     },
     "Warning : Person Ann Ash (0) pts to missing player 3 [link removed]\n"},
    {"a staff-data link to an empty slot",
     [](MemoryDatabase& m) {
       // Slot 1 lies within the table's count but holds no record, a different way to lead nowhere
       // than a link past the end. Preferences differ from both: in the case below, a bad link
       // gets a new record instead of being removed.
       m.add_staff(0xB0);
       MemoryDatabase::add_gap(m.db->staff_records);
       m.add_person("Ann", "Ash", -1, 1);
     },
     "Warning : Person Ann Ash (0) pts to missing staff 1 [link removed]\n"},
    {"a preferences link beyond the table",
     [](MemoryDatabase& m) { m.add_person("Ann", "Ash", -1, -1, 2); },
     "Warning : Person Ann Ash (0) lacks preferences [attempting to create one]\n"},
};

TEST(Repair, EachRepairPrintsItsLineAndASecondRepairPrintsNothing) {
  for (const LineCase& test : line_cases) {
    SCOPED_TRACE(test.what);
    MemoryDatabase m;
    test.build(m);
    EXPECT_EQ(repaired(m.db), test.printed);
    // Silence alone would not prove that the second repair does nothing, as it could still move or
    // alter records without a line. Hence the bytes are compared too.
    const std::vector<std::string> after_first = table_bytes(m.db);
    EXPECT_EQ(repaired(m.db), "");
    EXPECT_EQ(table_bytes(m.db), after_first);
  }
}

TEST(Repair, RepairedPersonIdsAndIdsOfRecordsEqualTheirSlots) {
  MemoryDatabase m;
  // Three wrong ids at once, 5, 9 and 4, all on things in slot 0. The links themselves are right,
  // so the ids have to follow the slots and not the other way round.
  set_field(m.add_player(0xA0), record_id, 5);
  set_field(m.add_preferences(0xC0), record_id, 9);
  set_field(m.add_person("Ann", "Ash", 0, -1, 0), person::id, 4);
  // The text is ignored here, but repaired() still checks that the error stream stays empty.
  repaired(m.db);
  EXPECT_EQ(get_field(m.person(0), person::id), 0);
  EXPECT_EQ(get_field(record_at(m.db->player_records, 0), record_id), 0);
  EXPECT_EQ(get_field(record_at(m.db->preference_records, 0), record_id), 0);
}

TEST(Repair, LinksThatLeadNowhereAreRemovedAndTheTablesKeepNoGap) {
  MemoryDatabase m;
  m.add_player(0xA0);
  m.add_staff(0xB0);
  MemoryDatabase::add_gap(m.db->staff_records);
  m.add_staff(0xB2);
  // Ann Ash's links fail in both ways: player 4 is past the end of a table of one, staff 1 is the
  // gap. Bo Cray's staff link 2 is good and has to follow its record to slot 0 when the table is
  // rebuilt.
  m.add_person("Ann", "Ash", 4, 1);
  m.add_person("Bo", "Cray", -1, 2);
  repaired(m.db);
  EXPECT_EQ(m.link(0, person::player_data_id), -1);
  EXPECT_EQ(m.link(0, person::staff_data_id), -1);
  EXPECT_EQ(m.link(1, person::staff_data_id), 0);
  // An ASSERT, since the lines below read both slots. The count drops from 3 to 2 because the gap
  // disappears.
  ASSERT_EQ(m.db->staff_records->count, 2);  // B2 (owned), then B0 (owned by nobody)
  EXPECT_EQ(content_of(record_at(m.db->staff_records, 0), staff_data::size),
            std::string(staff_data::size - 4, '\xB2'));
  EXPECT_EQ(content_of(record_at(m.db->staff_records, 1), staff_data::size),
            std::string(staff_data::size - 4, '\xB0'));
  // No person links to the player record, yet it stays: losing the last link does not delete
  // player data.
  EXPECT_EQ(m.db->player_records->count, 1);
}

// ---- Shared records ----

TEST(Repair, SharersGetCopiesInUnownedSlotsPrintedWithoutLineFeeds) {
  MemoryDatabase m;
  m.add_player(0xA0);
  // The pointers are kept to show later that the copy was written into this very record, not into
  // a new one put in its slot.
  uint8_t* replaced_player = m.add_player(0xA1);
  m.add_player(0xA2);
  m.add_staff(0xB0);
  uint8_t* replaced_staff = m.add_staff(0xB1);
  m.add_person("Ann", "Ash", 0, 0);
  m.add_person("Bo", "Cray", 0, 0);
  m.add_person("Cy", "Dunn", 2);
  EXPECT_EQ(repaired(m.db),
            "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at player 0/0\n"
            "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at staff 0\n"
            "Player slot 1 replaced by clone of 0Staff slot 1 replaced by clone of 0");
  // The copies went into the records of the unowned slots, whose former content is gone.
  EXPECT_EQ(m.linked(1, person::player_data_id, m.db->player_records), replaced_player);
  EXPECT_EQ(m.linked(1, person::staff_data_id, m.db->staff_records), replaced_staff);
  const std::string player_content(player_data::size - 4, '\xA0');
  const std::string staff_content(staff_data::size - 4, '\xB0');
  for (int32_t slot : {0, 1}) {
    EXPECT_EQ(
        content_of(m.linked(slot, person::player_data_id, m.db->player_records), player_data::size),
        player_content);
    EXPECT_EQ(
        content_of(m.linked(slot, person::staff_data_id, m.db->staff_records), staff_data::size),
        staff_content);
  }
  // Owners in person order hold slots 0, 1 and 2 once the copy is made. The rebuild therefore has
  // nothing to move, and no reindexing line is expected above.
  EXPECT_EQ(m.link(0, person::player_data_id), 0);
  EXPECT_EQ(m.link(1, person::player_data_id), 1);
  EXPECT_EQ(m.link(2, person::player_data_id), 2);
  EXPECT_EQ(m.db->player_records->count, 3);
  EXPECT_EQ(m.db->staff_records->count, 2);
}

TEST(Repair, OfThreeSharersTheLastTakesTheFirstUnownedSlot) {
  MemoryDatabase m;
  m.add_player(0xA0);
  // Slots are handed out from the last sharer back: Cy Dunn gets slot 1 and Bo Cray slot 2. The
  // rebuild then puts them in person order, Bo from 2 to 1 and Cy from 1 to 2, and the expected
  // text has a line for Cy's move only.
  uint8_t* first_unowned = m.add_player(0xA1);
  uint8_t* second_unowned = m.add_player(0xA2);
  m.add_person("Ann", "Ash", 0);
  m.add_person("Bo", "Cray", 0);
  m.add_person("Cy", "Dunn", 0);
  EXPECT_EQ(repaired(m.db),
            "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at player 0/0\n"
            "Warning : Person Ann Ash (0) and person Cy Dunn (2) both point at player 0/0\n"
            "Player slot 1 replaced by clone of 0Player slot 2 replaced by clone of 0"
            "Warning : Player Cy Dunn reindexed from 1 to 2\n");
  // Links now equal slots for everybody, so the numbers no longer show who took which slot. The
  // record pointers still do.
  EXPECT_EQ(m.linked(2, person::player_data_id, m.db->player_records), first_unowned);
  EXPECT_EQ(m.linked(1, person::player_data_id, m.db->player_records), second_unowned);
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(m.link(slot, person::player_data_id), slot);
    EXPECT_EQ(
        content_of(m.linked(slot, person::player_data_id, m.db->player_records), player_data::size),
        std::string(player_data::size - 4, '\xA0'));
  }
}

TEST(Repair, SharersFindingNoUnownedSlotGetCopiesInNewSlots) {
  MemoryDatabase m;
  // One record in each table, and both are owned, so a copy can only go to the end. The sharing is
  // reported in person order, but the copies are made from the last person back: Cy Dunn gets new
  // slot 1, Bo Cray new slot 2.
  m.add_player(0xA0);
  m.add_staff(0xB0);
  m.add_person("Ann", "Ash", 0, 0);
  m.add_person("Bo", "Cray", 0, 0);
  m.add_person("Cy", "Dunn", 0);
  EXPECT_EQ(repaired(m.db),
            "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at player 0/0\n"
            "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at staff 0\n"
            "Warning : Person Ann Ash (0) and person Cy Dunn (2) both point at player 0/0\n"
            "Warning : Person Cy Dunn (2) gets a clone of player 0 in new slot 1\n"
            "Warning : Person Bo Cray (1) gets a clone of player 0 in new slot 2\n"
            "Warning : Person Bo Cray (1) gets a clone of staff 0 in new slot 1\n"
            "Warning : Player Cy Dunn reindexed from 1 to 2\n");
  ASSERT_EQ(m.db->player_records->count, 3);
  ASSERT_EQ(m.db->staff_records->count, 2);
  // Equal contents would also be found if persons still shared a record; three different pointers
  // prove that each has its own.
  std::set<const uint8_t*> owned;
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(m.link(slot, person::player_data_id), slot);
    const uint8_t* record = m.linked(slot, person::player_data_id, m.db->player_records);
    owned.insert(record);
    EXPECT_EQ(content_of(record, player_data::size), std::string(player_data::size - 4, '\xA0'));
  }
  EXPECT_EQ(owned.size(), 3u);
  EXPECT_EQ(m.link(1, person::staff_data_id), 1);
  EXPECT_EQ(content_of(record_at(m.db->staff_records, 1), staff_data::size),
            std::string(staff_data::size - 4, '\xB0'));
}

TEST(Repair, AnEmptyUnownedSlotTakesACopy) {
  MemoryDatabase m;
  m.add_player(0xA0);
  // The gap has no record that could be written over, yet it is used before the table grows. The
  // printed line is the same as for an unowned record, and the count stays 3.
  MemoryDatabase::add_gap(m.db->player_records);
  m.add_player(0xA2);
  m.add_person("Ann", "Ash", 0);
  m.add_person("Bo", "Cray", 0);
  m.add_person("Cy", "Dunn", 2);
  EXPECT_EQ(repaired(m.db),
            "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at player 0/0\n"
            "Player slot 1 replaced by clone of 0");
  ASSERT_EQ(m.db->player_records->count, 3);
  EXPECT_EQ(content_of(record_at(m.db->player_records, 1), player_data::size),
            std::string(player_data::size - 4, '\xA0'));
  // The copy carries the id of its own slot, not the 0 of the record it was made from.
  EXPECT_EQ(get_field(record_at(m.db->player_records, 1), record_id), 1);
}

// ---- Order of the rebuilt tables ----

TEST(Repair, RecordsFollowTheirOwnersAndOnlyRecordsMovedBelowTheCountAreReported) {
  MemoryDatabase m;
  for (uint8_t fill : {0xA0, 0xA1, 0xA2}) m.add_player(fill);
  for (uint8_t fill : {0xB0, 0xB1, 0xB2}) m.add_staff(fill);
  // Ann Ash's records go from slot 2 to 0, Bo Cray's from 0 to 1 and Cy Dunn's from 1 to 2. Player
  // and staff tables are set up alike, so both are expected to report alike.
  m.add_person("Ann", "Ash", 2, 2);
  m.add_person("Bo", "Cray", 0, 0);
  m.add_person("Cy", "Dunn", 1, 1);
  // Moving record 2 to the front shifts the two behind it by one: one line for that shift.
  EXPECT_EQ(repaired(m.db),
            "Warning : Player Bo Cray reindexed from 0 to 1\n"
            "Warning : Non-player Bo Cray reindexed from 0 to 1\n");
  const char player_fills[] = {'\xA2', '\xA0', '\xA1'};
  const char staff_fills[] = {'\xB2', '\xB0', '\xB1'};
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(m.link(slot, person::player_data_id), slot);
    EXPECT_EQ(content_of(record_at(m.db->player_records, slot), player_data::size),
              std::string(player_data::size - 4, player_fills[slot]));
    EXPECT_EQ(content_of(record_at(m.db->staff_records, slot), staff_data::size),
              std::string(staff_data::size - 4, staff_fills[slot]));
    EXPECT_EQ(get_field(record_at(m.db->staff_records, slot), record_id), slot);
  }
}

TEST(Repair, RecordsOwnedByNobodyFollowInSlotOrderExceptPreferencesWhichGo) {
  MemoryDatabase m;
  for (uint8_t fill : {0xA0, 0xA1, 0xA2, 0xA3}) m.add_player(fill);
  for (uint8_t fill : {0xB0, 0xB1, 0xB2}) m.add_staff(fill);
  for (uint8_t fill : {0xC0, 0xC1, 0xC2}) m.add_preferences(fill);
  // Ann's player record jumps from 3 to 0 and Bo's stays at 1, neither of which is reported. Bo's
  // preferences do move up, from 0 to 1, but this too passes without a line.
  m.add_person("Ann", "Ash", 3, 2, 2);
  m.add_person("Bo", "Cray", 1, -1, 0);
  EXPECT_EQ(repaired(m.db), "");
  auto fills = [](const DArray* table, int size) {
    std::string found;
    for (int32_t slot = 0; slot < table->count; ++slot) {
      EXPECT_EQ(get_field(record_at(table, slot), record_id), slot);
      // add_filled gives all bytes after the id the same value, so the first one identifies the
      // record. The string thus spells the table's order.
      found += content_of(record_at(table, slot), size)[0];
    }
    return found;
  };
  // The unowned players A0 and A2 come after the owned ones, in their old order. For preferences
  // the unowned C1 is dropped, leaving two records of three.
  EXPECT_EQ(fills(m.db->player_records, player_data::size), "\xA3\xA1\xA0\xA2");
  EXPECT_EQ(fills(m.db->staff_records, staff_data::size), "\xB2\xB0\xB1");
  EXPECT_EQ(fills(m.db->preference_records, preferences::size), "\xC2\xC0");
}

// ---- Preferences ----

TEST(Repair, SharedPreferencesAreClonedAndMissingOnesMade) {
  MemoryDatabase m;
  for (uint8_t fill : {0xC0, 0xC1, 0xC2}) m.add_preferences(fill);
  // Six persons cover the kinds of link: Ann holds record 1 first, Bo shares it, Cy points past
  // the end, Dee has none and Eve is the sole owner of record 0.
  m.add_person("Ann", "Ash", -1, -1, 1);
  m.add_person("Bo", "Cray", -1, -1, 1);
  m.add_person("Cy", "Dunn", -1, -1, 7);
  m.add_person("Dee", "Earl", -1, -1, -1);
  m.add_person("Eve", "Fox", -1, -1, 0);
  // Slot 3 did not exist when the run began: by now it holds the copy made for Bo Cray, which is
  // not Fay Gill's.
  m.add_person("Fay", "Gill", -1, -1, 3);
  EXPECT_EQ(
      repaired(m.db),
      "Warning : Person Ann Ash (0) and person Bo Cray (1) both point at person2 1 [attempting to "
      "clone]\n"
      "Warning : Person Cy Dunn (2) lacks preferences [attempting to create one]\n"
      "Warning : Person Fay Gill (5) lacks preferences [attempting to create one]\n");
  const DArray* table = m.db->preference_records;
  // Three records, one copy for Bo and new ones for Cy and Fay make six; C2, which nobody links
  // to, is dropped, leaving five.
  ASSERT_EQ(table->count, 5);
  // Dee Earl keeps -1: having no preferences is allowed, and a record is made only where a link
  // was set but led nowhere. The others are numbered in person order, passing over Dee.
  const std::vector<int32_t> links = {0, 1, 2, -1, 3, 4};
  for (int32_t slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(m.link(slot, person::preferences_id), links[static_cast<size_t>(slot)]);
  }
  for (int32_t slot = 0; slot < table->count; ++slot) {
    EXPECT_EQ(get_field(record_at(table, slot), preferences::id), slot);
  }
  EXPECT_EQ(content_of(record_at(table, 0), preferences::size),
            std::string(preferences::size - 4, '\xC1'));
  EXPECT_TRUE(preferences_are(record_at(table, 1), 0xC1));  // the copy: values -1, bytes kept
  EXPECT_TRUE(preferences_are(record_at(table, 2), 0xFF));  // the new record
  EXPECT_EQ(content_of(record_at(table, 3), preferences::size),
            std::string(preferences::size - 4, '\xC0'));
  EXPECT_TRUE(preferences_are(record_at(table, 4), 0xFF));
}

// ---- Synthetic databases ----

// A database written by dbmake into a scratch folder, and opened.
class Synthetic {
 public:
  // An ASSERT cannot be used in a constructor, so failure is only recorded here. A test must check
  // `made` before it uses `db`, which stays null otherwise.
  explicit Synthetic(const DbMakeOptions& options) {
    std::string error;
    made = make_database("db", options, &report, &error);
    EXPECT_TRUE(made) << error;
    if (made) db = dbtest::open_database("db");
  }
  ~Synthetic() { database_close(db); }
  Synthetic(const Synthetic&) = delete;
  Synthetic& operator=(const Synthetic&) = delete;

  // Members are built before the constructor's body and destroyed after the destructor's body, so
  // the folder is there before the database is written and outlasts its closing.
  testing_support::ScratchFolder scratch;
  // Lists the problems that were planted; check_repair_of compares the sizes of these lists with
  // the number of lines printed.
  DbMakeReport report;
  bool made = false;
  Database* db = nullptr;
};

// What each person linked to before a repair: the content of the record, or nullopt when the
// link led nowhere (the link itself is kept for the missing case).
struct PersonLinks {
  // `prefs_record` serves just as a key, to tell the first holder of a shared record from later
  // ones. It is compared after the repair but not read through, so it does not matter what became
  // of the record.
  int32_t player_link, staff_link, prefs_link;
  std::optional<std::string> player, staff, prefs;
  const uint8_t* prefs_record;
};

// Links of -1 and links past the end are passed in as they are; the function relies on record_at
// giving null for them.
std::optional<std::string> linked_content(const DArray* table, int32_t id, int size) {
  const uint8_t* record = record_at(table, id);
  if (record == nullptr) return std::nullopt;
  return content_of(record, size);
}

// Has to run before the repair, which renumbers the links. The result is indexed by person slot,
// and expect_contents_kept counts on persons keeping their slots.
std::vector<PersonLinks> links_of(const Database* db) {
  std::vector<PersonLinks> links;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const uint8_t* p = record_at(db->persons, i);
    const int32_t player = get_field(p, person::player_data_id);
    const int32_t staff = get_field(p, person::staff_data_id);
    const int32_t prefs = get_field(p, person::preferences_id);
    links.push_back({player, staff, prefs,
                     linked_content(db->player_records, player, player_data::size),
                     linked_content(db->staff_records, staff, staff_data::size),
                     linked_content(db->preference_records, prefs, preferences::size),
                     record_at(db->preference_records, prefs)});
  }
  return links;
}

// The contents of the records of a table that no person links to, in slot order.
std::vector<std::string> unlinked_contents(const Database* db, const DArray* table, Int32Field link,
                                           int size) {
  std::set<int32_t> linked;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    // Links of -1 get into the set as well, which does no harm because slots start at 0.
    linked.insert(get_field(record_at(db->persons, i), link));
  }
  std::vector<std::string> contents;
  for (int32_t slot = 0; slot < table->count; ++slot) {
    const uint8_t* record = record_at(table, slot);
    if (record != nullptr && !linked.count(slot)) contents.push_back(content_of(record, size));
  }
  return contents;
}

// Checks a table after a repair: ids equal slots, no gap, no record linked twice, the linked
// records first in the order of their persons, then `unlinked` in that order.
void expect_rebuilt(const Database* db, const DArray* table, Int32Field link, int size,
                    const std::vector<std::string>& unlinked) {
  // The id expected for the next person with a link. Links 0, -1, 1 pass; 0, 0 fail at the second
  // person, where 1 is expected. One comparison thus rules out wrong order, holes and double
  // links.
  int32_t next = 0;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const int32_t id = get_field(record_at(db->persons, i), link);
    if (id < 0) continue;
    ASSERT_EQ(id, next) << "person " << i;
    ++next;
  }
  // Checked before the loop, as it keeps the index into `unlinked` within range. A failed ASSERT
  // leaves only this function; the caller carries on with its next check.
  ASSERT_EQ(table->count, next + static_cast<int32_t>(unlinked.size()));
  for (int32_t slot = 0; slot < table->count; ++slot) {
    const uint8_t* record = record_at(table, slot);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(get_field(record, record_id), slot);
    // Below `next` lie the linked records, whose contents are left to expect_contents_kept.
    if (slot >= next) {
      ASSERT_EQ(content_of(record, size), unlinked[static_cast<size_t>(slot - next)]);
    }
  }
}

// Checks that every person kept the content it linked to: player and staff data as they were,
// preferences as they were for the first person holding them and as a copy for the others, new
// preferences for those whose link led nowhere.
void expect_contents_kept(const Database* db, const std::vector<PersonLinks>& before) {
  std::set<const uint8_t*> preferences_given;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    SCOPED_TRACE("person " + std::to_string(i));
    const PersonLinks& was = before[static_cast<size_t>(i)];
    const uint8_t* p = record_at(db->persons, i);
    if (was.player) {
      // Both sides are optionals, so a link that now leads nowhere gives nullopt and fails against
      // the old content. Sharers pass with the record itself or with a copy, as the id is not part
      // of the content.
      ASSERT_EQ(linked_content(db->player_records, get_field(p, person::player_data_id),
                               player_data::size),
                was.player);
    } else {
      ASSERT_EQ(get_field(p, person::player_data_id), -1);
    }
    if (was.staff) {
      ASSERT_EQ(
          linked_content(db->staff_records, get_field(p, person::staff_data_id), staff_data::size),
          was.staff);
    } else {
      ASSERT_EQ(get_field(p, person::staff_data_id), -1);
    }
    // A person without preferences before the repair is passed over; nothing is asserted about its
    // link here.
    if (was.prefs_link < 0) continue;
    const uint8_t* prefs = record_at(db->preference_records, get_field(p, person::preferences_id));
    ASSERT_NE(prefs, nullptr);
    if (!was.prefs) {
      ASSERT_TRUE(preferences_are(prefs, 0xFF));
    } else if (preferences_given.insert(was.prefs_record).second) {
      ASSERT_EQ(content_of(prefs, preferences::size), was.prefs);
    } else {  // a copy: the values -1, the bytes of the record shared
      // The content begins after the id, so the eight values fill its first 32 bytes and the
      // sixteen single bytes come after them.
      ASSERT_EQ(content_of(prefs, preferences::size).substr(32), was.prefs->substr(32));
      for (int k = 0; k < preferences::value_count; ++k) {
        ASSERT_EQ(get_field(prefs, preferences::value(k)), -1);
      }
    }
  }
}

size_t lines_containing(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Counts occurrences, not lines, so the messages that end without a line feed do not upset the
  // result.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The amounts grow together with `scale`: at 5, it asks for 20 shared player records, 30 extra
// sharers and 15 unowned records. More sharers than unowned records means that copies go both into
// old slots and into new ones.
DbMakeOptions with_every_fault(int32_t persons, int32_t scale) {
  DbMakeOptions options;
  options.random = 11;
  options.persons = persons;
  options.shared_player_data = 4 * scale;
  options.shared_staff_data = scale;
  options.shared_preferences = 3 * scale;
  options.extra_player_sharers = 6 * scale;
  options.missing_preferences = 2 * scale;
  options.dangling_links = 2 * scale;
  options.unowned_records = 3 * scale;
  options.unordered_records = true;
  return options;
}

// Repairs a synthetic database with every fault built in and checks that nothing was lost, that
// every person owns its records, and that a second repair prints and changes nothing.
void check_repair_of(Synthetic& synthetic) {
  Database* db = synthetic.db;
  const DbMakeReport& report = synthetic.report;
  // These three pictures must be taken before repaired() is called, since it moves records,
  // overwrites unlinked ones and changes links.
  const std::vector<PersonLinks> before = links_of(db);
  const std::vector<std::string> unlinked_players =
      unlinked_contents(db, db->player_records, person::player_data_id, player_data::size);
  const std::vector<std::string> unlinked_staff =
      unlinked_contents(db, db->staff_records, person::staff_data_id, staff_data::size);

  const std::string printed = repaired(db);
  // The copies for the sharers took the first unlinked slots; the records there are gone.
  auto survivors = [&](std::vector<std::string> unlinked, const char* shared) {
    // Each such line stands for one copy. With 5 lines and 15 unlinked records the first 5 are
    // gone and 10 remain; with 50 lines none remain, and the minimum keeps the erase within the
    // vector.
    const size_t copies = std::min(lines_containing(printed, shared), unlinked.size());
    unlinked.erase(unlinked.begin(), unlinked.begin() + static_cast<std::ptrdiff_t>(copies));
    return unlinked;
  };
  // A record with three holders prints two lines, one for each person after the first, so the
  // extra sharers are added to the shared records.
  EXPECT_EQ(lines_containing(printed, "both point at player"),
            report.shared_player_data.size() + report.extra_player_sharers.size());
  EXPECT_EQ(lines_containing(printed, "both point at staff"), report.shared_staff_data.size());
  EXPECT_EQ(lines_containing(printed, "[attempting to clone]"), report.shared_preferences.size());
  EXPECT_EQ(lines_containing(printed, "lacks preferences"), report.missing_preferences.size());
  EXPECT_EQ(lines_containing(printed, "pts to missing player"), report.dangling_links.size());

  expect_rebuilt(db, db->player_records, person::player_data_id, player_data::size,
                 survivors(unlinked_players, "both point at player"));
  expect_rebuilt(db, db->staff_records, person::staff_data_id, staff_data::size,
                 survivors(unlinked_staff, "both point at staff"));
  // The empty list says that no unlinked preferences may remain, whereas unlinked player and staff
  // records must survive unless a copy took their slot.
  expect_rebuilt(db, db->preference_records, person::preferences_id, preferences::size, {});
  expect_contents_kept(db, before);

  const std::vector<std::string> after_first = table_bytes(db);
  EXPECT_EQ(repaired(db), "");
  // Compared inside EXPECT_TRUE, so that a failure does not print whole tables of raw bytes.
  EXPECT_TRUE(table_bytes(db) == after_first);
}

TEST(RepairSynthetic, ACleanDatabaseIsLeftAsItIsWithoutAWord) {
  DbMakeOptions options;
  options.persons = 800;
  Synthetic synthetic(options);
  ASSERT_TRUE(synthetic.made);
  const std::vector<std::string> before = table_bytes(synthetic.db);
  EXPECT_EQ(repaired(synthetic.db), "");
  EXPECT_TRUE(table_bytes(synthetic.db) == before);
}

TEST(RepairSynthetic, EveryFaultIsRepairedWithoutLosingARecord) {
  Synthetic synthetic(with_every_fault(3000, 5));
  ASSERT_TRUE(synthetic.made);
  // Makes sure that some records really have more than two holders; with an empty list the line
  // counts would agree without trying that case.
  ASSERT_GT(synthetic.report.extra_player_sharers.size(), 0u);
  check_repair_of(synthetic);
}

TEST(RepairSynthetic, ARepairedDatabaseSavesAndLoadsWithoutComplaint) {
  Synthetic synthetic(with_every_fault(1000, 3));
  ASSERT_TRUE(synthetic.made);
  repaired(synthetic.db);
  const std::vector<std::string> repaired_bytes = table_bytes(synthetic.db);
  ASSERT_TRUE(dbtest::save_database(synthetic.db));
  // The output of loading is captured so that it can be searched. Only the word "Warning" is ruled
  // out, which leaves room for other messages.
  dbtest::Console loading;
  Database* reloaded = dbtest::open_database("db", &loading);
  EXPECT_EQ(lines_containing(loading.out, "Warning"), 0u) << loading.out;
  EXPECT_EQ(loading.err, "");
  // The checks from here to the close are EXPECTs, so a failure does not skip closing the second
  // database, which no object owns.
  EXPECT_TRUE(table_bytes(reloaded) == repaired_bytes);
  EXPECT_EQ(repaired(reloaded), "");
  database_close(reloaded);
}

// A hundred thousand persons with thousands of shared, missing and dangling links: finding the
// first person holding a record must not take a walk over all persons each time.
TEST(RepairSynthetic, AHundredThousandPersonsAreRepaired) {
  // At this scale 3200 shared player records and 4800 extra sharers are asked for. A walk over up
  // to 100000 persons for each of these 8000 would come to as many as 800 million steps.
  Synthetic synthetic(with_every_fault(100000, 800));
  ASSERT_TRUE(synthetic.made);
  check_repair_of(synthetic);
}

}  // namespace
