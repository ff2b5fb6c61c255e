#pragma once
// The video back end of the editor: the main window, the display device with its front surface
// and off-screen surfaces, the window's messages, the mouse pointer and the system message box.
// One back end is chosen at start-up (`sdl` or `win32`, or `null`); callers ask capabilities,
// never names.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/platform/messages.h"
#include "framework/platform/surface.h"

namespace platform {

// Sizes of the desktop and of the decorations that the system adds around a window.
struct DisplayMetrics {
  int frame_width = 0;  // border of a fixed-size window, each side
  int frame_height = 0;
  int caption_height = 0;  // title bar
  int desktop_width = 0;
  int desktop_height = 0;
  int screen_width = 0;  // the whole screen, for a full-screen window
  int screen_height = 0;
};

struct WindowPlacement {
  std::string title;  // Windows-1252
  int x = 0;          // outer position and size
  int y = 0;
  int outer_width = 0;
  int outer_height = 0;
  int client_width = 0;  // the drawing area inside the decorations
  int client_height = 0;
  bool full_screen = false;
  WindowProcedure procedure = nullptr;
};

// Pointer shapes the editor knows: the program's own shapes by resource number, and the
// system's arrow and wait pointers as stand-ins.
using PointerHandle = int;  // 0 is no pointer
constexpr int pointer_resource_normal = 101;
constexpr int pointer_resource_pointing = 103;
constexpr int pointer_resource_busy = 105;
enum class SystemPointer { arrow, wait };

class Video {
 public:
  virtual ~Video() = default;

  virtual const char* name() const = 0;
  // Whether a person sees the window and can answer a message box.
  virtual bool has_viewer() const = 0;
  // Whether a message may still arrive. False once nobody can ever send one: a loop that waits
  // for input would wait for ever.
  virtual bool input_can_arrive() const { return true; }
  virtual DisplayMetrics metrics() const = 0;

  // Window.
  virtual bool create_window(const WindowPlacement& placement) = 0;
  virtual void show_window() = 0;
  virtual void minimise_window() = 0;
  virtual void destroy_window() = 0;
  virtual bool has_window() const = 0;

  // Display device. The steps mirror how a 16-bit display is taken over: open the device, set
  // how it is shared with other programs, set the mode, create the front surface, bind a clip
  // list to the window. Each can fail on its own.
  virtual bool open_device() = 0;
  virtual bool set_cooperative_level(bool full_screen) = 0;
  virtual bool set_display_mode(int width, int height, int bits_per_pixel) = 0;
  // The visible surface of the window's client area, owned by the device; null on failure.
  virtual Surface* create_front_surface() = 0;
  // An off-screen surface in system memory with the front surface's pixel layout.
  virtual std::unique_ptr<MemorySurface> create_memory_surface(int width, int height) = 0;
  virtual bool create_clipper() { return true; }
  virtual bool bind_clipper_to_window() { return true; }
  virtual bool attach_clipper_to_front() { return true; }
  // Restores the display mode and releases the device with its front surface.
  virtual void close_device() = 0;

  // Messages. `peek_message` never waits; `get_message` waits for the next one.
  virtual bool peek_message() = 0;
  virtual Message get_message() = 0;
  // Sleeps until a message arrives or `milliseconds` have passed.
  virtual void wait_for_message(int milliseconds) = 0;
  virtual void post_message(const Message& message) = 0;
  // Hands a message to the window procedure of the window; 0 when there is none.
  int64_t dispatch_message(const Message& message);

  // Pointer.
  virtual PointerHandle load_pointer(int resource) = 0;  // 0 when the program has no such shape
  virtual PointerHandle system_pointer(SystemPointer which) = 0;
  virtual void destroy_pointer(PointerHandle pointer) = 0;
  virtual void set_pointer(PointerHandle pointer) = 0;
  virtual PointerHandle current_pointer() const = 0;
  // Hides or shows the pointer; calls nest, and the pointer shows while the count is >= 0.
  virtual void show_pointer(bool show) = 0;

  // The system's message box with one OK button; returns when it is closed. The lines that the
  // message log holds for the box (take_box_details) go with it where the log cannot be seen.
  virtual void message_box(const char* title, const char* text) = 0;

 protected:
  WindowProcedure procedure_ = nullptr;
};

// The back end chosen for this process: PLATESHOP_VIDEO=null asks for null; otherwise the
// system's windows (`sdl`, or `win32` on Windows), and null when no display can be opened (also
// when the window system's only driver draws into memory). Created on first use.
Video& video();

// Replaces the back end (tests install a fresh null back end per test).
void install_video(std::unique_ptr<Video> video);

// Whether the screen uses 5-5-5 pixels (PLATESHOP_PIXEL_FORMAT=555) instead of 5-6-5.
bool wants_555_pixels();

}  // namespace platform
