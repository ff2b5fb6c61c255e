/*
 * Swaps Xlib's process-wide error handler for one that swallows BadWindow errors from SendEvent
 * requests and passes the rest to the handler it replaced.
 */
#include "framework/platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "base/shared_library.h"

namespace platform {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler(ErrorHandler);

ErrorHandler previous_handler = nullptr;

int handle_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void tolerate_late_x11_errors() {
  // The library the window library has loaded already.
  static SharedLibrary x11("libX11.so.6");
  SetErrorHandler* set_error_handler = nullptr;
  if (!x11.find("XSetErrorHandler", set_error_handler)) return;
  const ErrorHandler previous = set_error_handler(handle_error);
  // On a second call Xlib returns handle_error itself; storing that would make it call itself
  // without end.
  if (previous != handle_error) previous_handler = previous;
}

}  // namespace platform
