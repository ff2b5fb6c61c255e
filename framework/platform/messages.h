#pragma once
// The window messages that reach the editor's window procedure. Their numbers, the virtual-key
// codes and the packing of a mouse position follow the Windows conventions that the editor's
// input handling was written against, so that every back end speaks the same language.

#include <cstdint>

namespace platform {

struct Message {
  uint32_t message = 0;
  uint64_t wparam = 0;
  int64_t lparam = 0;
};

namespace msg {
constexpr uint32_t activate = 0x0006;  // wparam low word: 0 inactive, else active
constexpr uint32_t paint = 0x000F;
constexpr uint32_t close = 0x0010;
constexpr uint32_t quit = 0x0012;          // wparam: exit code
constexpr uint32_t activate_app = 0x001C;  // wparam: 0 inactive, 1 active
constexpr uint32_t key_down = 0x0100;      // wparam: virtual-key code
constexpr uint32_t character = 0x0102;     // wparam: Windows-1252 character
constexpr uint32_t mouse_move = 0x0200;    // lparam: packed client position
constexpr uint32_t left_button_down = 0x0201;
constexpr uint32_t left_button_up = 0x0202;
constexpr uint32_t left_button_double_click = 0x0203;
constexpr uint32_t right_button_down = 0x0204;
constexpr uint32_t right_button_up = 0x0205;
}  // namespace msg

namespace vk {
constexpr int back = 0x08;
constexpr int tab = 0x09;
constexpr int return_key = 0x0D;
constexpr int shift = 0x10;
constexpr int control = 0x11;
constexpr int menu = 0x12;  // Alt
constexpr int pause = 0x13;
constexpr int capital = 0x14;
constexpr int escape = 0x1B;
constexpr int space = 0x20;
constexpr int prior = 0x21;  // Page Up
constexpr int next = 0x22;   // Page Down
constexpr int end = 0x23;
constexpr int home = 0x24;
constexpr int left = 0x25;
constexpr int up = 0x26;
constexpr int right = 0x27;
constexpr int down = 0x28;
constexpr int insert = 0x2D;
constexpr int delete_key = 0x2E;
constexpr int digit_0 = 0x30;   // '0'..'9' are 0x30..0x39
constexpr int letter_a = 0x41;  // 'A'..'Z' are 0x41..0x5A
constexpr int numpad_0 = 0x60;  // keypad digits are 0x60..0x69
constexpr int multiply = 0x6A;
constexpr int add = 0x6B;
constexpr int separator = 0x6C;
constexpr int subtract = 0x6D;
constexpr int decimal = 0x6E;
constexpr int divide = 0x6F;
constexpr int f1 = 0x70;  // F1..F24 are 0x70..0x87
constexpr int num_lock = 0x90;
constexpr int scroll_lock = 0x91;
constexpr int oem_1 = 0xBA;       // ;:
constexpr int oem_plus = 0xBB;    // =+
constexpr int oem_comma = 0xBC;   // ,<
constexpr int oem_minus = 0xBD;   // -_
constexpr int oem_period = 0xBE;  // .>
constexpr int oem_2 = 0xBF;       // /?
constexpr int oem_3 = 0xC0;       // `~
constexpr int oem_4 = 0xDB;       // [{
constexpr int oem_5 = 0xDC;       // backslash |
constexpr int oem_6 = 0xDD;       // ]}
constexpr int oem_7 = 0xDE;       // '"
}  // namespace vk

// A client position packed as the low (x) and high (y) 16-bit words of lparam.
constexpr int64_t pack_position(int x, int y) {
  return static_cast<int64_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                              static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int position_x(int64_t lparam) {
  return static_cast<int16_t>(lparam & 0xFFFF);
}
constexpr int position_y(int64_t lparam) {
  return static_cast<int16_t>((lparam >> 16) & 0xFFFF);
}

// A mouse button going down. A pump stops after one, so that the screens see the button held
// in the step that follows even when the release already waits in the queue behind it.
constexpr bool is_button_press(const Message& message) {
  return message.message == msg::left_button_down || message.message == msg::right_button_down;
}

// Receives every dispatched message; returns the message's result.
using WindowProcedure = int64_t (*)(const Message& message);

}  // namespace platform
