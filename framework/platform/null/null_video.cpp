/*
 * Plays the part of a display by recording what it is asked to do in members that can be read
 * back. A device step fails when it is the one chosen with fail_at() or when its own conditions
 * are not met; the front surface, for instance, needs a window, whose client size it takes. Posted
 * messages and parsed scripts feed one queue, which get_message() empties from the front. Each
 * successful copy into the front surface is reported to the watcher.
 */
#include "framework/platform/null/null_video.h"

#include "base/windows_1252.h"
#include "framework/support/message_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace platform {
namespace {

// The window's client area in memory, telling a watcher of every copy into it.
class NullFrontSurface : public MemorySurface {
 public:
  NullFrontSurface(int width, int height, PixelMasks masks,
                   const std::function<void(const MemorySurface&)>& watcher)
      : MemorySurface(width, height, masks), watcher_(watcher) {}

  bool blit(const PixelRect& rect, Surface& source, const PixelRect& source_rect) override {
    // The copy comes first, so the watcher sees the finished picture. A blank-onto-blank copy also
    // succeeds and is reported, although no pixel changes.
    const bool copied = MemorySurface::blit(rect, source, source_rect);
    if (copied && watcher_) watcher_(*this);
    return copied;
  }

 private:
  // Refers to the device's own member, so a watcher installed after the surface was created is
  // called as well.
  const std::function<void(const MemorySurface&)>& watcher_;
};

}  // namespace

NullVideo::NullVideo() {
  // A common desktop with the decorations of a classic fixed-size window.
  metrics_.frame_width = 3;
  metrics_.frame_height = 3;
  metrics_.caption_height = 18;
  metrics_.desktop_width = 1920;
  metrics_.desktop_height = 1080;
  metrics_.screen_width = 1920;
  metrics_.screen_height = 1080;
}

bool NullVideo::create_window(const WindowPlacement& placement) {
  if (fail_at_ == Step::create_window) return false;
  window_ = placement;
  procedure_ = placement.procedure;
  has_window_ = true;
  return true;
}

void NullVideo::show_window() {
  visible_ = has_window_;
}

// The placement in window_ stays, so window() still tells how the last window was made.
void NullVideo::destroy_window() {
  has_window_ = false;
  visible_ = false;
  procedure_ = nullptr;
}

bool NullVideo::open_device() {
  if (fail_at_ == Step::open_device) return false;
  device_open_ = true;
  return true;
}

bool NullVideo::set_cooperative_level(bool full_screen) {
  if (fail_at_ == Step::set_cooperative_level) return false;
  cooperative_full_screen_ = full_screen;
  return true;
}

bool NullVideo::set_display_mode(int, int, int bits_per_pixel) {
  // The surfaces hold 16-bit pixels, so no other depth is accepted. The width and height are not
  // looked at.
  if (fail_at_ == Step::set_display_mode || bits_per_pixel != 16) return false;
  display_bits_ = bits_per_pixel;
  return true;
}

Surface* NullVideo::create_front_surface() {
  if (fail_at_ == Step::create_front_surface || !has_window_) return nullptr;
  // Replaces and frees an earlier front surface, so pointers from a previous call must no longer
  // be used.
  front_ = std::make_unique<NullFrontSurface>(window_.client_width, window_.client_height,
                                              wants_555_pixels() ? masks_555 : masks_565,
                                              front_watcher_);
  return front_.get();
}

std::unique_ptr<MemorySurface> NullVideo::create_memory_surface(int width, int height) {
  if (fail_at_ == Step::create_memory_surface) return nullptr;
  // Also null for a width or height that is not positive.
  return make_memory_surface(width, height, wants_555_pixels() ? masks_555 : masks_565);
}

void NullVideo::close_device() {
  device_open_ = false;
  display_bits_ = 0;
  // The front surface is kept readable: tests look at the last picture after shutdown.
}

Message NullVideo::get_message() {
  // Nobody will ever type into a null window; an empty queue reads as the end of the session.
  if (queue_.empty()) return Message{msg::quit, 0, 0};
  Message message = queue_.front();
  queue_.pop_front();
  return message;
}

void NullVideo::wait_for_message(int milliseconds) {
  // Returns at once when input is waiting. Otherwise the sleep lasts its full time, since a
  // message posted meanwhile does not cut it short.
  if (!queue_.empty() || milliseconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

PointerHandle NullVideo::load_pointer(int resource) {
  // 0 is the failure value; real handles start at 1.
  if (pointer_resources_missing_) return 0;
  if (resource != pointer_resource_normal && resource != pointer_resource_pointing &&
      resource != pointer_resource_busy)
    return 0;
  // Handles count upwards and are not reused, so the list holds exactly those not yet destroyed.
  pointers_.push_back(next_pointer_);
  return next_pointer_++;
}

PointerHandle NullVideo::system_pointer(SystemPointer) {
  pointers_.push_back(next_pointer_);
  return next_pointer_++;
}

void NullVideo::destroy_pointer(PointerHandle pointer) {
  // remove() only moves the remaining handles forward; erase() cuts off the rest. An unknown
  // handle changes nothing.
  pointers_.erase(std::remove(pointers_.begin(), pointers_.end(), pointer), pointers_.end());
}

// Shows and hides are counted rather than switched: after two hides it takes two shows to get back
// to the same count. pointer_hides_ only grows, so a hide stays visible to tests after the pointer
// is shown again.
void NullVideo::show_pointer(bool show) {
  if (show) {
    ++pointer_count_;
  } else {
    --pointer_count_;
    ++pointer_hides_;
  }
}

void NullVideo::message_box(const char* title, const char* text) {
  // The log line that names the file behind a box with a fixed text comes first, as on a
  // console a reason comes before its consequence.
  for (const std::string& detail : take_box_details())
    std::fprintf(stderr, "%s\n", utf8_from_windows_1252(detail).c_str());
  // A null pointer becomes an empty text, since a std::string must not be built from null. The box
  // keeps the original bytes; only the printed line is converted to UTF-8.
  boxes_.push_back(Box{title ? title : "", text ? text : ""});
  const std::string shown = utf8_from_windows_1252(boxes_.back().title) + ": " +
                            utf8_from_windows_1252(boxes_.back().text);
  std::fprintf(stderr, "%s\n", shown.c_str());
}

bool NullVideo::queue_script(const std::string& script, std::string* error) {
  // Collected apart from the queue, so a script with a bad line queues none of its messages.
  std::vector<Message> messages;
  if (!read_input_script(script, &messages, error)) return false;
  queue_.insert(queue_.end(), messages.begin(), messages.end());
  return true;
}

// Appends to messages line by line, so after a failure the messages of the lines before the bad
// one are already there. Words beyond those a verb needs are ignored: "paint now" reads as paint.
bool read_input_script(const std::string& script, std::vector<Message>* messages,
                       std::string* error) {
  std::istringstream lines(script);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank lines and comments are skipped, so an error names the line as an editor
    // numbers it.
    ++number;
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb) || verb[0] == '#') continue;
    long a = 0;
    long b = 0;
    Message m;
    bool ok = true;
    if (verb == "key") {
      // A missing or unreadable number clears ok; the message is still built, but dropped by the
      // check after the chain.
      ok = static_cast<bool>(words >> a);
      m = {msg::key_down, static_cast<uint64_t>(a), 0};
    } else if (verb == "char") {
      ok = static_cast<bool>(words >> a);
      // Keeps the low byte, as the message carries a Windows-1252 character: 321 becomes 65.
      m = {msg::character, static_cast<uint64_t>(a & 0xFF), 0};
    } else if (verb == "move") {
      ok = static_cast<bool>(words >> a >> b);
      // Each coordinate keeps 16 bits: "move 10 20" packs to 20 * 65536 + 10 = 1310730.
      m = {msg::mouse_move, 0, pack_position(static_cast<int>(a), static_cast<int>(b))};
    } else if (verb == "left-down") {
      m = {msg::left_button_down, 0, 0};
    } else if (verb == "left-up") {
      m = {msg::left_button_up, 0, 0};
    } else if (verb == "right-down") {
      m = {msg::right_button_down, 0, 0};
    } else if (verb == "right-up") {
      m = {msg::right_button_up, 0, 0};
    } else if (verb == "activate") {
      ok = static_cast<bool>(words >> a);
      // Any number other than 0 counts as active and is passed on as 1.
      m = {msg::activate_app, static_cast<uint64_t>(a != 0), 0};
    } else if (verb == "paint") {
      m = {msg::paint, 0, 0};
    } else if (verb == "close") {
      m = {msg::close, 0, 0};
    } else if (verb == "quit") {
      ok = static_cast<bool>(words >> a);
      m = {msg::quit, static_cast<uint64_t>(a), 0};
    } else {
      ok = false;
    }
    if (!ok) {
      // The caller may pass null for error when the reason does not matter.
      if (error)
        *error = "input script line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
    messages->push_back(m);
  }
  return true;
}

}  // namespace platform
