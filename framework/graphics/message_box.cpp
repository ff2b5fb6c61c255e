#include "framework/graphics/message_box.h"

#include "framework/platform/video.h"

void message_box(const char* title, const char* text, int) {
  platform::video().message_box(title, text);
}
