#pragma once
// The video back end without a display: the window and the front surface live in memory, input
// comes from a scripted queue, and a message box, which nobody can answer, goes to standard
// error. Tests use it to read what was presented, feed input and make any device step fail.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/video.h"

namespace platform {

class NullVideo : public Video {
 public:
  // Device steps that a test can make fail.
  enum class Step {
    none,
    create_window,
    open_device,
    set_cooperative_level,
    set_display_mode,
    create_front_surface,
    create_memory_surface,
    create_clipper,
    bind_clipper,
    attach_clipper,
  };

  struct Box {
    std::string title;
    std::string text;
  };

  NullVideo();

  const char* name() const override { return "null"; }
  bool has_viewer() const override { return viewer_; }
  // Nobody types into a window nobody sees: once the scripted input is used up, nothing comes.
  bool input_can_arrive() const override { return viewer_ || !queue_.empty(); }
  DisplayMetrics metrics() const override { return metrics_; }

  bool create_window(const WindowPlacement& placement) override;
  void show_window() override;
  void minimise_window() override { minimised_ = true; }
  void destroy_window() override;
  bool has_window() const override { return has_window_; }

  bool open_device() override;
  bool set_cooperative_level(bool full_screen) override;
  bool set_display_mode(int width, int height, int bits_per_pixel) override;
  Surface* create_front_surface() override;
  std::unique_ptr<MemorySurface> create_memory_surface(int width, int height) override;
  bool create_clipper() override { return fail_at_ != Step::create_clipper; }
  bool bind_clipper_to_window() override { return fail_at_ != Step::bind_clipper; }
  bool attach_clipper_to_front() override { return fail_at_ != Step::attach_clipper; }
  void close_device() override;

  bool peek_message() override { return !queue_.empty(); }
  Message get_message() override;
  void wait_for_message(int milliseconds) override;
  void post_message(const Message& message) override { queue_.push_back(message); }

  PointerHandle load_pointer(int resource) override;
  PointerHandle system_pointer(SystemPointer which) override;
  void destroy_pointer(PointerHandle pointer) override;
  void set_pointer(PointerHandle pointer) override { current_pointer_ = pointer; }
  PointerHandle current_pointer() const override { return current_pointer_; }
  void show_pointer(bool show) override;

  void message_box(const char* title, const char* text) override;

  // What tests set up.
  void set_metrics(const DisplayMetrics& metrics) { metrics_ = metrics; }
  // Pretends that somebody watches the window and answers through the queued input, so that
  // tests can drive what only a viewer could.
  void pretend_viewer(bool viewer) { viewer_ = viewer; }
  void fail_at(Step step) { fail_at_ = step; }
  void set_missing_pointer_resources(bool missing) { pointer_resources_missing_ = missing; }
  // Queues input as from a script: one message per line, see `read_input_script`.
  bool queue_script(const std::string& script, std::string* error);

  // Called with the front surface after every copy into it, to watch animations frame by frame.
  void watch_front(std::function<void(const MemorySurface&)> watcher) {
    front_watcher_ = std::move(watcher);
  }

  // What tests read.
  MemorySurface* front() const { return front_.get(); }
  const WindowPlacement& window() const { return window_; }
  bool window_visible() const { return visible_; }
  bool minimised() const { return minimised_; }
  bool device_open() const { return device_open_; }
  int display_bits() const { return display_bits_; }
  bool cooperative_full_screen() const { return cooperative_full_screen_; }
  int pointer_show_count() const { return pointer_count_; }
  int pointer_hides() const { return pointer_hides_; }
  int live_pointers() const { return static_cast<int>(pointers_.size()); }
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  DisplayMetrics metrics_;
  bool viewer_ = false;
  Step fail_at_ = Step::none;
  bool pointer_resources_missing_ = false;

  WindowPlacement window_;
  bool has_window_ = false;
  bool visible_ = false;
  bool minimised_ = false;
  bool device_open_ = false;
  bool cooperative_full_screen_ = false;
  int display_bits_ = 0;
  std::unique_ptr<MemorySurface> front_;
  std::function<void(const MemorySurface&)> front_watcher_;

  std::deque<Message> queue_;

  std::vector<PointerHandle> pointers_;
  PointerHandle next_pointer_ = 1;
  PointerHandle current_pointer_ = 0;
  int pointer_count_ = 0;
  int pointer_hides_ = 0;

  std::vector<Box> boxes_;
};

// Parses an input script into messages. One message per line; blank lines and lines starting
// with '#' are skipped:
//   key CODE | char CODE | move X Y | left-down | left-up | right-down | right-up |
//   activate 0|1 | paint | close | quit CODE
bool read_input_script(const std::string& script, std::vector<Message>* messages,
                       std::string* error);

}  // namespace platform
