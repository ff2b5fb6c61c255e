#pragma once
// Targets that save what they read (a database, a player_setup.cfg) go through the kit's atomic
// writes, which push every file to the disk. On a disk that costs milliseconds per file and
// leaves a few inputs a second; in memory it costs nothing. Called before the scratch folder is
// first used, this puts it in the system's memory file system (/dev/shm) when there is one and
// TMPDIR does not name another place.

namespace fuzz {

void keep_scratch_in_memory();

}  // namespace fuzz
