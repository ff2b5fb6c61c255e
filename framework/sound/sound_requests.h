#pragma once
// Sound requests that arrive as screen messages: play, stop and volume go to the SOUND object
// (nothing happens while there is none); the busy and free reports of a player's machine are
// kept per player and channel.

#include <cstdint>
#include <optional>

// Installs the sound members of the screen stream hooks, keeping the others.
void install_sound_requests();

// The sound that `player`'s machine reported playing on `channel`; nothing for a free channel
// or a player or channel out of range.
std::optional<int32_t> reported_player_sound(int player, int channel);
// Forgets every report.
void forget_player_sounds();
