#include "framework/platform/sdl/sdl_video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "base/windows_1252.h"
#include "framework/platform/sdl/sdl_library.h"
#include "framework/platform/sdl/x11_errors.h"
#include "framework/support/message_log.h"

namespace platform {
namespace {

class SdlVideo;

// The window's client area: a memory copy that callers lock and blit into, mirrored into a
// streaming texture whenever a change is finished, so that what is drawn appears at once.
class SdlFrontSurface : public Surface {
 public:
  SdlFrontSurface(SdlVideo& video, int width, int height, PixelMasks masks)
      : video_(video), shadow_(width, height, masks) {}

  int width() const override { return shadow_.width(); }
  int height() const override { return shadow_.height(); }
  PixelMasks masks() const override { return shadow_.masks(); }
  bool lock(const PixelRect& rect, LockMode mode, uint16_t** pixels, int* pitch) override {
    if (!shadow_.lock(rect, mode, pixels, pitch)) return false;
    locked_rect_ = rect;
    locked_for_write_ = mode == LockMode::write;
    return true;
  }
  void unlock() override;
  bool fill(const PixelRect& rect, uint16_t colour) override;
  bool blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) override;
  bool is_lost() const override { return shadow_.is_lost(); }
  bool restore() override;

  void lose() { shadow_.lose(); }
  const MemorySurface& shadow() const { return shadow_; }

 private:
  SdlVideo& video_;
  MemorySurface shadow_;
  PixelRect locked_rect_;
  bool locked_for_write_ = false;
};

class SdlVideo : public Video {
 public:
  explicit SdlVideo(const SdlLibrary& sdl) : sdl_(sdl) {}
  ~SdlVideo() override {
    close_device();
    destroy_window();
    for (SDL_Cursor* cursor : cursors_)
      if (cursor) sdl_.SDL_FreeCursor(cursor);
    sdl_.SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  const char* name() const override { return "sdl"; }
  bool has_viewer() const override { return true; }

  DisplayMetrics metrics() const override {
    // The window manager draws the decorations outside the client area and does not say how
    // large they are before a window exists, so the client area is placed as the whole window.
    DisplayMetrics metrics;
    SDL_DisplayMode mode;
    if (sdl_.SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      metrics.desktop_width = metrics.screen_width = mode.w;
      metrics.desktop_height = metrics.screen_height = mode.h;
    }
    return metrics;
  }

  bool create_window(const WindowPlacement& placement) override {
    const Uint32 flags = SDL_WINDOW_HIDDEN | (placement.full_screen ? SDL_WINDOW_FULLSCREEN : 0);
    const int border = (placement.outer_width - placement.client_width) / 2;
    const int x = placement.full_screen ? 0 : placement.x + border;
    const int y = placement.full_screen
                      ? 0
                      : placement.y + placement.outer_height - placement.client_height - border;
    window_ = sdl_.SDL_CreateWindow(utf8_from_windows_1252(placement.title).c_str(), x, y,
                                    placement.client_width, placement.client_height, flags);
    if (!window_) return false;
    procedure_ = placement.procedure;
    return true;
  }
  void show_window() override {
    if (window_) sdl_.SDL_ShowWindow(window_);
  }
  void minimise_window() override {
    if (window_) sdl_.SDL_MinimizeWindow(window_);
  }
  void destroy_window() override {
    if (window_) sdl_.SDL_DestroyWindow(window_);
    window_ = nullptr;
    procedure_ = nullptr;
  }
  bool has_window() const override { return window_ != nullptr; }

  // The window's own surface: a changed rectangle goes to the window system alone, so that a
  // small change costs little.
  bool open_device() override {
    if (!window_) return false;
    device_open_ = sdl_.SDL_GetWindowSurface(window_) != nullptr;
    return device_open_;
  }
  bool set_cooperative_level(bool) override { return device_open_; }
  // The window system converts our 16-bit pixels for the desktop, whatever its depth.
  bool set_display_mode(int, int, int bits_per_pixel) override { return bits_per_pixel == 16; }

  Surface* create_front_surface() override {
    if (!device_open_) return nullptr;
    int width = 0;
    int height = 0;
    sdl_.SDL_GetWindowSize(window_, &width, &height);
    masks_ = wants_555_pixels() ? masks_555 : masks_565;
    front_ = std::make_unique<SdlFrontSurface>(*this, width, height, masks_);
    if (!wrap_shadow()) {
      front_.reset();
      return nullptr;
    }
    return front_.get();
  }

  std::unique_ptr<MemorySurface> create_memory_surface(int width, int height) override {
    return make_memory_surface(width, height, masks_);
  }

  void close_device() override {
    if (shadow_view_) sdl_.SDL_FreeSurface(shadow_view_);
    shadow_view_ = nullptr;
    front_.reset();
    device_open_ = false;
  }

  bool peek_message() override {
    SDL_Event event;
    while (sdl_.SDL_PollEvent(&event)) translate(event);
    return !queue_.empty();
  }
  Message get_message() override {
    SDL_Event event;
    while (queue_.empty()) {
      if (!sdl_.SDL_WaitEvent(&event)) return Message{msg::quit, 0, 0};
      translate(event);
    }
    Message message = queue_.front();
    queue_.pop_front();
    return message;
  }
  void wait_for_message(int milliseconds) override {
    if (!queue_.empty()) return;
    SDL_Event event;
    if (sdl_.SDL_WaitEventTimeout(&event, milliseconds)) translate(event);
  }
  void post_message(const Message& message) override { queue_.push_back(message); }

  PointerHandle load_pointer(int resource) override {
    switch (resource) {
      case pointer_resource_normal: return add_cursor(SDL_SYSTEM_CURSOR_ARROW);
      case pointer_resource_pointing: return add_cursor(SDL_SYSTEM_CURSOR_HAND);
      case pointer_resource_busy: return add_cursor(SDL_SYSTEM_CURSOR_WAIT);
      default: return 0;
    }
  }
  PointerHandle system_pointer(SystemPointer which) override {
    return add_cursor(which == SystemPointer::wait ? SDL_SYSTEM_CURSOR_WAIT
                                                   : SDL_SYSTEM_CURSOR_ARROW);
  }
  void destroy_pointer(PointerHandle pointer) override {
    if (pointer <= 0 || pointer > static_cast<int>(cursors_.size())) return;
    SDL_Cursor*& cursor = cursors_[pointer - 1];
    if (cursor && sdl_.SDL_GetCursor() == cursor) sdl_.SDL_SetCursor(sdl_.SDL_GetDefaultCursor());
    if (cursor) sdl_.SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
  void set_pointer(PointerHandle pointer) override {
    if (pointer > 0 && pointer <= static_cast<int>(cursors_.size()) && cursors_[pointer - 1])
      sdl_.SDL_SetCursor(cursors_[pointer - 1]);
  }
  PointerHandle current_pointer() const override {
    SDL_Cursor* cursor = sdl_.SDL_GetCursor();
    for (size_t i = 0; i < cursors_.size(); ++i)
      if (cursors_[i] && cursors_[i] == cursor) return static_cast<PointerHandle>(i + 1);
    return 0;
  }
  void show_pointer(bool show) override {
    pointer_count_ += show ? 1 : -1;
    sdl_.SDL_ShowCursor(pointer_count_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  }

  void message_box(const char* title, const char* text) override {
    const std::vector<std::string> details = take_box_details();  // in the log for the viewer
    const std::string utf8_title = utf8_from_windows_1252(title ? title : "");
    const std::string utf8_text = utf8_from_windows_1252(text ? text : "");
    if (sdl_.SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8_title.c_str(),
                                      utf8_text.c_str(), window_) == 0)
      return;
    for (const std::string& detail : details)
      std::fprintf(stderr, "%s\n", utf8_from_windows_1252(detail).c_str());
    std::fprintf(stderr, "%s: %s\n", utf8_title.c_str(), utf8_text.c_str());
  }

  // Copies a changed rectangle of the front surface to the window.
  void present(const PixelRect& rect) {
    if (!shadow_view_ || rect.width() <= 0 || rect.height() <= 0) return;
    SDL_Surface* window_surface = sdl_.SDL_GetWindowSurface(window_);
    if (!window_surface) return;
    SDL_Rect area{rect.left, rect.top, rect.width(), rect.height()};
    SDL_Rect target = area;
    sdl_.SDL_UpperBlit(shadow_view_, &area, window_surface, &target);
    sdl_.SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }

  // After the window system dropped the window's surface: a new one, shown whole.
  bool reopen_surface() {
    if (!window_ || !sdl_.SDL_GetWindowSurface(window_)) return false;
    return wrap_shadow();
  }

 private:
  // An SDL view of the front surface's pixels, to blit from.
  bool wrap_shadow() {
    if (shadow_view_) sdl_.SDL_FreeSurface(shadow_view_);
    shadow_view_ = nullptr;
    if (!front_) return false;
    const MemorySurface& shadow = front_->shadow();
    const Uint32 format =
        masks_.green == masks_565.green ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
    shadow_view_ = sdl_.SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(shadow.pixels()),
                                                           shadow.width(), shadow.height(), 16,
                                                           shadow.pitch_bytes(), format);
    return shadow_view_ != nullptr;
  }

  void show_whole() {
    if (front_) present({0, 0, front_->width(), front_->height()});
  }

  PointerHandle add_cursor(SDL_SystemCursor shape) {
    SDL_Cursor* cursor = sdl_.SDL_CreateSystemCursor(shape);
    if (!cursor) return 0;
    cursors_.push_back(cursor);
    return static_cast<PointerHandle>(cursors_.size());
  }

  void push(uint32_t message, uint64_t wparam = 0, int64_t lparam = 0) {
    queue_.push_back(Message{message, wparam, lparam});
  }

  void translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_WINDOWEVENT: translate_window_event(event.window); break;
      case SDL_KEYDOWN: translate_key(event.key.keysym.sym); break;
      case SDL_TEXTINPUT:
        for (char c : windows_1252_from_utf8(event.text.text))
          push(msg::character, static_cast<uint8_t>(c));
        break;
      case SDL_MOUSEMOTION:
        push(msg::mouse_move, 0, pack_position(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: translate_button(event.button); break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (front_) front_->lose();
        break;
      default: break;
    }
  }

  void translate_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: push(msg::activate_app, 1); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: push(msg::activate_app, 0); break;
      case SDL_WINDOWEVENT_EXPOSED:
        // The front surface still holds the last picture; show it at once, then let the
        // program repaint as a window system without retained contents would ask it to.
        if (front_ && !front_->is_lost()) show_whole();
        push(msg::paint);
        break;
      case SDL_WINDOWEVENT_CLOSE: push(msg::close); break;
      default: break;
    }
  }

  // Keys that produce a control character get it as a character message too.
  void translate_key(SDL_Keycode key) {
    const int code = virtual_key_from_sdl(key);
    if (code == 0) return;
    push(msg::key_down, static_cast<uint64_t>(code));
    if (code == vk::return_key || code == vk::back || code == vk::tab || code == vk::escape)
      push(msg::character, static_cast<uint64_t>(code));
  }

  void translate_button(const SDL_MouseButtonEvent& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // The main window asks for no double clicks: a second press is a press.
    if (event.button == SDL_BUTTON_LEFT)
      push(down ? msg::left_button_down : msg::left_button_up, 0, pack_position(event.x, event.y));
    else if (event.button == SDL_BUTTON_RIGHT)
      push(down ? msg::right_button_down : msg::right_button_up, 0,
           pack_position(event.x, event.y));
  }

  const SdlLibrary& sdl_;
  SDL_Window* window_ = nullptr;
  bool device_open_ = false;
  SDL_Surface* shadow_view_ = nullptr;
  PixelMasks masks_ = masks_565;
  std::unique_ptr<SdlFrontSurface> front_;
  std::deque<Message> queue_;
  std::vector<SDL_Cursor*> cursors_;
  int pointer_count_ = 0;
};

void SdlFrontSurface::unlock() {
  shadow_.unlock();
  if (locked_for_write_) video_.present(locked_rect_);
  locked_for_write_ = false;
}

bool SdlFrontSurface::fill(const PixelRect& rect, uint16_t colour) {
  if (!shadow_.fill(rect, colour)) return false;
  video_.present(rect);
  return true;
}

bool SdlFrontSurface::blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) {
  if (!shadow_.blit(rect, source, source_rect)) return false;
  video_.present(rect);
  return true;
}

bool SdlFrontSurface::restore() {
  if (!shadow_.is_lost()) return true;
  if (!video_.reopen_surface()) return false;
  return shadow_.restore();
}

}  // namespace

namespace {

// Whether SDL's video driver `name` shows its windows to anybody. Its `offscreen`, `dummy` and
// `evdev` drivers draw into memory; a window there has no viewer, and a box there waits for ever.
bool driver_shows_windows(const char* name) {
  return name && std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0 &&
         std::strcmp(name, "evdev") != 0;
}

// Whether the environment names a display. Without one SDL would only find drivers that show
// nothing, and on the way its window-system libraries complain on the error stream; a driver
// asked for by name is left for SDL to judge.
bool display_named() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Video> create_sdl_video(std::string* why_not) {
  if (!display_named()) {
    if (why_not) *why_not = "neither DISPLAY nor WAYLAND_DISPLAY names a display";
    return nullptr;
  }
  const SdlLibrary* sdl = sdl_library(why_not);
  if (!sdl) return nullptr;
  // Let Ctrl-C end the program as it ends any other, rather than arrive as a window close.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window system's own framebuffer takes a changed rectangle alone; a 3D renderer would
  // compose the whole window for every small change, which costs most where it is emulated.
  sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why_not) *why_not = sdl->SDL_GetError();
    return nullptr;
  }
  const char* driver = sdl->SDL_GetCurrentVideoDriver();
  if (!driver_shows_windows(driver)) {
    if (why_not)
      *why_not = std::string("the video driver '") + (driver ? driver : "") + "' shows nothing";
    sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (std::strcmp(driver, "x11") == 0) tolerate_late_x11_errors();
  return std::make_unique<SdlVideo>(*sdl);
}

}  // namespace platform
