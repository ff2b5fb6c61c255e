#pragma once
// Scripted input for screens run by the screen manager on the null back end: after each pass of
// the manager's loop the next step looks at what the current screen shows and, when it finds what
// it waits for, puts the input of the next pass in place (a button pressed, a name typed, a key).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "framework/graphics/graph.h"
#include "framework/platform/messages.h"
#include "framework/platform/video.h"
#include "framework/screens/screen_manager.h"

namespace screen_script {

// A step answers whether it could act on what is shown; a step that cannot waits for a later pass.
using Step = std::function<bool(DISPLAY&)>;

inline std::deque<Step>& steps() {
  static std::deque<Step> list;
  return list;
}

inline int& idle_passes() {
  static int passes = 0;
  return passes;
}

// Passes to let go by after a step acted: the one that takes the input, and the one that builds
// the screen its answer asks for (a screen released, then its opener rebuilt once more).
inline int& settling_passes() {
  static int passes = 0;
  return passes;
}
constexpr int passes_to_settle = 2;

// A guio's text as the user reads it: menu items keep room for their mark in front.
inline std::string shown_text(const GUIO& guio) {
  const char* text = guio.text;
  while (*text == ' ') ++text;
  return text;
}

inline GUIO* find_guio(DISPLAY& display, const std::string& text) {
  for (int16_t i = 0; i < display.guios_allocated; ++i)
    if (text == shown_text(display.guios[i])) return &display.guios[i];
  return nullptr;
}

inline bool shows(DISPLAY& display, const std::string& text) {
  return find_guio(display, text) != nullptr;
}

// A script that stops finding what it waits for would leave the loop waiting for ever.
constexpr int pass_limit = 400;

inline void run_step() {
  DISPLAY* display = screen_manager().current_player_display();
  if (!display || steps().empty()) return;
  // Something in the queue keeps the loop from sleeping while the script goes on.
  platform::video().post_message(platform::Message{});
  if (settling_passes() > 0) {
    --settling_passes();
    return;
  }
  if (steps().front()(*display)) {
    steps().pop_front();
    idle_passes() = 0;
    settling_passes() = passes_to_settle;
  } else if (++idle_passes() > pass_limit) {
    std::fprintf(stderr, "screen script: a step found nothing to act on\n");
    std::abort();
  }
}

inline void start(std::deque<Step> script) {
  steps() = std::move(script);
  idle_passes() = 0;
  settling_passes() = passes_to_settle;
  screen_manager().set_hooks({run_step, nullptr});
}

inline void stop() {
  steps().clear();
  screen_manager().set_hooks({});
}

// Presses the guio that shows `text` through a hot key, as a click would select it.
inline Step press(std::string text) {
  return [text](DISPLAY& display) {
    GUIO* guio = find_guio(display, text);
    if (!guio) return false;
    display.hot_key = 0x01;
    display.hot_key_guio = guio->index;
    input_state.last_char = 0x01;
    return true;
  };
}

// Replaces what the edit box that shows `old_text` holds, as if the user had typed `text`, and
// ends the editing with Return.
inline Step type_into(std::string old_text, std::string text) {
  return [old_text, text](DISPLAY& display) {
    for (int16_t i = 0; i < display.guios_allocated; ++i) {
      GUIO& box = display.guios[i];
      if (!box.is_edit_box() || old_text != box.text) continue;
      box.set_guio_text(text.c_str(), 1);
      box.modified = 1;
      box.cursor = int32_t(text.size());
      input_state.last_key = platform::vk::return_key;
      return true;
    }
    return false;
  };
}

inline Step key(int code) {
  return [code](DISPLAY&) {
    input_state.last_key = code;
    return true;
  };
}

inline Step character(char c) {
  return [c](DISPLAY&) {
    input_state.last_char = c;
    return true;
  };
}

// Waits until the screen shows `text`, then runs `check` on it.
inline Step when_shown(std::string text, std::function<void(DISPLAY&)> check) {
  return [text, check](DISPLAY& display) {
    if (!shows(display, text)) return false;
    check(display);
    return true;
  };
}

}  // namespace screen_script
