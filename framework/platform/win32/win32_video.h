#pragma once
// The video back end on the Win32 API: a window of the class "main", a 16-bit DIB section as the
// front surface copied to the window with GDI, the window's own messages, the program's pointer
// resources and the system's message box.

#include <memory>
#include <string>

#include "framework/platform/video.h"

namespace platform {

// Registers the window class and makes sure that a window can be created; null with the reason
// when none can (no desktop to show it on).
std::unique_ptr<Video> create_win32_video(std::string* why_not);

// The Windows-1252 byte of a character that arrives in the system's ANSI code page, or -1 when
// Windows-1252 has no such character.
int windows_1252_from_ansi_character(unsigned char character);

}  // namespace platform
