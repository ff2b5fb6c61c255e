/*
 * Centres a window along one axis; one of 1000 pixels on a screen of 800 starts at -200.
 */
#include "dbtools/common/system_dialogs.h"

int centred_start(int screen, int window) {
  int start = screen / 2 < window / 2 ? 0 : screen / 2 - window / 2;
  if (start + window > screen) start = screen - window;
  return start;
}
