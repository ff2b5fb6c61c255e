#pragma once
// The season shift: every date of the database moved to the chosen start season, and the
// players' club histories filled up to that season.

#include <cstdint>
#include <vector>

#include "dbtools/common/database.h"
#include "dbtools/hollinify/adjuster_run.h"

// The differences between the birth years of the reference persons found exactly once and their
// reference years, in the order of the reference list.
std::vector<int32_t> reference_differences(const Database* database);

// How many years the database has already been moved, as the reference persons tell: the
// difference that two of them agree on, or 0 when they do not tell.
int32_t years_already_moved(const std::vector<int32_t>& differences);

// The years by which the database must move to start in `start_year`: from its own season (2001,
// plus what it has already been moved) to the start season.
int32_t season_shift(const Database* database, int32_t start_year);

// Adds `shift` to the years of every person: both birth years when the later is after 1910, and
// each of the other dated years after 1910.
void shift_person_years(Database* database, int32_t shift);

// Measures the shift for the run's start year, prints it ("Database is adjusted by %i years"),
// keeps it in the run and moves the persons' years.
void shift_season(AdjusterRun& run);

// Moves the season of every player-history record by the run's shift, then gives every person a
// history record for each season from their first known club up to the start season: the
// season of their current club, and each season without a record the club of the season before.
void fill_histories(AdjusterRun& run);
