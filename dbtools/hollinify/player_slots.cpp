// The two changes to staff data made while the histories are filled: the random change of the
// code byte, and the filling of each staff member's empty player slots with young players. Both
// start their generator from the number of person slots, so a given database always gets the
// same changes: the order of the draws below must not change.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbtools/common/darray.h"
#include "dbtools/common/records.h"
#include "dbtools/common/rng.h"
#include "dbtools/hollinify/repairs.h"

namespace {

// A young player in the list of a position: the player value × 1000, truncated, and what the
// choice of players reads of the person and its player data, kept beside the key so that the
// draws over the lists need not reach into the tables (nothing of it changes while slots fill).
struct Candidate {
  int32_t key;
  int32_t order;  // the person's place among the candidates, which breaks ties of key
  int32_t person_id;
  int32_t match_value;
  int16_t quality;  // the player data's value at 13
};
using CandidateList = std::vector<Candidate>;

// One list per position: the young players, best first.
using CandidateLists = std::array<CandidateList, rated_position_count>;

// A generator started from the number of person slots.
std::unique_ptr<Rng> person_count_generator(const Database* db) {
  auto rng = std::make_unique<Rng>();
  rng_start(rng.get(), static_cast<uint32_t>(db->persons->count));
  return rng;
}

// Whether a staff record's code byte may change: code 3 and the values at 12, 8 and 10 all 0.
bool code_may_change(const uint8_t* staff) {
  return get_field(staff, staff_data::code) == 3 &&
         get_field(staff, staff_data::value_at_12) == 0 &&
         get_field(staff, staff_data::value_at_8) == 0 &&
         get_field(staff, staff_data::value_at_10) == 0;
}

// The player data of a person, or null when it has none.
const uint8_t* player_data_of(const Database* db, const uint8_t* person_record) {
  return record_at(db->player_records, get_field(person_record, person::player_data_id));
}

// A young player (born 1981 or later) whose values at 5, 7 and 13 and club make a candidate.
bool is_candidate(const Database* db, const uint8_t* person_record) {
  const uint8_t* player = player_data_of(db, person_record);
  const int born = person_birth_year(person_record);
  if (player == nullptr || born <= 1900 || 2006 - born > 25) return false;
  const int16_t at_5 = get_field(player, player_data::value_at_5);
  const bool free_to_pick =
      at_5 > 20 || at_5 == 0 || get_field(player, player_data::value_at_7) <= 0;
  const bool modest = get_field(player, player_data::value_at_13) < 80 ||
                      get_field(person_record, person::club_id) == -1;
  return free_to_pick && modest;
}

// The key of a player in the list of a position: the player value × 1000, truncated.
int32_t candidate_key(float player_value) {
  return static_cast<int32_t>(static_cast<double>(player_value) * 1000.0);
}

// Largest key first; players of equal key stay in person order. Only the first `ranks` places
// are ever drawn from, so only they are put in order: the rest follow in no particular order.
void sort_best_first(CandidateList& list, size_t ranks) {
  const auto better = [](const Candidate& a, const Candidate& b) {
    return a.key != b.key ? a.key > b.key : a.order < b.order;
  };
  const auto ordered_end = list.begin() + static_cast<std::ptrdiff_t>(std::min(ranks, list.size()));
  std::nth_element(list.begin(), ordered_end, list.end(), better);
  std::sort(list.begin(), ordered_end, better);
}

// The ranks from which a staff member of some rating picks: lo + draw mod (hi - lo + extra).
struct RankWindow {
  int32_t lo;
  int32_t hi;
};

RankWindow rank_window(const uint8_t* staff) {
  const int32_t rating = get_field(staff, staff_data::rating);
  const int32_t lo = std::max((170 - rating) / 5, 0);
  return {lo, (280 - rating) / 4 + lo};
}

// The wider of the two windows of choose_player: up to 19 ranks beyond the staff member's own.
constexpr int32_t widest_extra_ranks = 19;

// How many ranks of the lists any staff member may draw from.
size_t ranks_drawn(const Database* db) {
  int64_t ranks = 0;
  for (int32_t k = 0; k < db->staff_records->count; ++k) {
    const uint8_t* staff = record_at(db->staff_records, k);
    if (staff == nullptr) continue;
    const RankWindow window = rank_window(staff);
    // A draw lies below lo + width, the width taken as unsigned: a negative one reaches any rank.
    const int64_t own_width = int64_t{window.hi} - window.lo;
    if (own_width < 0) return SIZE_MAX;
    ranks = std::max(ranks, window.lo + own_width + widest_extra_ranks);
  }
  return static_cast<size_t>(ranks);
}

// The seven lists of candidates, best first.
CandidateLists list_candidates(const Database* db) {
  std::vector<const uint8_t*> candidates;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const uint8_t* person_record = record_at(db->persons, i);
    if (person_record != nullptr && is_candidate(db, person_record)) {
      candidates.push_back(person_record);
    }
  }
  CandidateLists lists;
  for (CandidateList& list : lists) list.reserve(candidates.size());
  for (const uint8_t* person_record : candidates) {
    const uint8_t* player = player_data_of(db, person_record);
    const int32_t person_id = get_field(person_record, person::id);
    const int32_t match_value = get_field(person_record, person::match_value);
    const int16_t quality = get_field(player, player_data::value_at_13);
    const auto order = static_cast<int32_t>(lists[0].size());
    float values[rated_position_count];
    player_values(player, values);
    for (int t = 0; t < rated_position_count; ++t) {
      lists[static_cast<size_t>(t)].push_back(
          {candidate_key(values[t]), order, person_id, match_value, quality});
    }
  }
  const size_t ranks = ranks_drawn(db);
  for (CandidateList& list : lists) sort_best_first(list, ranks);
  return lists;
}

// A rank lo + next() mod `width` (the width taken as unsigned); -1 without a draw for width 0.
int64_t draw_rank(Rng* rng, int32_t lo, int64_t width) {
  const auto modulus = static_cast<uint32_t>(width);
  if (modulus == 0) return -1;
  return lo + int64_t{rng_next(rng) % modulus};
}

// The candidate at `rank` of a list, or null when the rank lies outside it.
const Candidate* candidate_at_rank(const CandidateList& list, int64_t rank) {
  if (rank < 0 || rank >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(rank)];
}

// A player for one empty slot: 20 tries for a player of the staff member's own match value, then
// 20 tries with a widening window that also take a good enough player. -1 when none is found.
int32_t choose_player(Rng* rng, const CandidateList& list, RankWindow window,
                      const uint8_t* staff_person) {
  const int32_t match_value = get_field(staff_person, person::match_value);
  const int64_t width = int64_t{window.hi} - window.lo;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const Candidate* chosen = candidate_at_rank(list, draw_rank(rng, window.lo, width));
    if (chosen != nullptr && chosen->match_value == match_value) return chosen->person_id;
  }
  for (int f = 0; f < 20; ++f) {
    const Candidate* chosen = candidate_at_rank(list, draw_rank(rng, window.lo, f + width));
    if (chosen == nullptr) continue;
    if (chosen->match_value == match_value || chosen->quality > 150 - 3 * f) {
      return chosen->person_id;
    }
  }
  return -1;
}

// The random defaults of a staff member whose value at 6 is below 130, where they are 0.
void fill_defaults(Rng* rng, uint8_t* staff) {
  if (get_field(staff, staff_data::default_gate) >= 130) return;
  if (get_field(staff, staff_data::default_at_26) == 0) {
    set_field(staff, staff_data::default_at_26, static_cast<int8_t>(rng_next(rng) % 5));
  }
  if (get_field(staff, staff_data::default_at_31) == 0) {
    rng_next(rng);
    set_field(staff, staff_data::default_at_31, static_cast<int8_t>(rng_next(rng) % 10 + 10));
  }
  if (get_field(staff, staff_data::default_at_14) == 0 && rng_next(rng) % 12 != 0) {
    set_field(staff, staff_data::default_at_14, static_cast<int8_t>(rng_next(rng) % 12));
  }
}

// Fills the empty slots of one staff member, then its random defaults.
void fill_staff_member(Rng* rng, const CandidateLists& lists, uint8_t* staff,
                       const uint8_t* staff_person) {
  const RankWindow window = rank_window(staff);
  for (int t = 0; t < rated_position_count; ++t) {
    if (get_field(staff, staff_data::player_slot(t)) >= 0) continue;
    const int32_t chosen = choose_player(rng, lists[static_cast<size_t>(t)], window, staff_person);
    if (chosen >= 0) set_field(staff, staff_data::player_slot(t), chosen);
  }
  fill_defaults(rng, staff);
}

}  // namespace

void change_staff_codes(Database* database) {
  std::unique_ptr<Rng> rng = person_count_generator(database);
  for (int32_t k = 0; k < database->staff_records->count; ++k) {
    uint8_t* staff = record_at(database->staff_records, k);
    if (staff == nullptr || !code_may_change(staff)) continue;
    if (rng_uniform(rng.get(), 0, 1) >= 0.05) continue;
    set_field(staff, staff_data::code, int8_t{5});
    if (rng_uniform(rng.get(), 0, 1) < 0.45) {
      set_field(staff, staff_data::code, static_cast<int8_t>(rng_next(rng.get()) % 10));
    }
  }
}

void fill_player_slots(Database* database) {
  std::unique_ptr<Rng> rng = person_count_generator(database);
  const CandidateLists lists = list_candidates(database);
  for (int32_t i = 0; i < database->persons->count; ++i) {
    const uint8_t* person_record = record_at(database->persons, i);
    if (person_record == nullptr) continue;
    uint8_t* staff =
        record_at(database->staff_records, get_field(person_record, person::staff_data_id));
    if (staff != nullptr) fill_staff_member(rng.get(), lists, staff, person_record);
  }
}
