#include "dbtools/hollinify/season.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/hollinify/reference_persons.h"

namespace {

// Years up to this one are not dates to move: unknown years are stored as 0 or as a year of
// the game's distant past.
constexpr int32_t undated_until = 1910;

// The seasons a person's history can hold.
constexpr int32_t first_season = 1900;
constexpr int32_t last_season = 2119;
constexpr int32_t no_club_known = -2;  // differs from every club id, -1 (no club) included

// The club of each season of one person's history.
using Seasons = std::array<int32_t, last_season - first_season + 1>;

// The day of the year up to which a club date in the start season is kept.
constexpr int16_t latest_club_day = 180;

int16_t moved(int16_t year, int32_t shift) {
  return static_cast<int16_t>(year + shift);
}

void shift_dated_year(uint8_t* person_record, Int16Field field, int32_t shift) {
  const int16_t year = get_field(person_record, field);
  if (year > undated_until) set_field(person_record, field, moved(year, shift));
}

// Appends a history record for `person_id`, season `year`, club `club_id`.
void append_history(Database* database, int32_t person_id, int32_t year, int32_t club_id) {
  DArray* histories = database->history_records;
  uint8_t* record = database_new_record(database, history::size);
  set_field(record, history::id, histories->count);
  set_field(record, history::person_id, person_id);
  set_field(record, history::year, static_cast<int16_t>(year));
  set_field(record, history::club_id, club_id);
  darray_push(histories, record);
}

// The history records of each person slot, as the table holds them before any is added, in
// table order: those of slot p are records[first[p]] ... records[first[p + 1] - 1].
struct HistoryGroups {
  std::vector<int32_t> first;
  std::vector<const uint8_t*> records;

  std::span<const uint8_t* const> of(int32_t slot) const {
    const auto begin = static_cast<size_t>(first[static_cast<size_t>(slot)]);
    const auto end = static_cast<size_t>(first[static_cast<size_t>(slot) + 1]);
    return {records.data() + begin, end - begin};
  }
};

// The person slot a history record belongs to, or -1 when no person holds that slot.
int32_t owner_slot(const Database* database, const uint8_t* record) {
  const int32_t person_slot = get_field(record, history::person_id);
  return record_at(database->persons, person_slot) != nullptr ? person_slot : -1;
}

HistoryGroups histories_by_person(const Database* database) {
  const DArray* histories = database->history_records;
  HistoryGroups groups;
  groups.first.assign(static_cast<size_t>(database->persons->count) + 1, 0);
  for (int32_t slot = 0; slot < histories->count; ++slot) {
    const uint8_t* record = record_at(histories, slot);
    const int32_t owner = record != nullptr ? owner_slot(database, record) : -1;
    if (owner >= 0) ++groups.first[static_cast<size_t>(owner) + 1];
  }
  for (size_t p = 1; p < groups.first.size(); ++p) groups.first[p] += groups.first[p - 1];
  groups.records.resize(static_cast<size_t>(groups.first.back()));
  std::vector<int32_t> next(groups.first.begin(), groups.first.end() - 1);
  for (int32_t slot = 0; slot < histories->count; ++slot) {
    const uint8_t* record = record_at(histories, slot);
    const int32_t owner = record != nullptr ? owner_slot(database, record) : -1;
    if (owner >= 0)
      groups.records[static_cast<size_t>(next[static_cast<size_t>(owner)]++)] = record;
  }
  return groups;
}

bool has_record(std::span<const uint8_t* const> group, int32_t year, int32_t club_id) {
  return std::any_of(group.begin(), group.end(), [&](const uint8_t* record) {
    return get_field(record, history::year) == year &&
           get_field(record, history::club_id) == club_id;
  });
}

// The season of a history record of `person_id`, or 0 when the record does not count.
int32_t season_of(const uint8_t* record, int32_t person_id) {
  const int32_t year = get_field(record, history::year);
  if (get_field(record, history::person_id) != person_id || year < first_season ||
      year > last_season) {
    return 0;
  }
  return year;
}

// Fills the history of one person up to `start_year`.
void fill_person_history(Database* database, uint8_t* person_record,
                         std::span<const uint8_t* const> group, int32_t start_year) {
  const int32_t person_id = get_field(person_record, person::id);
  const int32_t club_id = get_field(person_record, person::club_id);
  // A club date in the start season or later becomes the start of that season.
  if (get_field(person_record, person::club_year) >= start_year) {
    if (get_field(person_record, person::club_day) > latest_club_day) {
      set_field(person_record, person::club_day, latest_club_day);
    }
    set_field(person_record, person::club_year, static_cast<int16_t>(start_year));
  }
  const int32_t club_year = get_field(person_record, person::club_year);
  const bool club_known = club_year > first_season && club_id >= 0;
  // Nothing is filled in before the first season with a known club: only the seasons from
  // there to the start year are looked at, and only they need to start unknown.
  int32_t earliest = club_known ? club_year : last_season + 1;
  for (const uint8_t* record : group) {
    const int32_t year = season_of(record, person_id);
    if (year != 0) earliest = std::min(earliest, year);
  }
  const int32_t latest = std::min(start_year, last_season);
  Seasons seasons;
  if (earliest <= latest) {
    std::fill(seasons.begin() + (earliest - first_season),
              seasons.begin() + (latest - first_season) + 1, no_club_known);
  }
  if (club_known) {
    seasons[static_cast<size_t>(club_year - first_season)] = club_id;
    // A history saved by an earlier run already holds this season.
    if (!has_record(group, club_year, club_id)) {
      append_history(database, person_id, club_year, club_id);
    }
  }
  for (const uint8_t* record : group) {
    const int32_t year = season_of(record, person_id);
    if (year != 0) {
      seasons[static_cast<size_t>(year - first_season)] = get_field(record, history::club_id);
    }
  }
  int32_t last = -1;
  for (int32_t year = earliest; year <= latest; ++year) {
    int32_t& season = seasons[static_cast<size_t>(year - first_season)];
    if (season >= 0) {
      last = season;
    } else if (season == no_club_known && last >= 0) {
      season = last;
      append_history(database, person_id, year, last);
    }
  }
}

}  // namespace

std::vector<int32_t> reference_differences(const Database* database) {
  std::vector<int32_t> differences;
  for (const ReferencePerson& reference : reference_persons) {
    const std::vector<int32_t> found = persons_named(database, reference.first, reference.second);
    if (found.size() != 1) continue;
    const uint8_t* person_record = record_at(database->persons, found.front());
    differences.push_back(person_birth_year(person_record) - reference.year);
  }
  return differences;
}

int32_t years_already_moved(const std::vector<int32_t>& differences) {
  const size_t found = differences.size();
  int32_t years = 0;
  if (found >= 2 && differences[0] == differences[1]) years = differences[0];
  if (found == 3) {
    if (differences[0] == differences[2]) years = differences[0];
    if (differences[1] == differences[2]) years = differences[1];
  }
  return years;
}

int32_t season_shift(const Database* database, int32_t start_year) {
  return start_year - database_season - years_already_moved(reference_differences(database));
}

void shift_person_years(Database* database, int32_t shift) {
  for (int32_t slot = 0; slot < database->persons->count; ++slot) {
    uint8_t* person_record = record_at(database->persons, slot);
    if (person_record == nullptr) continue;
    const int16_t born = std::max(get_field(person_record, person::birth_date_year),
                                  get_field(person_record, person::birth_year));
    if (born > undated_until) {
      set_field(person_record, person::birth_date_year, moved(born, shift));
      set_field(person_record, person::birth_year, moved(born, shift));
    }
    for (Int16Field field :
         {person::club_year, person::year_at_72, person::year_at_43, person::year_at_51}) {
      shift_dated_year(person_record, field, shift);
    }
  }
}

void shift_season(AdjusterRun& run) {
  run.shift = season_shift(run.database, run.start_year);
  std::printf("Database is adjusted by %i years\n", run.shift);
  // Birth years move for nearly everybody.
  if (run.shift != 0) database_expect_changes(run.database, run.database->persons);
  shift_person_years(run.database, run.shift);
}

void fill_histories(AdjusterRun& run) {
  Database* database = run.database;
  DArray* histories = database->history_records;
  if (run.shift != 0) database_expect_changes(database, histories);
  for (int32_t slot = 0; slot < histories->count; ++slot) {
    uint8_t* record = record_at(histories, slot);
    if (record != nullptr) {
      set_field(record, history::year, moved(get_field(record, history::year), run.shift));
    }
  }
  const HistoryGroups groups = histories_by_person(database);
  for (int32_t slot = 0; slot < database->persons->count; ++slot) {
    uint8_t* person_record = record_at(database->persons, slot);
    if (person_record == nullptr) continue;
    fill_person_history(database, person_record, groups.of(slot), run.start_year);
  }
}
