// The modal dialog that asks a question over the editor (only whether to exit, in this program):
// the editor's own layout with the menubar engraved, the question, and No and Yes.

#include "framework/graphics/colours.h"
#include "framework/language/language.h"
#include "framework/screens/comp_text_area.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "plateshop/editor_screens.h"

namespace {

// show_dialog_screen fills these slots and dialog_screen_setup reads them back. The first three
// hold text and the last holds a number, so text_in_slot must not be used on slot_button_set.
enum DialogSlot : int { slot_header = 0, slot_title = 1, slot_text = 2, slot_button_set = 3 };

// A slot holding null reads as empty text, so the setup can pass the result straight on.
const char* text_in_slot(int slot) {
  const auto* text = static_cast<const char*>(screen_manager().get_screen_data(slot));
  return text ? text : "";
}

void add_no_yes_buttons(DISPLAY& d) {
  const uint8_t weights[] = {3, 1};
  const int16_t buttons = d.add_area(100, 555, 790, 590, 2, weights, 1, nullptr, 1, 0, no_object);
  d.add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             colour_light_grey, translate_text("No").c_str(), 0, dialog_no, 0, buttons);
  d.add_guio(guio_clickable, 0, 0, 0, 0, 1, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             colour_light_grey, translate_text("Yes").c_str(), 0, dialog_yes, 0, buttons);
}

}  // namespace

void show_dialog_screen(int32_t button_set, const char* header, const char* title,
                        const char* text) {
  SCREEN_MANAGER& manager = screen_manager();
  // The slots can be filled after this call because the setup that reads them runs later, when the
  // screen manager builds the screen.
  if (!manager.new_screen(dialog_screen_setup, dialog_screen_handler, 1, nullptr, nullptr)) return;
  manager.put_screen_data(slot_header, header, 1);
  manager.put_screen_data(slot_title, title, 1);
  manager.put_screen_data(slot_text, text, 1);
  // The number itself travels as the pointer: dialog_no_yes becomes the pointer value 3, which the
  // setup casts back and must never dereference.
  manager.put_screen_data(slot_button_set, reinterpret_cast<const void*>(intptr_t{button_set}), 0);
}

void dialog_screen_setup() {
  set_background("~BG.RGN");
  build_menubar();
  DISPLAY& d = *screen_manager().current_player_display();
  d.add_guio(1, 100, 10, 790, 70, 0, 0, 0x30, colour_dark_red, 0, 0xC, 7, colour_light_grey,
             text_in_slot(slot_header), 0, 0, 0, no_object);
  d.add_guio(1, 100, 80, 790, 125, 0, 0, 2, 0, 0, 0xC, 6, colour_yellow, text_in_slot(slot_title),
             0, 0, 0, no_object);
  add_text_area(110, 145, 780, 535, 2, 0, 16, 4, colour_light_grey, text_in_slot(slot_text));
  const auto button_set =
      reinterpret_cast<intptr_t>(screen_manager().get_screen_data(slot_button_set));
  if (button_set == dialog_no_yes) add_no_yes_buttons(d);
}

// Menubar commands are tried first. The two answers are not among them, so editor_command gives
// code_stay for No and Yes and they reach the test below.
int dialog_screen_handler(int16_t guio) {
  if (guio == no_object) return code_stay;
  const int command = editor_command(guio);
  if (command != code_stay) return command;
  const GUIO* selected = screen_manager().current_player_display()->guio_at(guio);
  const int action = selected ? selected->action : 0;
  if (action != dialog_yes && action != dialog_no) return code_stay;
  // The answer must be stored before the release, because the editor reads it once it is
  // uncovered. Yes leaves the editor and No is simply cleared. Neither equals 1, the value that
  // marks a chosen file.
  modal_result().value = action;
  return code_release_modal;
}
