#include "framework/graphics/callbacks.h"

namespace {
GraphicsCallbacks installed;
}  // namespace

void set_graphics_callbacks(const GraphicsCallbacks& callbacks) {
  installed = callbacks;
}

const GraphicsCallbacks& graphics_callbacks() {
  return installed;
}
