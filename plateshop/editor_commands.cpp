// What the menubar's entries and the editor's buttons do: each opens a screen above the editor
// (a file screen, a viewer, the picture test screen or the exit dialog), which the screen manager
// builds on the answer "rebuild".

#include <string>

#include "framework/graphics/colours.h"
#include "framework/language/language.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "plateshop/editor_screens.h"
#include "plateshop/start_folders.h"
#include "plateshop/viewer_commands.h"

namespace {

// One menubar entry that needs a file: the guio action that selects it and what the file screen
// shows for it. The work on the chosen file is done later, in the editor screen's carry_out.
struct FileCommand {
  int command;
  const char* title;
  const char* extension;
  StartFolder folder;
  int32_t mode;
};

// Rows are found by their command, so their order here is free. The numbers of the commands are
// not: carry_out expects three runs of four (bitmaps, images, saves), each in the order menubar,
// background, history, help.
constexpr FileCommand file_commands[] = {
    {command_load_menubar_bitmap, "Picture Editor - Load Menubar Bitmap", ".BMP",
     StartFolder::bitmaps, file_mode_load},
    {command_load_background_bitmap, "Picture Editor - Load Background Bitmap", ".BMP",
     StartFolder::bitmaps, file_mode_load},
    {command_load_history_bitmap, "Picture Editor - Load History Bitmap", ".BMP",
     StartFolder::bitmaps, file_mode_load},
    {command_load_help_bitmap, "Picture Editor - Load Help Bitmap", ".BMP", StartFolder::bitmaps,
     file_mode_load},
    {command_load_menubar_image, "Picture Editor - Load Menubar Image", ".mbr",
     StartFolder::menubar_pictures, file_mode_load},
    {command_load_background_image, "Picture Editor - Load Background Image", ".rgn",
     StartFolder::background_pictures, file_mode_load},
    {command_load_history_image, "Picture Editor - Load History Image", ".hsr",
     StartFolder::history_pictures, file_mode_load},
    {command_load_help_image, "Picture Editor - Load Help Image", ".rgn",
     StartFolder::help_pictures, file_mode_load},
    {command_save_menubar, "Picture Editor - Save Menubar File", ".MBR",
     StartFolder::menubar_pictures, file_mode_save},
    {command_save_background, "Picture Editor - Save Background File", ".RGN",
     StartFolder::background_pictures, file_mode_save},
    {command_save_history, "Picture Editor - Save History File", ".hsr",
     StartFolder::history_pictures, file_mode_save},
    {command_save_help, "Picture Editor - Save Help File", ".rgn", StartFolder::help_pictures,
     file_mode_save},
};

// Only opens the screen; nothing is loaded or saved yet. The two translated strings are kept as
// locals so that their text outlives the call that reads the request.
void open_file_screen(const FileCommand& command) {
  const std::string header = translate_text("Matchgrid 01/02");
  const std::string title = translate_text(command.title);
  FileScreenRequest request;
  request.header = header.c_str();
  request.title = title.c_str();
  request.mode = command.mode;
  request.directory = start_folder(command.folder);
  request.extension = command.extension;
  request.default_name = "";
  request.header_text_colour = colour_light_grey;
  request.header_colour = colour_dark_red;
  // The offset keeps a pending action apart from the command itself: command_save_history, 0x100B,
  // becomes 0x101B, above command_exit at 0x1010. The editor later subtracts it again and finds
  // the third kind of the save group, history.
  request.action = command.command + pending_action_offset;
  select_file_screen(request);
}

// Puts the question up and returns at once; the answer arrives later through modal_result.
void ask_before_exit() {
  show_dialog_screen(dialog_no_yes, translate_text("Matchgrid 01/02").c_str(),
                     translate_text("Picture Editor").c_str(),
                     translate_text("Are you sure you want to exit ?").c_str());
}

}  // namespace

// Turns a guio's action into a screen manager code, opening a screen on the way when the command
// asks for one. A guio that is not found counts as action 0, which matches no command and gives
// code_stay. The dialog relies on that answer to go on and look for its own buttons.
int editor_command(int16_t guio) {
  const GUIO* selected = screen_manager().current_player_display()->guio_at(guio);
  const int action = selected ? selected->action : 0;
  switch (action) {
    // Back on the first screen and forward on the last have nowhere to go, so they leave the
    // screen as it is.
    case command_back: return screen_manager().is_first(0) == 1 ? code_stay : code_back;
    case command_forward: return screen_manager().is_last() == 1 ? code_stay : code_forward;
    case command_test_history: open_history_guide(); return code_rebuild;
    case command_test_help: open_help_guide(); return code_rebuild;
    case command_test_pictures: picture_test_screen(); return code_rebuild;
    case command_exit: ask_before_exit(); return code_rebuild;
    default: break;
  }
  // The file commands share no number with the cases above, so reaching this loop means the action
  // is either a file command or not a command at all.
  for (const FileCommand& command : file_commands) {
    if (command.command != action) continue;
    open_file_screen(command);
    return code_rebuild;
  }
  return code_stay;
}
