#pragma once
// League restructuring: the league memberships replayed from the nations' league files, the
// check of last season's league positions, and the move of Australia from Oceania to Asia.

#include <string>
#include <string_view>

#include "dbtools/common/database.h"
#include "dbtools/hollinify/adjuster_run.h"

// The league file of a nation word of hollinify.cfg: the word in lower case with ".league". A
// word comes from a file anyone may edit, so separators become "_" and an empty name, "." or ".."
// get a "_" in front: the file always lies in the tool folder. (The league extractor names its
// files by the same rule.)
std::string league_file_for(std::string_view word);

// For each nation word of the configuration that names a nation, moves the clubs listed in its
// league file into the leagues named there, with a warning per name not found, and prints one
// line per file read with the number of clubs that changed their league ("France.league: 12
// clubs moved"), which it also keeps in the run. Limits the count of the English Conference to 3
// first. Does nothing when hollinify.cfg was not read.
void apply_league_files(AdjusterRun& run);

// Checks the previous league positions of the clubs of the checked leagues: every position up to
// the league's limit held by exactly one club. Returns one line per problem, empty when none.
std::string check_previous_positions(const Database* database);

// Moves Australia into the continent of South Korea, Timor into that of New Zealand and takes
// Mongolia out of its continent. When one of the five nations is missing nothing changes, a
// warning is printed, and false returned.
bool move_australia(Database* database);
