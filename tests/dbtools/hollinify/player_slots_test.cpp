#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dbtools/common/records.h"
#include "dbtools/common/rng.h"
#include "dbtools/hollinify/repairs.h"
#include "tests/dbtools/hollinify/person_tables.h"

namespace {

using hollinify_test::MemoryDatabase;

using PlayerBytes = std::array<uint8_t, player_data::size>;

// Player data with every position rating `rating` and every attribute `attribute`.
PlayerBytes player_with(int8_t rating, int8_t attribute) {
  PlayerBytes bytes{};
  for (int t = 0; t < rated_position_count; ++t) {
    set_field(bytes.data(), player_data::position_rating(t), rating);
  }
  for (int i = 0; i < attribute_count; ++i) {
    set_field(bytes.data(), player_data::attribute(i), attribute);
  }
  return bytes;
}

// ---- Player value ----

TEST(PlayerValue, PositionRatingScalesBetweenOneFifthAndOne) {
  const struct {
    int8_t rating;
    float value;
  } cases[] = {{18, 80.0f}, {25, 80.0f}, {13, 40.0f}, {10, 16.0f}, {3, 16.0f}, {-5, 16.0f}};
  for (const auto& test : cases) {
    PlayerBytes player = player_with(18, 0);
    set_field(player.data(), player_data::attribute(15), int8_t{10});  // Handling, weight 8
    set_field(player.data(), player_data::position_rating(0), test.rating);
    EXPECT_EQ(player_value(player.data(), 0), test.value) << "rating " << int{test.rating};
  }
}

TEST(PlayerValue, WeightsOfEachPositionAddUpAsTheirColumns) {
  // Every attribute 1: the sum of the position's weights as the running single-precision sum
  // gives it. Every attribute 20: counted as 25 for the Sweeper, Defender, Midfielder, Forward.
  const float ones[] = {0x1.0cp+5f,      0x1.0a6668p+5f, 0x1.0a6668p+5f, 0x1.89999cp+4f,
                        0x1.acccce0p+4f, 0x1.99999cp+4f, 0x1.0d9998p+5f};
  const float twenties[] = {670.0f, 832.5f, 832.5f, 492.0f, 670.0f, 512.0f, 842.5f};
  const PlayerBytes all_one = player_with(18, 1);
  const PlayerBytes all_twenty = player_with(18, 20);
  for (int t = 0; t < rated_position_count; ++t) {
    EXPECT_EQ(player_value(all_one.data(), t), ones[t]) << position_names[t];
    EXPECT_EQ(player_value(all_twenty.data(), t), twenties[t]) << position_names[t];
  }
}

TEST(PlayerValue, TheRunningSumIsRoundedToSinglePrecisionAfterEveryAddition) {
  // Summed in single precision throughout this gives 167.50999..., summed in double and rounded
  // once likewise; only exact products added to a sum rounded every time give 167.51001.
  const int8_t attributes[attribute_count] = {1, 7,  16, 10, 19, 12, 8,  6, 18, 19, 12, 2,  10, 3,
                                              8, 18, 7,  1,  19, 19, 20, 2, 19, 4,  2,  8,  1,  13,
                                              7, 12, 11, 3,  2,  14, 16, 3, 8,  16, 7,  17, 12, 16};
  PlayerBytes player = player_with(15, 0);
  for (int i = 0; i < attribute_count; ++i) {
    set_field(player.data(), player_data::attribute(i), attributes[i]);
  }
  EXPECT_EQ(player_value(player.data(), 3), 0x1.4f052p+7f);
}

TEST(PlayerValue, AllSevenAtOnceAreTheValuesOfEachPosition) {
  Rng draws;
  rng_start(&draws, 7);
  for (int k = 0; k < 500; ++k) {
    // Ratings around the scale's ends and attributes around the raise at 20, negative ones too.
    PlayerBytes player = player_with(static_cast<int8_t>(rng_below(&draws, 30)), 0);
    for (int i = 0; i < attribute_count; ++i)
      set_field(player.data(), player_data::attribute(i),
                static_cast<int8_t>(static_cast<int>(rng_below(&draws, 40)) - 5));
    float values[rated_position_count];
    player_values(player.data(), values);
    for (int t = 0; t < rated_position_count; ++t)
      ASSERT_EQ(std::bit_cast<uint32_t>(values[t]),
                std::bit_cast<uint32_t>(player_value(player.data(), t)))
          << "player " << k << ", position " << t;
  }
}

TEST(PlayerValue, PositionsBeyondTheSeventhAreWorthOne) {
  const PlayerBytes player = player_with(18, 7);
  for (int position : {7, 8, 100, -1}) {
    EXPECT_EQ(player_value(player.data(), position), 1.0f) << position;
  }
}

// ---- Databases of persons and staff ----

// Adds `count` persons without links, named by their slot.
void add_plain_persons(MemoryDatabase& m, int count) {
  for (int k = 0; k < count; ++k) m.add_person("P" + std::to_string(k), "Q");
}

// Staff data with all player slots empty and the given rating, gate and defaults.
uint8_t* add_staff_member(MemoryDatabase& m, int16_t rating, int16_t gate, int32_t match,
                          int8_t default_26 = 1, int8_t default_31 = 11, int8_t default_14 = 1) {
  uint8_t* staff = m.add_staff(0);
  set_field(staff, staff_data::rating, rating);
  set_field(staff, staff_data::default_gate, gate);
  set_field(staff, staff_data::default_at_26, default_26);
  set_field(staff, staff_data::default_at_31, default_31);
  set_field(staff, staff_data::default_at_14, default_14);
  for (int t = 0; t < rated_position_count; ++t) set_field(staff, staff_data::player_slot(t), -1);
  uint8_t* person_record = m.add_person("Staff", "Member", -1, m.db->staff_records->count - 1);
  set_field(person_record, person::match_value, match);
  return staff;
}

// A young player who is a candidate for the slots: born 1990, values 21 / 5 / 50, at club 3.
uint8_t* add_candidate(MemoryDatabase& m, int32_t match, const PlayerBytes& bytes) {
  uint8_t* player = m.add_player(0);
  std::copy(bytes.begin() + 4, bytes.end(), player + 4);
  set_field(player, player_data::value_at_5, int16_t{21});
  set_field(player, player_data::value_at_7, int16_t{5});
  set_field(player, player_data::value_at_13, int16_t{50});
  uint8_t* person_record = m.add_person("Young", "Player", m.db->player_records->count - 1);
  set_field(person_record, person::birth_date_year, int16_t{1990});
  set_field(person_record, person::birth_year, int16_t{1990});
  set_field(person_record, person::club_id, 3);
  set_field(person_record, person::match_value, match);
  return person_record;
}

// A generator started as the changes start theirs, for a database of `persons` person slots.
Rng generator_for(int32_t persons) {
  Rng rng;
  rng_start(&rng, static_cast<uint32_t>(persons));
  return rng;
}

// The smallest person count from 1 on whose generator's draws satisfy `wanted`.
template <typename Wanted>
int32_t person_count_where(Wanted wanted) {
  for (int32_t persons = 1;; ++persons) {
    Rng rng = generator_for(persons);
    if (wanted(rng)) return persons;
  }
}

// ---- Staff code change ----

// Staff data of code 3 whose values at 8, 10 and 12 are given.
uint8_t* add_coded_staff(MemoryDatabase& m, int8_t code, int16_t at_8, int16_t at_10,
                         int16_t at_12) {
  uint8_t* staff = m.add_staff(0x5A);
  set_field(staff, staff_data::code, code);
  set_field(staff, staff_data::value_at_8, at_8);
  set_field(staff, staff_data::value_at_10, at_10);
  set_field(staff, staff_data::value_at_12, at_12);
  return staff;
}

TEST(StaffCodes, OnlyCodeThreeWithZeroValuesDrawsAndChangesInTheOrderOfTheDraws) {
  struct Case {
    const char* what;
    bool (*draws)(Rng& rng);   // which person counts give the case
    int8_t (*code)(Rng& rng);  // the code that results, from a fresh generator
  };
  const Case cases[] = {
      {"no change", [](Rng& rng) { return rng_uniform(&rng, 0, 1) >= 0.05; },
       [](Rng&) { return int8_t{3}; }},
      {"code 5",
       [](Rng& rng) { return rng_uniform(&rng, 0, 1) < 0.05 && rng_uniform(&rng, 0, 1) >= 0.45; },
       [](Rng&) { return int8_t{5}; }},
      {"a code drawn",
       [](Rng& rng) { return rng_uniform(&rng, 0, 1) < 0.05 && rng_uniform(&rng, 0, 1) < 0.45; },
       [](Rng& rng) {
         rng_next(&rng);
         rng_next(&rng);
         return static_cast<int8_t>(rng_next(&rng) % 10);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const int32_t persons = person_count_where(test.draws);
    MemoryDatabase m;
    add_plain_persons(m, persons);
    // Records that do not qualify come first: they must take no draw.
    const std::vector<uint8_t*> others = {
        add_coded_staff(m, 4, 0, 0, 0), add_coded_staff(m, 3, 1, 0, 0),
        add_coded_staff(m, 3, 0, 1, 0), add_coded_staff(m, 3, 0, 0, 1)};
    std::vector<std::string> others_before;
    for (const uint8_t* other : others) {
      others_before.push_back(hollinify_test::content_of(other, staff_data::size));
    }
    uint8_t* qualifying = add_coded_staff(m, 3, 0, 0, 0);
    change_staff_codes(m.db);
    Rng rng = generator_for(persons);
    EXPECT_EQ(get_field(qualifying, staff_data::code), test.code(rng));
    for (size_t k = 0; k < others.size(); ++k) {
      EXPECT_EQ(hollinify_test::content_of(others[k], staff_data::size), others_before[k]);
    }
  }
}

// ---- Player slots: the draws ----

// The defaults drawn after `skipped` draws: byte 26 from one draw, byte 31 from the second of
// two, byte 14 from a second draw when the first is not a multiple of 12. Zero bytes only.
struct Defaults {
  int8_t at_26, at_31, at_14;
};
Defaults defaults_after(Rng rng, int skipped, Defaults before) {
  for (int k = 0; k < skipped; ++k) rng_next(&rng);
  Defaults drawn = before;
  if (before.at_26 == 0) drawn.at_26 = static_cast<int8_t>(rng_next(&rng) % 5);
  if (before.at_31 == 0) {
    rng_next(&rng);
    drawn.at_31 = static_cast<int8_t>(rng_next(&rng) % 10 + 10);
  }
  if (before.at_14 == 0 && rng_next(&rng) % 12 != 0) {
    drawn.at_14 = static_cast<int8_t>(rng_next(&rng) % 12);
  }
  return drawn;
}

Defaults defaults_of(const uint8_t* staff) {
  return {get_field(staff, staff_data::default_at_26), get_field(staff, staff_data::default_at_31),
          get_field(staff, staff_data::default_at_14)};
}

TEST(PlayerSlots, EachEmptySlotTakesItsDrawsBeforeTheDefaults) {
  struct Case {
    const char* what;
    int16_t rating;
    int filled_slots;  // the first slots, holding person ids already
    Defaults before;
    int slot_draws;  // draws taken by the slots when no player can be found
  };
  const Case cases[] = {
      {"rating 200: windows of 20, then 20 ... 39", 200, 0, {0, 0, 0}, 7 * 40},
      {"rating 50: windows of 57, then 57 ... 76", 50, 0, {0, 0, 0}, 7 * 40},
      {"rating 400: a window below zero still draws", 400, 0, {0, 0, 0}, 7 * 40},
      {"rating 278: an empty window draws nothing", 278, 0, {0, 0, 0}, 7 * 19},
      {"filled slots draw nothing", 200, 3, {0, 0, 0}, 4 * 40},
      {"defaults already set draw nothing", 200, 0, {3, 0, 7}, 7 * 40},
      {"only default 26 set", 200, 0, {2, 12, 0}, 7 * 40},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    MemoryDatabase m;
    add_plain_persons(m, 5);
    uint8_t* staff = add_staff_member(m, test.rating, 0, 1, test.before.at_26, test.before.at_31,
                                      test.before.at_14);
    for (int t = 0; t < test.filled_slots; ++t) set_field(staff, staff_data::player_slot(t), 2);
    fill_player_slots(m.db);
    const Defaults expected = defaults_after(generator_for(6), test.slot_draws, test.before);
    const Defaults found = defaults_of(staff);
    EXPECT_EQ(found.at_26, expected.at_26);
    EXPECT_EQ(found.at_31, expected.at_31);
    EXPECT_EQ(found.at_14, expected.at_14);
    for (int t = 0; t < rated_position_count; ++t) {
      EXPECT_EQ(get_field(staff, staff_data::player_slot(t)), t < test.filled_slots ? 2 : -1);
    }
  }
}

TEST(PlayerSlots, DefaultsAreDrawnOnlyBelowGate130) {
  MemoryDatabase m;
  uint8_t* gated = add_staff_member(m, 200, 130, 1, 0, 0, 0);
  uint8_t* open = add_staff_member(m, 200, 129, 1, 0, 0, 0);
  fill_player_slots(m.db);
  const Defaults untouched = defaults_of(gated);
  EXPECT_EQ(untouched.at_26, 0);
  EXPECT_EQ(untouched.at_31, 0);
  EXPECT_EQ(untouched.at_14, 0);
  // The gated member's slots took 280 draws; its defaults none.
  const Defaults expected = defaults_after(generator_for(2), 2 * 280, {0, 0, 0});
  const Defaults found = defaults_of(open);
  EXPECT_EQ(found.at_26, expected.at_26);
  EXPECT_EQ(found.at_31, expected.at_31);
  EXPECT_EQ(found.at_14, expected.at_14);
  EXPECT_GE(found.at_31, 10);
}

// ---- Player slots: who is chosen ----

// The person ids in the player slots of every staff record.
std::multiset<int32_t> chosen_ids(const Database* db) {
  std::multiset<int32_t> ids;
  for (int32_t k = 0; k < db->staff_records->count; ++k) {
    for (int t = 0; t < rated_position_count; ++t) {
      const int32_t id = get_field(record_at(db->staff_records, k), staff_data::player_slot(t));
      if (id >= 0) ids.insert(id);
    }
  }
  return ids;
}

TEST(PlayerSlots, OnlyYoungPlayersFreeToPickAndModestOrClublessAreCandidates) {
  struct Case {
    const char* what;
    void (*change)(uint8_t* person_record, uint8_t* player);
    bool chosen;
  };
  using P = uint8_t*;
  const Case cases[] = {
      {"born 1990, values 21 / 5 / 50, at a club", [](P, P) {}, true},
      {"born 1981",
       [](P p, P) {
         set_field(p, person::birth_year, int16_t{1981});
         set_field(p, person::birth_date_year, int16_t{1981});
       },
       true},
      {"born 1980",
       [](P p, P) {
         set_field(p, person::birth_year, int16_t{1980});
         set_field(p, person::birth_date_year, int16_t{1980});
       },
       false},
      {"birth year unknown",
       [](P p, P) {
         set_field(p, person::birth_year, int16_t{1910});
         set_field(p, person::birth_date_year, int16_t{1910});
       },
       false},
      {"birth year only in its second copy",
       [](P p, P) { set_field(p, person::birth_date_year, int16_t{0}); }, true},
      {"value at 5 of 20", [](P, P d) { set_field(d, player_data::value_at_5, int16_t{20}); },
       false},
      {"value at 5 of 0", [](P, P d) { set_field(d, player_data::value_at_5, int16_t{0}); }, true},
      {"value at 5 of 20, at 7 of 0",
       [](P, P d) {
         set_field(d, player_data::value_at_5, int16_t{20});
         set_field(d, player_data::value_at_7, int16_t{0});
       },
       true},
      {"value at 5 of 10, at 7 of -3",
       [](P, P d) {
         set_field(d, player_data::value_at_5, int16_t{10});
         set_field(d, player_data::value_at_7, int16_t{-3});
       },
       true},
      {"value at 13 of 79", [](P, P d) { set_field(d, player_data::value_at_13, int16_t{79}); },
       true},
      {"value at 13 of 80", [](P, P d) { set_field(d, player_data::value_at_13, int16_t{80}); },
       false},
      {"value at 13 of 80 without a club",
       [](P p, P d) {
         set_field(d, player_data::value_at_13, int16_t{80});
         set_field(p, person::club_id, -1);
       },
       true},
      {"no player data", [](P p, P) { set_field(p, person::player_data_id, -1); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    MemoryDatabase m;
    uint8_t* young = add_candidate(m, 1, player_with(15, 10));
    test.change(young, record_at(m.db->player_records, 0));
    for (int k = 0; k < 40; ++k) add_staff_member(m, 200, 200, 1);
    fill_player_slots(m.db);
    EXPECT_EQ(chosen_ids(m.db).count(0) > 0, test.chosen);
  }
}

// The rank of each candidate in the list of position t: by player value × 1000, truncated,
// largest first, players of equal key in person order.
std::map<int32_t, int32_t> ranks_for(const Database* db, int t) {
  std::vector<std::pair<int32_t, int32_t>> keyed;  // (key, person id)
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const uint8_t* player =
        record_at(db->player_records, get_field(record_at(db->persons, i), person::player_data_id));
    if (player != nullptr) {
      keyed.push_back({static_cast<int32_t>(double{player_value(player, t)} * 1000.0), i});
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::map<int32_t, int32_t> ranks;
  for (size_t rank = 0; rank < keyed.size(); ++rank) {
    ranks[keyed[rank].second] = static_cast<int32_t>(rank);
  }
  return ranks;
}

TEST(PlayerSlots, TheRatingSetsTheWindowOfRanksDrawnFrom) {
  struct Case {
    int16_t rating;
    int32_t lowest, highest;
  };
  const Case cases[] = {{200, 0, 19}, {50, 24, 80}, {150, 4, 35}};
  for (const Case& test : cases) {
    SCOPED_TRACE("rating " + std::to_string(test.rating));
    MemoryDatabase m;
    Rng attributes = generator_for(99);
    for (int k = 0; k < 120; ++k) {
      PlayerBytes bytes = player_with(static_cast<int8_t>(8 + rng_below(&attributes, 12)), 0);
      for (int i = 0; i < attribute_count; ++i) {
        set_field(bytes.data(), player_data::attribute(i),
                  static_cast<int8_t>(1 + rng_below(&attributes, 20)));
      }
      add_candidate(m, 1, bytes);
    }
    std::vector<const uint8_t*> staff;
    for (int k = 0; k < 150; ++k) staff.push_back(add_staff_member(m, test.rating, 200, 1));
    fill_player_slots(m.db);
    std::set<int32_t> ranks_seen;
    for (int t = 0; t < rated_position_count; ++t) {
      const std::map<int32_t, int32_t> ranks = ranks_for(m.db, t);
      for (const uint8_t* member : staff) {
        const int32_t id = get_field(member, staff_data::player_slot(t));
        ASSERT_TRUE(ranks.count(id)) << "slot " << t << " holds " << id;
        ranks_seen.insert(ranks.at(id));
      }
    }
    EXPECT_EQ(*ranks_seen.begin(), test.lowest);
    EXPECT_EQ(*ranks_seen.rbegin(), test.highest);
  }
}

TEST(PlayerSlots, PlayersOfEqualValueAreRankedInPersonOrder) {
  MemoryDatabase m;
  // Every candidate worth the same: the ranks are the order of the persons alone.
  std::vector<int32_t> candidate_ids;
  for (int k = 0; k < 300; ++k)
    candidate_ids.push_back(get_field(add_candidate(m, 1, player_with(15, 10)), person::id));
  std::vector<const uint8_t*> staff;
  for (int k = 0; k < 30; ++k) staff.push_back(add_staff_member(m, 50, 200, 1));
  fill_player_slots(m.db);

  // Rating 50 draws ranks 24 + next() mod 57, and the first draw of each slot matches.
  Rng rng = generator_for(m.db->persons->count);
  for (const uint8_t* member : staff) {
    for (int t = 0; t < rated_position_count; ++t) {
      const uint32_t rank = 24 + rng_next(&rng) % 57;
      EXPECT_EQ(get_field(member, staff_data::player_slot(t)), candidate_ids[rank]) << t;
    }
  }
}

TEST(PlayerSlots, WithoutTheOwnMatchValueOnlyGoodEnoughPlayersAreTakenAsTheWindowWidens) {
  // Phase two accepts a value at 13 above 150 - 3 f on its try f = 0 ... 19: 94 only on the
  // last try, 93 never.
  const struct {
    int16_t quality;
    bool filled;
  } cases[] = {{151, true}, {120, true}, {94, true}, {93, false}, {60, false}};
  for (const auto& test : cases) {
    SCOPED_TRACE("value at 13 of " + std::to_string(test.quality));
    MemoryDatabase m;
    for (int k = 0; k < 40; ++k) {  // more than the widest window: every rank drawn exists
      uint8_t* young = add_candidate(m, 1, player_with(15, 10));
      set_field(young, person::club_id, -1);
      set_field(record_at(m.db->player_records, k), player_data::value_at_13, test.quality);
    }
    std::vector<const uint8_t*> staff;
    for (int k = 0; k < 20; ++k) staff.push_back(add_staff_member(m, 200, 200, 2));
    fill_player_slots(m.db);
    for (const uint8_t* member : staff) {
      for (int t = 0; t < rated_position_count; ++t) {
        EXPECT_EQ(get_field(member, staff_data::player_slot(t)) >= 0, test.filled);
      }
    }
  }
}

}  // namespace
