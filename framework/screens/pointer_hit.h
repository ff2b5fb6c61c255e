#pragma once
// The hit test of every input rule of the screens: the pointer is over a rectangle when it lies
// within it, edges included.

#include "framework/screens/guio.h"
#include "framework/support/process_state.h"

inline bool pointer_within(int x1, int y1, int x2, int y2) {
  return x1 <= input_state.mouse_x && input_state.mouse_x <= x2 && y1 <= input_state.mouse_y &&
         input_state.mouse_y <= y2;
}

inline bool pointer_over(const GUIO& guio) {
  return pointer_within(guio.x1, guio.y1, guio.x2, guio.y2);
}
