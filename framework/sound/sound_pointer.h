#pragma once
// The program's one SOUND object. It stays empty while no sound device is open, and every caller
// checks it first, so the editor runs the same without a sound card.

#include <memory>

#include "framework/sound/sound.h"

// The SOUND object, or null.
SOUND* sound();
// Replaces the SOUND object; null stops every sound and empties the pointer.
void install_sound(std::unique_ptr<SOUND> sound);

// Frees at most one channel whose sound has ended. The screen manager runs it on every pass of
// its loop, so a finished channel is free again within a few passes.
void sound_step();
