#include "framework/graphics/cursor.h"

#include "framework/platform/video.h"

int current_cursor_kind = -1;
int cursor_protection = 0;

namespace {

// Shapes by kind; 0 where none is loaded.
platform::PointerHandle shapes[3] = {0, 0, 0};
platform::PointerHandle pointer_at_start = 0;

platform::PointerHandle load_or(int resource, platform::SystemPointer stand_in) {
  platform::Video& video = platform::video();
  const platform::PointerHandle shape = video.load_pointer(resource);
  return shape ? shape : video.system_pointer(stand_in);
}

platform::PointerHandle shape_of(int kind) {
  return kind >= 0 && kind <= 2 ? shapes[kind] : 0;
}

}  // namespace

void load_cursor_shapes() {
  pointer_at_start = platform::video().current_pointer();
  shapes[cursor_busy] = load_or(platform::pointer_resource_busy, platform::SystemPointer::wait);
  shapes[cursor_normal] =
      load_or(platform::pointer_resource_normal, platform::SystemPointer::arrow);
  shapes[cursor_pointing] =
      load_or(platform::pointer_resource_pointing, platform::SystemPointer::arrow);
  current_cursor_kind = -1;
}

void release_cursor_shapes() {
  platform::Video& video = platform::video();
  video.set_pointer(pointer_at_start);
  for (platform::PointerHandle& shape : shapes) {
    if (shape) video.destroy_pointer(shape);
    shape = 0;
  }
  current_cursor_kind = -1;
}

void set_cursor(int kind) {
  if (kind == current_cursor_kind) return;
  current_cursor_kind = kind;
  platform::Video& video = platform::video();
  video.show_pointer(false);
  video.set_pointer(shape_of(kind));
  video.show_pointer(true);
}

void refresh_cursor() {
  const platform::PointerHandle shape = shape_of(current_cursor_kind);
  if (!shape) return;
  platform::Video& video = platform::video();
  if (video.current_pointer() == shape) return;
  video.show_pointer(false);
  video.set_pointer(shape);
  video.show_pointer(true);
}

void set_cursor_protection(int on) {
  cursor_protection = on;
}
