#pragma once
// The consistency repairs of the person links, and the two changes to staff data made while the
// histories are filled: the staff code change and the filling of the player slots.

#include "dbtools/common/database.h"
#include "dbtools/common/records.h"

// Repairs the links from persons to player data, staff data and preferences, printing a warning
// line per repair, and rewrites the three tables in the order of the persons that own them.
// Afterwards no two persons share a record, every link leads to a record or is -1, and the ids
// equal the slots; a second repair prints nothing and changes nothing.
void repair_consistency(Database* database);

// Changes one staff code byte at random (a generator started from the number of person slots).
void change_staff_codes(Database* database);

// Fills each staff member's empty player slots with young players chosen by a weighted rating
// (a generator of its own, started from the number of person slots).
void fill_player_slots(Database* database);

// The rating of a player's data for position 0 (Goalkeeper) to 6 (Forward), in single
// precision; 1.0 for a position above 6 (and for a negative one).
float player_value(const uint8_t* player_record, int position);
// player_value of each of the seven rated positions, in one pass over the attributes.
void player_values(const uint8_t* player_record, float values[rated_position_count]);
