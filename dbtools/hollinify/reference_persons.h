#pragma once
// The three persons by whom the season shift measures how far a database has already been moved
// in time: in a database of the 2001 season each was born in their reference year, so the
// difference between a birth year found and the reference year is the shift already applied.
// Kept apart from the shift itself so that the tool that makes test databases can include them.

#include <cstdint>

struct ReferencePerson {
  const char* first;
  const char* second;
  int16_t year;  // birth year in a database of the 2001 season
};

inline constexpr int reference_person_count = 3;
inline constexpr ReferencePerson reference_persons[reference_person_count] = {
    {"Tamas", "Verhoeckx", 1978},
    {"Aurelio", "Pestrinha", 1985},
    {"Niklas", "Brandvold", 1981},
};
