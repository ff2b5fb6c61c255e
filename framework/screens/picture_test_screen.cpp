// The picture test screen: the region pictures of the pictures folder shown one after another
// as the screen's background, to see them as the game shows them.


#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "framework/graphics/colours.h"
#include "framework/language/language.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/data_paths.h"
#include "framework/support/directory_search.h"
#include "framework/support/file_utils.h"

namespace {

// The values start at 1 because 0 stands for no action: guios that cannot be chosen are added with
// 0, and the handler uses it when there is no guio.
enum PictureTestAction : int {
  action_directory = 1,
  action_previous = 2,
  action_next = 3,
  action_pick = 4,
  action_close = 5,
};

constexpr int list_rows = 7;
constexpr const char* first_picture = "backpic1.rgn";

// directory is the text of the edit box, while shown_directory is the folder the list was read
// from; they differ only while a typed name is being checked. current is an index into pictures,
// and -1 exactly when the list is empty.
struct PictureTestState {
  char directory[path_capacity] = "";
  char shown_directory[path_capacity] = "";
  std::vector<std::string> pictures;  // file names, sorted
  int current = -1;
};
// Kept at file scope because the setup and handler functions have no parameter through which it
// could be passed.
PictureTestState state;

DISPLAY& display() {
  return *screen_manager().current_player_display();
}

// Joins with shown_directory, not with the text being typed. Both "pics" and "pics/" give
// "pics/a.rgn" for "a.rgn", and an empty directory gives the bare name.
std::string in_directory(const std::string& name) {
  std::string path = state.shown_directory;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

// The ".rgn" files of the directory, "backpic1.rgn" first when it is there.
void list_pictures() {
  state.pictures.clear();
  SearchRecord search;
  const std::string pattern = in_directory("*.rgn");
  for (int found = find_first(pattern.c_str(), &search, search_files); found == 0;
       found = find_next(&search))
    state.pictures.emplace_back(search.name);
  find_close(&search);
  // Sorting must come before the search for the first picture, since it changes the indexes. The
  // order goes by character code, so upper-case names come before lower-case ones.
  std::sort(state.pictures.begin(), state.pictures.end());
  // The first name in the order is the fallback when first_picture is not among the files.
  state.current = state.pictures.empty() ? -1 : 0;
  for (size_t i = 0; i < state.pictures.size(); ++i)
    if (equal_ignoring_case(state.pictures[i], first_picture)) state.current = int(i);
}

// Translates the title itself, but expects the text already translated, because that may have a
// directory name filled in.
void tell(const char* title, const std::string& text) {
  file_message_screen(translate_text("Picture Test").c_str(), translate_text(title).c_str(),
                      text.c_str(), false, colour_light_grey, colour_dark_red, 0);
}

// Builds the whole screen from state alone, so the handler only has to change state and ask for a
// rebuild.
void set_up_picture_test() {
  DISPLAY& d = display();
  // Without a picture the screen starts from the default background rather than keeping what the
  // screen below left drawn.
  screen_manager().set_background_name(
      state.current >= 0 ? in_directory(state.pictures[size_t(state.current)]).c_str() : "\\");
  d.add_guio(1, 100, 10, 790, 60, 0, 0, 0x30, colour_dark_red, colour_dark_red, 0xC, 7,
             colour_light_grey, translate_text("Picture Test").c_str(), 0, 0, 0, no_object);
  const uint8_t weights[] = {1, 4};
  const int16_t directory_row =
      d.add_area(110, 70, 780, 92, 2, weights, 1, nullptr, 2, 0, no_object);
  d.add_guio(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 2, colour_light_grey,
             translate_text("Directory :").c_str(), 0, 0, 0, directory_row);
  // The length limit leaves room for the terminator, so that change_directory can copy the entry
  // into a buffer of path_capacity without cutting it.
  d.add_guio(guio_edit_box | guio_start_editing | guio_accepts_path_characters, 0, 0, 0, 0, 1, 0,
             0x30, colour_grey, colour_grey, 0x1, 2, colour_light_grey, state.directory,
             path_capacity - 1, action_directory, 0, directory_row);

  const int16_t list =
      d.add_area(590, 100, 790, 300, 1, nullptr, list_rows, nullptr, 0x30, colour_grey, no_object);
  for (size_t i = 0; i < state.pictures.size(); ++i) {
    const bool current = int(i) == state.current;
    // The current picture is yellow and has no action. The others carry their index as user data,
    // which action_pick makes the new current; the index holds because a changed list is followed
    // by a rebuild.
    d.add_guio(current ? 1u : uint32_t{guio_clickable}, 0, 0, 0, 0, 0, int(i), 0x22, 0,
               colour_yellow, 0xC, 2, current ? colour_yellow : colour_light_grey,
               state.pictures[i].c_str(), 0, current ? 0 : action_pick, int(i), list);
  }

  const int16_t buttons = d.add_area(100, 555, 790, 590, 3, nullptr, 1, nullptr, 1, 0, no_object);
  const bool has_previous = state.current > 0;
  // The cast keeps the comparison signed. With three pictures, index 2 gives 3 < 3 and no next
  // one; with an empty list, -1 turns off both buttons.
  const bool has_next = state.current >= 0 && state.current + 1 < int(state.pictures.size());
  char label[64];
  std::snprintf(label, sizeof label, "<< %s", translate_text("Back").c_str());
  d.add_guio(has_previous ? uint32_t{guio_clickable} : 1u, 0, 0, 0, 0, 0, 0, 0x30, colour_grey,
             colour_grey, 0xC, 3, has_previous ? colour_light_grey : colour_grey, label, 0,
             action_previous, 0, buttons);
  d.add_guio(guio_clickable, 0, 0, 0, 0, 1, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             colour_light_grey, translate_text("Ok").c_str(), 0, action_close, 0, buttons);
  std::snprintf(label, sizeof label, "%s >>", translate_text("Next").c_str());
  d.add_guio(has_next ? uint32_t{guio_clickable} : 1u, 0, 0, 0, 0, 2, 0, 0x30, colour_grey,
             colour_grey, 0xC, 3, has_next ? colour_light_grey : colour_grey, label, 0, action_next,
             0, buttons);
}

// Tries the typed directory. An accepted one becomes the shown directory and is listed afresh; a
// blank or missing one is reported and the edit box returns to the shown directory, leaving the
// list and the current picture as they were.
int change_directory(const char* typed) {
  std::snprintf(state.directory, path_capacity, "%s", typed);
  if (state.directory[0] == '\0') {
    tell("Directory Is Blank", translate_text("The directory name entered is blank."));
  } else if (!directory_exists(state.directory)) {
    tell("Directory Not Found",
         translate_text("The directory \"<%s - directory>\" could not be found.", state.directory));
  } else {
    // This copy must come before list_pictures, which searches shown_directory.
    std::snprintf(state.shown_directory, path_capacity, "%s", state.directory);
    list_pictures();
    return code_rebuild_again;
  }
  std::snprintf(state.directory, path_capacity, "%s", state.shown_directory);
  return code_rebuild;
}

int handle_picture_test(int16_t guio) {
  const GUIO* chosen = display().guio_at(guio);
  switch (chosen ? chosen->action : 0) {
    case action_directory: return change_directory(chosen->text);
    case action_previous:
      // The limits are checked here as well as in the setup, so current stays a valid index
      // whatever the buttons allow. For an empty list action_next compares 0 < 0 and leaves -1.
      if (state.current > 0) --state.current;
      return code_rebuild_again;
    case action_next:
      if (state.current + 1 < int(state.pictures.size())) ++state.current;
      return code_rebuild_again;
    case action_pick: state.current = chosen->user_data; return code_rebuild_again;
    case action_close: return code_release_modal;
    default: return call_common_screen_handler(guio);
  }
}

}  // namespace

void picture_test_screen() {
  const char* pictures = get_setting_folder("MG3_PICTURES");
  // Each opening starts afresh, without the directory or the choice of the last visit.
  state = PictureTestState{};
  std::snprintf(state.directory, path_capacity, "%s", pictures ? pictures : "");
  // A configured folder that does not exist yet is created, while an empty setting is left alone
  // and the list then searches for the bare pattern.
  if (state.directory[0] != '\0' && !directory_exists(state.directory))
    make_directory(state.directory);
  std::snprintf(state.shown_directory, path_capacity, "%s", state.directory);
  list_pictures();
  // The screen is pushed as modal because action_close answers with code_release_modal, which
  // releases the newest modal screen.
  screen_manager().new_screen(set_up_picture_test, handle_picture_test, 1, nullptr, nullptr);
}
