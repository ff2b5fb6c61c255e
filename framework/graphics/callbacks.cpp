#include "framework/graphics/callbacks.h"

#include "framework/graphics/graphics_context.h"

void set_graphics_callbacks(const GraphicsCallbacks& callbacks) {
  graphics_context().callbacks = callbacks;
}

const GraphicsCallbacks& graphics_callbacks() {
  return graphics_context().callbacks;
}
