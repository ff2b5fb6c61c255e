#pragma once
// The editor's command line: nothing for the interactive editor, or a switch and a folder whose
// bitmaps are all converted into pictures of the switch's kind, each written beside its bitmap.

// Runs what the command line asks. Returns 0 when it is empty (the editor runs interactively),
// 1 when it was handled: a batch run finished, or the usage box was shown.
int process_command_line(const char* command_line);
