#pragma once
// The Test History and Test Help commands: the editor's own guides in the history and help
// viewers, with the player's history or help buffer as the picture they start with, so that a
// freshly converted picture is seen in its real frame.

void open_history_guide();
void open_help_guide();
