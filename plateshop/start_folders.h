#pragma once
// Where the file screen starts for each kind of file. Filled the first time the menubar is built
// from the folder settings and kept for the run; the file screen writes the folder the player
// last chose back into it.

enum class StartFolder {
  bitmaps,
  menubar_pictures,
  background_pictures,
  history_pictures,
  help_pictures
};

void start_folders();
// The folder's buffer, of the file screen's path capacity.
char* start_folder(StartFolder which);
