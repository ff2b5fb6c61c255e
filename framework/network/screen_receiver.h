#pragma once
// The receiver's handlers, one per group of messages, each reading its message's fields after
// the type byte. Each returns what receive_message answers: the selected guio, received_nothing,
// or peer_gone.

#include <cstdint>

#include "framework/network/received_fields.h"
#include "framework/network/screen_transmission.h"

class DISPLAY;

// Room for a received file name, zero included.
constexpr size_t received_name_room = 260;

// Ends a message that cannot be used: a note in the log, nothing more changes.
int16_t refuse_message(const char* reason, int line);

// The parts of a screen: header, creation log, guios, end mark, and a request for a part.
int16_t receive_header(DISPLAY& display, ReceivedFields& fields, int player);
int16_t receive_creation_log(DISPLAY& display, ReceivedFields& fields);
int16_t receive_guios(DISPLAY& display, ReceivedFields& fields);
int16_t receive_complete(DISPLAY& display);
int16_t receive_part_request(DISPLAY& display, ReceivedFields& fields, int player);

// Changes to the shown screen: status, change request, redisplay, scrolling, clicks.
int16_t receive_status(DISPLAY& display, ReceivedFields& fields);
int16_t receive_change(DISPLAY& display, ReceivedFields& fields);
int16_t receive_redisplay(DISPLAY& display);
int16_t receive_scroll_change(DISPLAY& display, ReceivedFields& fields, int player);
int16_t receive_start_line(DISPLAY& display, ReceivedFields& fields);
int16_t receive_click(DISPLAY& display, ReceivedFields& fields, ScreenMessage type);

// Sound and printing, through the installed hooks.
int16_t receive_sound(ReceivedFields& fields, int player, ScreenMessage type);
int16_t receive_printing(DISPLAY& display, ReceivedFields& fields, int player, ScreenMessage type);

// Whether a header has announced more areas or guios than have been built.
bool waits_for_parts(const DISPLAY& display);
