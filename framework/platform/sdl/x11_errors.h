#pragma once
// Errors of the X window system that are of no consequence to the program.

namespace platform {

// Keeps an event sent to a window that has just been destroyed from ending the program: the
// window library wakes its event loop with such events, and one may still be on its way while a
// window closes, which Xlib's own handler would answer by ending the process. Every other X
// error goes to the handler that was in place before. For the x11 video driver only.
void tolerate_late_x11_errors();

}  // namespace platform
