#pragma once
// The league extractor: for each club whose league differs between an adjusted and an
// unadjusted copy of the database, appends the club's name and its new league's name to the
// league file of the club's nation, "<nation>.league" in the current folder, which the adjuster
// reads later.

#include <string>

#include "dbtools/common/database.h"

// Appends the league changes from `unadjusted` to `adjusted` to the nations' league files in
// `folder` (the current folder when empty). Returns the number of clubs written.
int extract_league_changes(const Database* adjusted, const Database* unadjusted,
                           const std::string& folder = "");

// The league file's name for a nation: its short name with ".league". A name comes from a data
// file that anyone may have edited, so separators and parent-folder names are replaced, and the
// file stays in its folder.
std::string league_file_name(std::string_view nation_name);

// The whole program: the two databases from the arguments, else from prompts. Always 0.
int leaguediff_main(int argc, char** argv);
