#pragma once
// Putting back the league files that a run of leaguediff kept in FOLDER/backups/NAME before it
// appended to them: in one step for every later reader, under the lock of the folder of league
// files, the files it replaces kept in a new backup first. A league file that the backup does
// not hold (the run made it new, or did not change it) is left as it is and named.

#include <string>

// Restores the league files of the backup folder `backup`; says what it restored, or why it did
// not, and gives the exit code (0 restored, 1 not).
int restore_league_files(const std::string& backup, bool keep_backup);
