// The file screen and the message screen: modal screens that pick a file or ask a question, and
// hand the outcome back to the screen that opened them.

#include "framework/screens/file_screens.h"


#include <cstring>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "framework/graphics/colours.h"
#include "framework/language/language.h"
#include "framework/platform/messages.h"
#include "framework/screens/comp_text_area.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/archive.h"
#include "framework/support/directory_search.h"
#include "framework/support/failure_reports.h"
#include "framework/support/file_utils.h"
#include "framework/support/process_state.h"

namespace {

constexpr const char* source_unit = "file_screens";

enum FileScreenAction : int {
  action_directory = 1,
  action_list_entry = 2,
  action_cancel = 3,
  action_ok = 4,
  action_info = 5,
};

enum Question : int32_t { no_question = 0, ask_create = 1, ask_delete = 2, ask_replace = 3 };

constexpr int list_rows = 6;
constexpr int32_t save_game_mark = 0x3E023;

// Both screens report through this one object. An answer given to the message screen is therefore
// read here by take_answer(), and accept_file() or cancel() later writes the file screen's own
// outcome over it.
ModalResult result;
CommonScreenHandler common_handler = nullptr;

// What the file screen keeps while it is open: what it was asked, and what the user typed.
struct FileScreenState {
  // The texts are copied into strings below, but request.directory stays a pointer to the opener's
  // buffer. accept_file() writes up to path_capacity characters through it, so that buffer must be
  // this large and outlive the screen.
  FileScreenRequest request;
  std::string header, title, extension;
  char directory[path_capacity] = "";
  // The directory to go back to when a newly typed one is missing and is not created.
  char previous_directory[path_capacity] = "";
  char name[256] = "";
  char path[path_capacity] = "";
  // The question whose answer is awaited while the message screen is on top; no_question for a
  // plain notice.
  int32_t question = no_question;
  // The first visible line of the list, kept here so that a rebuild does not scroll the list back
  // to the top.
  int32_t list_top = 0;
  int16_t list_area = no_object;
  int16_t name_box = no_object;
  int16_t directory_box = no_object;
};
FileScreenState file_state;

struct MessageScreenState {
  std::string header, title, text;
  bool confirm = false;
  uint16_t header_text_colour = 0, header_colour = 0;
  int32_t action = 0;
};
MessageScreenState message_state;

std::string translated(const char* text) {
  return translate_text(text);
}
template <typename Value>
std::string translated(const char* text, const Value& value) {
  return translate_text(text, value);
}

DISPLAY& display() {
  return *screen_manager().current_player_display();
}

// The header and title of both screens.
void add_header_and_title(const char* header, const char* title, uint16_t text_colour,
                          uint16_t colour) {
  display().add_guio(1, 100, 10, 790, 70, 0, 0, 0x30, colour, colour, 0xC, 7, text_colour, header,
                     0, 0, 0, no_object);
  display().add_guio(1, 100, 80, 790, 125, 0, 0, 2, 0, 0, 0xC, 6, colour_yellow, title, 0, 0, 0,
                     no_object);
}

// Asks or tells over the file screen; the answer comes back to its handler.
void tell(const char* title, const std::string& text, int32_t question = no_question) {
  // Recorded now because the answer arrives in a later call of handle_file_screen(), which hands
  // it to take_answer(). A question other than no_question also turns the message into a No/Yes
  // choice. The temporary strings passed below may die after the call, as file_message_screen()
  // copies them.
  file_state.question = question;
  file_message_screen(file_state.header.c_str(), translated(title).c_str(), text.c_str(),
                      question != no_question, file_state.request.header_text_colour,
                      file_state.request.header_colour, 0);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
  return end.size() <= text.size() &&
         equal_ignoring_case(text.substr(text.size() - end.size()), end);
}

// The directory, the name and the extension, the extension only when the name lacks it.
void make_full_path() {
  // With extension ".sav", directory "saves" and name "game" give "saves/game.sav", while "saves/"
  // and "GAME.SAV" give "saves/GAME.SAV". A blank directory leaves the name on its own, relative
  // to the current directory.
  std::string path = file_state.directory;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += file_state.name;
  if (!file_state.extension.empty() && !ends_with_ignoring_case(path, file_state.extension))
    path += file_state.extension;
  std::snprintf(file_state.path, sizeof file_state.path, "%s", path.c_str());
}

// Only reports the choice: the chosen file is not loaded, written or deleted here. The opener's
// directory buffer is updated on this path alone, so cancelling leaves it as it was.
int accept_file() {
  result.action = file_state.request.action;
  result.value = 1;
  std::snprintf(result.path, sizeof result.path, "%s", file_state.path);
  if (file_state.request.directory)
    std::snprintf(file_state.request.directory, path_capacity, "%s", file_state.directory);
  return code_release_modal;
}

int cancel() {
  result.action = file_state.request.action;
  result.value = 0;
  result.path[0] = '\0';
  return code_release_modal;
}

// Checks the name against the request's mode and either accepts at once or opens a message over
// the screen. Loading needs an existing file, and saving over one needs a Yes first.
int press_ok() {
  if (file_state.name[0] == '\0') {
    if (file_state.request.directories_only) {
      tell("Directory Is Blank", translated("The directory name entered is blank."));
    } else {
      tell("File Is Blank", translated("The file name entered is blank."));
    }
    return code_rebuild;
  }
  // The path stays in file_state while a question is open, and take_answer() accepts it without
  // building it again.
  make_full_path();
  const bool exists = file_exists(file_state.path) != 0;
  switch (file_state.request.mode) {
    case file_mode_load:
      if (!exists) {
        tell("File Doesn't Exist",
             translated("The file \"<%s - file>\" does not exist.", file_state.path));
        return code_rebuild;
      }
      break;
    case file_mode_save:
      if (exists) {
        tell("File Exists",
             translated("The file \"<%s - file>\" already exists. Replace this file ?",
                        file_state.path),
             ask_replace);
        return code_rebuild;
      }
      break;
    // The remaining mode deletes. Both branches open a message, so this mode is accepted only
    // through a Yes in take_answer().
    default:
      if (!exists) {
        tell("File Doesn't Exist",
             translated("The file \"<%s - file>\" does not exist.", file_state.path));
      } else {
        tell("Please Confirm", translated("Delete the file \"<%s - file>\" ?", file_state.path),
             ask_delete);
      }
      return code_rebuild;
  }
  return accept_file();
}

// Reached when an edit of the directory box ends with changed text. A blank directory is valid,
// since set_up_file_screen() searches "." for it.
int change_directory() {
  if (file_state.directory[0] == '\0' || directory_exists(file_state.directory)) {
    // A directory that exists becomes the new fallback. The scroll position belonged to the old
    // listing, so it starts again from the top.
    std::snprintf(file_state.previous_directory, path_capacity, "%s", file_state.directory);
    file_state.list_top = 0;
    return code_rebuild_again;
  }
  const std::string missing =
      translated("The directory \"<%s - directory>\" could not be found.", file_state.directory);
  // When saving, the typed directory must stay in file_state, because take_answer() creates it
  // from there after a Yes. In the other modes the previous one is put back at once.
  if (file_state.request.mode == file_mode_save) {
    tell("Directory Not Found",
         translated("The directory \"<%s - directory>\" could not be found. Create this "
                    "directory ?",
                    file_state.directory),
         ask_create);
  } else {
    tell("Directory Not Found", missing);
    std::snprintf(file_state.directory, path_capacity, "%s", file_state.previous_directory);
  }
  return code_rebuild;
}

// A save game keeps its information in the archive member "general.dat": a version number
// first, whose size says whether the save can be read.
bool save_game_information_readable(const char* path) {
  ZIP_ARCHIVE* archive = zopen(path, "general.dat", 0, 0, 0);
  if (!archive) return false;
  int32_t version = 0;
  uint8_t bytes[4] = {};
  const bool read = zread(bytes, sizeof bytes, 1, archive) == 1;
  // Closed before the result is tested, so that a short read releases the archive as well.
  zclose(&archive);
  if (!read) return false;
  // The number is stored lowest byte first: 23 E0 03 00 gives 0x3E023. The bytes are widened to
  // unsigned first, since shifting a high byte of 0x80 or more by 24 would not fit a signed int.
  version = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
  // The sign does not matter: 0x3E023 and -0x3E023 both pass, and 0x3E022 fails. The 64-bit type
  // is needed because the lowest int32_t has no positive counterpart in 32 bits.
  const int64_t magnitude = version < 0 ? -int64_t(version) : int64_t(version);
  return magnitude >= save_game_mark;
}

int show_info() {
  // Unlike press_ok(), a blank name is ignored here without a message.
  if (file_state.name[0] == '\0') return code_stay;
  make_full_path();
  if (!file_exists(file_state.path)) {
    tell("File Doesn't Exist",
         translated("The file \"<%s - file>\" does not exist.", file_state.path));
    return code_rebuild;
  }
  if (save_game_information_readable(file_state.path)) return code_stay;
  tell("Cannot Read File Info", translated("Could not find information about save game."));
  return code_rebuild;
}

// The answer of a question asked over the file screen.
int take_answer() {
  // Question and answer are read first and then cleared, so that neither is taken for a new reply
  // when the screen is next re-entered. The clearing must also come before any tell() below, which
  // sets the question itself.
  const int32_t question = file_state.question;
  const bool yes = result.value == answer_yes;
  file_state.question = no_question;
  result.value = 0;
  // Refusing, or failing to create the directory, goes back to the previous one. The rebuild then
  // lists whichever directory file_state holds.
  if (question == ask_create) {
    if (yes && !make_directory(file_state.directory)) {
      tell("Unable To Create",
           translated("The directory \"<%s - directory>\" could not be created.",
                      file_state.directory));
      std::snprintf(file_state.directory, path_capacity, "%s", file_state.previous_directory);
    } else if (!yes) {
      std::snprintf(file_state.directory, path_capacity, "%s", file_state.previous_directory);
    }
    return code_rebuild_again;
  }
  // For any reply but Yes the file screen stays open with the name still in place.
  if ((question == ask_delete || question == ask_replace) && yes) return accept_file();
  return code_stay;
}

void set_up_file_screen() {
  // Builds everything from file_state, because the guios and areas do not carry their contents
  // over a rebuild. Whatever the user typed or scrolled must therefore be stored there before the
  // handler asks for one.
  FileScreenState& s = file_state;
  add_header_and_title(s.header.c_str(), s.title.c_str(), s.request.header_text_colour,
                       s.request.header_colour);
  DISPLAY& d = display();
  const uint8_t directory_weights[] = {1, 4};
  const int16_t directory_row =
      d.add_area(110, 145, 780, 165, 2, directory_weights, 1, nullptr, 2, 0, no_object);
  d.add_guio(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 2, colour_light_grey,
             translated("Directory :").c_str(), 0, 0, 0, directory_row);
  // Stays no_object when the directory is fixed, so take_typed_texts() has no box to read and
  // leaves the directory alone.
  s.directory_box = no_object;
  if (s.request.fixed_directory) {
    d.add_guio(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x1, 2, colour_light_grey, s.directory, 0, 0, 0,
               directory_row);
  } else {
    // The action on this box is what brings a finished edit to change_directory().
    s.directory_box =
        d.add_guio(guio_edit_box | guio_accepts_path_characters, 0, 0, 0, 0, 1, 0, 0x30,
                   colour_grey, colour_grey, 0x1, 2, colour_light_grey, s.directory,
                   path_capacity - 1, action_directory, 0, directory_row);
  }

  const uint8_t file_weights[] = {1, 4};
  const int16_t file_row =
      d.add_area(190, 195, 700, 231, 2, file_weights, 1, nullptr, 2, 0, no_object);
  d.add_guio(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 3, colour_light_grey, translated("File :").c_str(),
             0, 0, 0, file_row);
  // This box has no action of its own. Return in it is caught by name_confirmed(), while an edit
  // ended by Tab or a press outside goes on to the common handler with the text already stored.
  s.name_box = d.add_guio(guio_edit_box | guio_start_editing, 0, 0, 0, 0, 1, 0, 0x30, colour_grey,
                          colour_grey, 0x1, 3, colour_light_grey, s.name, 255, 0, 0, file_row);

  s.list_area = d.add_area(190, 234, 700, 510, 1, nullptr, list_rows, nullptr, 1, 0, no_object);
  int row = 0;
  SearchRecord search;
  const std::string pattern = std::string(s.directory[0] ? s.directory : ".") + "/*" +
                              (s.request.directories_only ? "" : s.extension);
  const int32_t kind = s.request.directories_only ? search_folders : search_files;
  for (int found = find_first(pattern.c_str(), &search, kind); found == 0;
       found = find_next(&search)) {
    std::string shown = search.name;
    uint16_t colour = colour_light_grey;
    // The filter gets the full path, extension included. An entry with none of the three bits is
    // left out, and yellow wins when grey is set as well.
    if (s.request.filter && !s.request.directories_only) {
      const std::string full = std::string(s.directory[0] ? s.directory : ".") + "/" + search.name;
      const int32_t bits = s.request.filter(full.c_str());
      if (!(bits & (filter_show | filter_grey | filter_yellow))) continue;
      if (bits & filter_grey) colour = colour_grey;
      if (bits & filter_yellow) colour = colour_yellow;
    }
    // The extension is cut off for display only. Picking the entry copies this shorter text into
    // the name, and make_full_path() adds the extension again.
    if (!s.request.directories_only && !s.extension.empty() &&
        ends_with_ignoring_case(shown, s.extension))
      shown.resize(shown.size() - s.extension.size());
    d.add_guio(guio_clickable, 0, 0, 0, 0, 0, row++, 0x22, 0, colour_yellow, 0xC, 4, colour,
               shown.c_str(), 0, action_list_entry, 0, s.list_area);
  }
  find_close(&search);
  // Fills a short list up to the visible rows: two files are followed by four blank entries
  // without an action, six or more by none.
  for (; row < list_rows; ++row)
    d.add_guio(1, 0, 0, 0, 0, 0, row, 0, 0, 0, 0xC, 4, 0, "", 0, 0, 0, s.list_area);
  // Returns the list to the line it showed before the rebuild.
  if (AREA* list = d.area_at(s.list_area)) list->set_start_line(s.list_top);

  // Info takes the middle column when it is wanted. Ok goes into column columns - 1, so it is at
  // the right end either way: column 2 of three, or 1 of two.
  const uint8_t columns = s.request.info_button ? 3 : 2;
  const int16_t buttons =
      d.add_area(100, 555, 790, 590, columns, nullptr, 1, nullptr, 1, 0, no_object);
  // A request without cancelling still shows the button, but grey and not clickable. The Escape
  // and N keys are refused separately in handle_file_screen().
  const uint32_t cancel_flags = s.request.no_cancel ? 1u : uint32_t{guio_clickable};
  d.add_guio(cancel_flags, 0, 0, 0, 0, 0, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             s.request.no_cancel ? colour_grey : colour_light_grey, translated("Cancel").c_str(), 0,
             action_cancel, 0, buttons);
  if (s.request.info_button)
    d.add_guio(guio_clickable, 0, 0, 0, 0, 1, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
               colour_light_grey, translated("Info").c_str(), 0, action_info, 0, buttons);
  d.add_guio(guio_clickable, 0, 0, 0, 0, columns - 1, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             colour_light_grey, translated("Ok").c_str(), 0, action_ok, 0, buttons);
}

// Return, line feed and Y act as Ok; Escape and N as Cancel.
int key_action(bool* yes) {
  const int key = input_state.last_key;
  const char c = input_state.last_char;
  const bool for_yes = key == platform::vk::return_key || c == '\n' || c == 'Y' || c == 'y';
  const bool for_no = key == platform::vk::escape || c == 'N' || c == 'n';
  // An unrelated key is left in input_state, so the common handler called next can still see it.
  if (!for_yes && !for_no) return 0;
  // A key that is taken is cleared, so that it cannot also answer the next screen.
  input_state.last_key = 0;
  input_state.last_char = 0;
  *yes = for_yes;
  return 1;
}

// What the user typed into the two boxes so far.
void take_typed_texts() {
  // Copies the boxes into file_state, which the checks and the rebuild read instead of the boxes.
  // A box that does not exist leaves its text unchanged.
  DISPLAY& d = display();
  if (const GUIO* box = d.guio_at(file_state.name_box))
    std::snprintf(file_state.name, sizeof file_state.name, "%s", box->text);
  if (const GUIO* box = d.guio_at(file_state.directory_box))
    std::snprintf(file_state.directory, sizeof file_state.directory, "%s", box->text);
}

// Return in the name box: the name is what the user wants, as if Ok were pressed.
bool name_confirmed() {
  DISPLAY& d = display();
  if (d.confirmed_edit_box == no_object) return false;
  const bool confirmed = d.confirmed_edit_box == file_state.name_box;
  // Cleared for the directory box as well, so that an old Return is not mistaken later for one in
  // the name box.
  d.confirmed_edit_box = no_object;
  return confirmed;
}

int handle_file_screen(int16_t guio) {
  // The texts are stored before anything acts on them. Coming back from a message is the
  // exception: file_state may just have been given the previous directory, and the text in the box
  // must not overwrite it.
  if (!(guio == no_object && screen_manager().reentered())) take_typed_texts();
  // Tested before the guio, because Return in a box whose text was not changed sets
  // confirmed_edit_box without the box being reported as selected.
  if (name_confirmed()) return press_ok();
  if (guio == no_object) {
    // A pending question takes the re-entry before any key is looked at. After a plain notice
    // there is nothing to answer, and the step goes on as usual.
    if (screen_manager().reentered() && file_state.question != no_question) return take_answer();
    bool yes = false;
    if (key_action(&yes))
      return yes ? press_ok() : (file_state.request.no_cancel ? code_stay : cancel());
    return call_common_screen_handler(guio);
  }
  DISPLAY& d = display();
  // Must come before the switch: the rebuilds below use this position, and change_directory()
  // resets it to 0 for a new listing.
  if (const AREA* list = d.area_at(file_state.list_area)) file_state.list_top = list->top_line();
  const GUIO* chosen = d.guio_at(guio);
  switch (chosen ? chosen->action : 0) {
    case action_directory: return change_directory();
    case action_list_entry:
      // Picking an entry only fills in the name; the user still has to confirm it. The rebuild
      // shows it in the name box.
      std::snprintf(file_state.name, sizeof file_state.name, "%s", chosen->text);
      return code_rebuild_again;
    case action_cancel: return cancel();
    case action_ok: return press_ok();
    case action_info: return show_info();
    default: return call_common_screen_handler(guio);
  }
}

void set_up_message_screen() {
  const MessageScreenState& s = message_state;
  add_header_and_title(s.header.c_str(), s.title.c_str(), s.header_text_colour, s.header_colour);
  add_text_area(110, 145, 780, 535, 2, 0, 16, 4, colour_light_grey, s.text.c_str());
  DISPLAY& d = display();
  // The answer codes serve directly as guio actions, so handle_message_screen() can pass the
  // action of a pressed button on as the answer.
  if (!s.confirm) {
    d.add_guio(guio_clickable, 100, 555, 790, 590, 0, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
               colour_light_grey, translated("Ok").c_str(), 0, answer_ok, 0, no_object);
    return;
  }
  const int16_t buttons = d.add_area(100, 555, 790, 590, 2, nullptr, 1, nullptr, 1, 0, no_object);
  d.add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             colour_light_grey, translated("No").c_str(), 0, answer_no, 0, buttons);
  d.add_guio(guio_clickable, 0, 0, 0, 0, 1, 0, 0x30, colour_grey, colour_grey, 0xC, 3,
             colour_light_grey, translated("Yes").c_str(), 0, answer_yes, 0, buttons);
}

// Returns the caller's action with the answer, so that an opener can tell which of its messages
// was answered.
int answer_message(int32_t answer) {
  result.action = message_state.action;
  result.value = answer;
  return code_release_modal;
}

int handle_message_screen(int16_t guio) {
  if (guio == no_object) {
    bool yes = false;
    // Return or Y means Yes to a question and Ok to a notice. Escape or N gives answer_no even for
    // a notice, which has no such button.
    if (key_action(&yes))
      return answer_message(yes ? (message_state.confirm ? answer_yes : answer_ok) : answer_no);
    return call_common_screen_handler(guio);
  }
  const GUIO* chosen = display().guio_at(guio);
  const int action = chosen ? chosen->action : 0;
  if (action == answer_no || action == answer_yes || action == answer_ok)
    return answer_message(action);
  return call_common_screen_handler(guio);
}

}  // namespace

// The object is shared by both screens, so its values must be read before another modal screen
// closes and overwrites them.
ModalResult& modal_result() {
  return result;
}

void set_common_screen_handler(CommonScreenHandler handler) {
  common_handler = handler;
}

// Passes on what a modal screen did not handle itself. With no handler set, the screen just stays
// as it is.
int call_common_screen_handler(int16_t guio) {
  return common_handler ? common_handler(guio) : code_stay;
}

// The extension, filter and default name are optional; the header, title and directory are not,
// and without them no screen opens.
void select_file_screen(const FileScreenRequest& request) {
  if (!request.header || !request.title || !request.directory) {
    report_user_error(source_unit, __LINE__, "select_file_screen() : invalid parameters");
    return;
  }
  // The state is replaced only after the manager has accepted the screen, so a refusal leaves the
  // earlier request untouched. This relies on the set-up function running after this call, not
  // inside new_screen().
  if (!screen_manager().new_screen(set_up_file_screen, handle_file_screen, 1, nullptr, nullptr))
    return;
  // Starts from a blank state, so that no name, scroll position or open question is left from the
  // last use.
  file_state = FileScreenState{};
  file_state.request = request;
  file_state.header = request.header;
  file_state.title = request.title;
  file_state.extension = request.extension ? request.extension : "";
  std::snprintf(file_state.directory, path_capacity, "%s", request.directory);
  std::snprintf(file_state.previous_directory, path_capacity, "%s", request.directory);
  // The default name is used for saving only; in the other modes the name box starts blank.
  if (request.mode == file_mode_save && request.default_name)
    std::snprintf(file_state.name, sizeof file_state.name, "%s", request.default_name);
}

void file_message_screen(const char* header, const char* title, const char* text, bool confirm,
                         uint16_t header_text_colour, uint16_t header_colour, int32_t action) {
  if (!header || !title || !text) {
    report_user_error(source_unit, __LINE__, "file_message_screen() : invalid parameters");
    return;
  }
  if (!screen_manager().new_screen(set_up_message_screen, handle_message_screen, 1, nullptr,
                                   nullptr))
    return;
  // Copies the texts, so the caller's strings need only last for this call. As with the file
  // screen, this waits until the manager has accepted the screen.
  message_state = {header, title, text, confirm, header_text_colour, header_colour, action};
}
