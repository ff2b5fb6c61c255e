#pragma once
// The player's picture buffers, kept aside while a batch run converts through them. A backup
// lives only while a run is under way: one found at the start of a run was left by a run that
// was cut short, and holds the player's own buffer. It is put back before anything touches the
// buffers, and never written over.

// Puts back each buffer that a run cut short left in its backup, then removes the backup.
// False, after an error box, when a backup could not be put back: it stays as it is, and the
// buffers must not be converted into until it has been.
bool put_back_interrupted_buffers();

// Copies each buffer to its backup. A missing buffer is shown in a box and has no backup.
void back_up_buffers();

// Puts each buffer back from its backup and removes the backup. A missing backup is shown in a
// box. False when a backup that exists could not be put back; it stays for the next run.
bool restore_buffers();
