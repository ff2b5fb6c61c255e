/*
 * Keeps three pointer shapes in the graphics context and shows one of them by kind, remembering
 * that kind so that a repeated request does nothing. Loading has to come first, and also saves the
 * pointer shown at that moment. Releasing puts the saved pointer back and forgets the kind.
 */
#include "framework/graphics/cursor.h"

#include "framework/graphics/graphics_context.h"
#include "framework/platform/video.h"

namespace {

platform::PointerHandle load_or(int resource, platform::SystemPointer stand_in) {
  platform::Video& video = platform::video();
  const platform::PointerHandle shape = video.load_pointer(resource);
  return shape ? shape : video.system_pointer(stand_in);
}

platform::PointerHandle shape_of(int kind) {
  // Kinds outside 0 to 2, such as the -1 that stands before any choice, give 0 instead of an index
  // outside the shapes.
  return kind >= 0 && kind <= 2 ? graphics_context().pointer_shapes[kind] : 0;
}

}  // namespace

void load_cursor_shapes() {
  graphics_context().pointer_at_start = platform::video().current_pointer();
  graphics_context().pointer_shapes[cursor_busy] =
      load_or(platform::pointer_resource_busy, platform::SystemPointer::wait);
  graphics_context().pointer_shapes[cursor_normal] =
      load_or(platform::pointer_resource_normal, platform::SystemPointer::arrow);
  graphics_context().pointer_shapes[cursor_pointing] =
      load_or(platform::pointer_resource_pointing, platform::SystemPointer::arrow);
  // With -1 stored, the next set_cursor cannot take its early return, even for kind 0.
  current_cursor_kind = -1;
}

void release_cursor_shapes() {
  platform::Video& video = platform::video();
  // The starting pointer goes back first, so that no shape is destroyed while it is still the one
  // shown.
  video.set_pointer(graphics_context().pointer_at_start);
  for (platform::PointerHandle& shape : graphics_context().pointer_shapes) {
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
