/*
 * Translates SDL key codes into the program's own virtual key codes: runs of consecutive codes are
 * shifted by arithmetic, and the remaining keys go through a switch. It keeps no state.
 */
#include <SDL.h>

#include "framework/platform/messages.h"
#include "framework/platform/sdl/sdl_video.h"

namespace platform {

int virtual_key_from_sdl(int key) {
  // SDL names a letter key by its lower-case character whether or not Shift is held, so one range
  // is enough: c lies 2 after a and gives letter_a + 2.
  if (key >= SDLK_a && key <= SDLK_z) return vk::letter_a + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return vk::digit_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::f1 + (key - SDLK_F1);
  // SDL places keypad 0 after keypad 9, so this run starts at 1 and 0 has its own case below.
  // Keypad 3 gives numpad_0 + 1 + 2.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::numpad_0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return vk::back;
    case SDLK_TAB: return vk::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::return_key;
    // Left and right modifiers share one code, so a caller cannot tell them apart from the result.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::menu;
    case SDLK_PAUSE: return vk::pause;
    case SDLK_CAPSLOCK: return vk::capital;
    case SDLK_ESCAPE: return vk::escape;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAGEUP: return vk::prior;
    case SDLK_PAGEDOWN: return vk::next;
    case SDLK_END: return vk::end;
    case SDLK_HOME: return vk::home;
    case SDLK_LEFT: return vk::left;
    case SDLK_UP: return vk::up;
    case SDLK_RIGHT: return vk::right;
    case SDLK_DOWN: return vk::down;
    case SDLK_INSERT: return vk::insert;
    case SDLK_DELETE: return vk::delete_key;
    case SDLK_KP_0: return vk::numpad_0;
    case SDLK_KP_MULTIPLY: return vk::multiply;
    case SDLK_KP_PLUS: return vk::add;
    case SDLK_KP_MINUS: return vk::subtract;
    case SDLK_KP_PERIOD: return vk::decimal;
    case SDLK_KP_DIVIDE: return vk::divide;
    case SDLK_NUMLOCKCLEAR: return vk::num_lock;
    case SDLK_SCROLLLOCK: return vk::scroll_lock;
    case SDLK_SEMICOLON: return vk::oem_1;
    case SDLK_EQUALS: return vk::oem_plus;
    case SDLK_COMMA: return vk::oem_comma;
    case SDLK_MINUS: return vk::oem_minus;
    case SDLK_PERIOD: return vk::oem_period;
    case SDLK_SLASH: return vk::oem_2;
    case SDLK_BACKQUOTE: return vk::oem_3;
    case SDLK_LEFTBRACKET: return vk::oem_4;
    case SDLK_BACKSLASH: return vk::oem_5;
    case SDLK_RIGHTBRACKET: return vk::oem_6;
    case SDLK_QUOTE: return vk::oem_7;
    // Zero means that the key has no counterpart here, as with F13 and above.
    default: return 0;
  }
}

}  // namespace platform
