// The editor screen: the background buffer as the screen's background, the menubar, a short
// guide to the sizes the pictures must have, and the way out. When a screen opened from it is
// released, the editor carries out what that screen was opened for.

#include <cstring>

#include "framework/graphics/colours.h"
#include "framework/language/language.h"
#include "framework/screens/comp_text_area.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/picture_cache.h"
#include "framework/screens/screen_manager.h"
#include "plateshop/conversion.h"
#include "plateshop/editor_screens.h"
#include "plateshop/picture_kinds.h"

namespace {

constexpr const char* guide_text =
    "Use the menubar to load bitmap image files for the menubar background, main screen "
    "background or history dialog.\n\nThen save the image to disk in Matchgrid format.\n\nMenubar "
    "image: 90x600 16Million (24Bit) colours, Windows RGB Encoded BMP file\n\nBackground image: "
    "800x600 16Million (24Bit) colours, Windows RGB Encoded BMP file\n\nHistory image: 257X335 "
    "16Million (24Bit) colours, Windows RGB Encoded BMP file\n\nHelp image: 400X300 16Million "
    "(24Bit) colours, Windows RGB Encoded BMP file\n";

DISPLAY& display() {
  return *screen_manager().current_player_display();
}

// The boxes of a failed save name the buffer and the chosen file by the picture's kind.
struct SaveTexts {
  const char* buffer_unopened;
  const char* chosen_unopened;
};

SaveTexts save_texts(PictureKind kind) {
  switch (kind) {
    case PictureKind::menubar:
      return {"Unable to open menubar picture buffer file", "Unable to open selected menubar file"};
    case PictureKind::background:
      return {"Unable to open background picture buffer file",
              "Unable to open selected background file"};
    case PictureKind::history:
      return {"Unable to open history picture buffer file", "Unable to open selected history file"};
    case PictureKind::help: break;
  }
  return {"Unable to open help picture buffer file", "Unable to open selected help file"};
}

// The kinds in the order of the commands: menubar, background, history, help.
PictureKind kind_of(int command, int first_of_group) {
  constexpr PictureKind kinds[] = {PictureKind::menubar, PictureKind::background,
                                   PictureKind::history, PictureKind::help};
  return kinds[(command - first_of_group) & 3];
}

bool in_group(int action, int first_command) {
  const int first = first_command + pending_action_offset;
  return action >= first && action < first + 4;
}

// What a file screen was opened for, with the file the player chose. Its answer, or 0 to go on.
int carry_out(int action, const char* chosen) {
  if (in_group(action, command_load_menubar_bitmap)) {
    convert_bitmap(kind_of(action - pending_action_offset, command_load_menubar_bitmap), chosen);
    return code_stay;
  }
  if (in_group(action, command_load_menubar_image)) {
    const PictureKind kind = kind_of(action - pending_action_offset, command_load_menubar_image);
    copy_file(chosen, picture_kind_info(kind).buffer_file);
    return code_rebuild_again;
  }
  if (in_group(action, command_save_menubar)) {
    const PictureKind kind = kind_of(action - pending_action_offset, command_save_menubar);
    const SaveTexts texts = save_texts(kind);
    copy_file(picture_kind_info(kind).buffer_file, chosen,
              {texts.buffer_unopened, texts.chosen_unopened});
  }
  return code_stay;
}

// The editor is uncovered again: the released screen left what it was opened for and its answer.
int take_modal_result() {
  ModalResult& result = modal_result();
  const int action = result.action;
  const bool chosen = result.value == 1 && result.path[0] != '\0';
  result.action = 0;
  if (action != 0 && chosen) {
    const int answer = carry_out(action, result.path);
    result.value = 0;
    result.path[0] = '\0';
    if (answer != code_stay) return answer;
  }
  if (result.value == dialog_yes) {
    result.value = 0;
    return code_leave_modal;
  }
  result.value = 0;
  return code_stay;
}

}  // namespace

void editor_screen_setup() {
  set_background("~BG.RGN");
  picture_cache().name.clear();
  build_menubar();
  DISPLAY& d = display();
  d.add_guio(1, 100, 10, 790, 70, 0, 0, 0x30, colour_dark_red, 0, 0xC, 7, colour_light_grey,
             translate_text("Matchgrid 01/02").c_str(), 0, 0, 0, no_object);
  d.add_guio(1, 100, 80, 790, 125, 0, 0, 2, 0, 0, 0xC, 6, colour_yellow,
             translate_text("Picture Editor").c_str(), 0, 0, 0, no_object);
  add_text_area(110, 145, 780, 535, 2, 0, 16, 4, colour_light_grey,
                translate_text(guide_text).c_str());
  d.add_guio(guio_clickable, 100, 555, 790, 590, 0, 0, 0x30, colour_grey, colour_grey, 0xC, 4,
             colour_light_grey, "Exit Picture Editor", 0, command_exit, 0, no_object);
}

int editor_screen_handler(int16_t guio) {
  if (guio != no_object) return editor_command(guio);
  if (!screen_manager().reentered()) return code_stay;
  return take_modal_result();
}

void set_default_background() {
  screen_manager().set_background_name("\\");
}

void set_background(const char* name) {
  screen_manager().set_background_name(name ? name : "");
}

uint16_t pick_highlight_colour(int flag) {
  return flag ? colour_yellow : colour_green;
}
