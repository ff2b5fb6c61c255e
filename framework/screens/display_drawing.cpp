// Drawing a whole screen: its background picture, its areas and guios with open menus on top,
// and the darkening that a progress bar asks for.

#include <cstring>

#include "framework/graphics/effects.h"
#include "framework/graphics/graph.h"
#include "framework/screens/display.h"
#include "framework/screens/screen_host.h"
#include "framework/support/data_paths.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* fallback_background = "DEFAULT_PIC.RGN";

bool names_whole_screen(int x1, int y1, int x2, int y2) {
  return x1 == -1 || y1 == -1 || x2 == -1 || y2 == -1;
}

}  // namespace

// Composes the picture from back to front, so later layers cover earlier ones, and copies only the
// requested rectangle forward. A -1 in any coordinate selects the whole picture.
int DISPLAY::display_screen(int x1, int y1, int x2, int y2) {
  if (skip_drawing) return 1;
  input_state.last_char = 0;

  take_background(host_background_name());
  if (background) restore_region(0, 0, background.get());
  // drawn is set only at the end of this function, so the listed areas are initialised on the
  // first draw that is not skipped and left alone on later ones.
  if (!drawn) {
    for (int i = 0; i < areas_listed; ++i) areas[area_list[i]].init_area();
  }
  for (int i = 0; i < areas_listed; ++i) {
    AREA& area = areas[area_list[i]];
    if (area.visible && !area.is_menu()) area.draw_area(1);
  }
  for (int i = 0; i < guios_listed; ++i) guios[guio_list[i]].draw(1);
  for (int i = 0; i < areas_listed; ++i) {
    AREA& area = areas[area_list[i]];
    if (area.visible && area.is_menu()) area.draw_area(1);
  }
  // Restoring the background has wiped out earlier darkening, so it is applied afresh on each
  // draw.
  if (darkened && host_is_running()) darken_screen(0, 0, picture_width - 1, picture_height - 1);

  if (names_whole_screen(x1, y1, x2, y2)) {
    blit_to_front(0, 0, picture_width - 1, picture_height - 1);
  } else {
    blit_to_front(x1, y1, x2, y2);
  }
  drawn = 1;
  return 1;
}

// Loads a picture only when the wanted name differs from the current one, so repeated draws reuse
// the region.
void DISPLAY::take_background(const char* wanted) {
  if (std::strcmp(wanted, background_name) == 0) return;
  if (wanted[0] == '\0') {
    // No picture of its own: the screen keeps whatever was drawn before it.
    background.reset(capture_region(0, 0, picture_width - 1, picture_height - 1));
    background_name[0] = '\0';
    return;
  }
  // The name is recorded before loading, so a missing picture is not looked for again on each
  // draw. If the fallback fails too, the previous background stays.
  std::strncpy(background_name, wanted, background_name_capacity - 1);
  background_name[background_name_capacity - 1] = '\0';
  REGION* loaded = load_region(wanted);
  if (!loaded) loaded = load_region(make_path("BF_DATA", fallback_background));
  if (loaded) background.reset(loaded);
}

void DISPLAY::darken_display_once() {
  if (darkened) return;
  darken_screen(0, 0, picture_width - 1, picture_height - 1);
  blit_to_front(0, 0, picture_width - 1, picture_height - 1);
  darkened = 1;
}
