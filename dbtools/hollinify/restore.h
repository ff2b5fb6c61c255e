#pragma once
// Putting a backup back: the files a save kept in DATABASE/backups/NAME replace those of the
// database, in one step for every later reader as a save does, and the files they replace are
// kept in a new backup first, so that a restore can be undone as well.

#include <string>

// Restores the backup folder `backup` into the database beside which it was made; says what it
// restored, or why it did not, and gives the exit code (0 restored, 1 not).
int restore_backup(const std::string& backup, bool keep_backup);
