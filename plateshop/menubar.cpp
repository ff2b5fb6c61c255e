// The menubar down the left edge: the menubar picture being edited, today's date, the back and
// forward buttons, and the Load, Save, Test and Exit entries. While the exit dialog is open the
// entries are engraved labels that nothing can select.

#include <ctime>

#include "framework/graphics/colours.h"
#include "framework/graphics/pixel_format.h"
#include "framework/language/date.h"
#include "framework/language/language.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/file_utils.h"
#include "plateshop/editor_screens.h"
#include "plateshop/start_folders.h"

namespace {

constexpr uint32_t label_flags = 1;
constexpr uint32_t menu_title_flags = guio_clickable | guio_no_submenu_arrow;
// The value of centred (0xC) with bit 0x20 added, for the engraved look of inert entries.
constexpr uint32_t engraved_centred = 0x2C;
constexpr uint32_t centred = 0xC;
constexpr uint32_t left_aligned = 1;
constexpr uint32_t menubar_button_style = 0x1021;

// One item of a menu or one button; text is the untranslated wording, put through translate_text
// when the entry is built.
struct MenuEntry {
  const char* text;
  int command;
  const char* needs_buffer;  // the entry is there only when this buffer file is
};

// The history and help entries depend on their buffer files, while the menubar and background ones
// are unconditional.
constexpr MenuEntry load_entries[] = {
    {"Menubar Bitmap", command_load_menubar_bitmap, nullptr},
    {"Background Bitmap", command_load_background_bitmap, nullptr},
    {"History Bitmap", command_load_history_bitmap, "~HIS.HSR"},
    {"Help Bitmap", command_load_help_bitmap, "~HELP.RGN"},
    {"Menubar Image", command_load_menubar_image, nullptr},
    {"Background Image", command_load_background_image, nullptr},
    {"History Image", command_load_history_image, "~HIS.HSR"},
    {"Help Image", command_load_help_image, "~HELP.RGN"},
};

constexpr MenuEntry save_entries[] = {
    {"Menubar", command_save_menubar, nullptr},
    {"Background", command_save_background, nullptr},
    {"History", command_save_history, "~HIS.HSR"},
    {"Help", command_save_help, "~HELP.RGN"},
};

// Looks at the disk during each build, so an entry whose buffer appears later shows up at the next
// build_menubar. The name is relative and is sought in the current folder.
bool present(const MenuEntry& entry) {
  return !entry.needs_buffer || file_exists(entry.needs_buffer);
}

// The screen manager must have a current player display by now, as the pointer is followed at
// once.
DISPLAY& display() {
  return *screen_manager().current_player_display();
}

// Builds the entries on successive rows of area B; inert ones while a modal screen is shown.
class MenubarBuilder {
 public:
  MenubarBuilder(int16_t area, bool inert, uint16_t colour)
      : area_(area), inert_(inert), colour_(colour) {}

  // Adds the title as an entry, then a drop-down area owned by it, with an item for each entry
  // that is present.
  void add_menu(const char* title, uint32_t menu_flags, const MenuEntry* entries, size_t count) {
    const int16_t owner = add_entry(title, menu_title_flags, 0x10A1, colour_light_grey, 0);
    // An inert title gets no drop-down, so its commands cannot be reached.
    if (inert_) return;
    const int16_t menu =
        display().add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, menu_flags, colour_green, owner);
    for (size_t i = 0; i < count; ++i) {
      if (!present(entries[i])) continue;
      display().add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0x90, colour_green, colour_yellow,
                         left_aligned, 1, colour_black, translate_text(entries[i].text).c_str(), 0,
                         entries[i].command, 0, menu);
    }
  }

  void add_button(const MenuEntry& entry, uint16_t text_colour) {
    if (present(entry))
      add_entry(entry.text, guio_clickable, menubar_button_style, text_colour, entry.command);
  }

 private:
  // Makes the inert form of an entry: label flags, engraved text and command 0 replace the live
  // values, so the builder's other methods pass the live ones regardless. row_ moves on only here,
  // so a skipped button leaves no gap: Load, Save and Test History take rows 0, 1 and 2, and
  // without ~HIS.HSR Test Help takes row 2 instead of 3.
  int16_t add_entry(const char* text, uint32_t flags, uint32_t style, uint16_t text_colour,
                    int command) {
    const std::string shown = translate_text(text);
    return display().add_guio(inert_ ? label_flags : flags, 0, 0, 0, 0, 0, row_++, style, colour_,
                              inert_ ? 0 : colour_, inert_ ? engraved_centred : centred, 1,
                              text_colour, shown.c_str(), 0, inert_ ? 0 : command, 0, area_);
  }

  int16_t area_;
  bool inert_;
  uint16_t colour_;
  int row_ = 0;
};

// Today's date in the language's two-line form.
std::string todays_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 101 becomes 2001; tm_mon is passed as it is, 0 for January.
  const MG_DATE today(local.tm_mday, local.tm_mon, int16_t(local.tm_year + 1900));
  char text[64] = "";
  today.get_two_line_string(text, sizeof text, no_time_of_day);
  return text;
}

}  // namespace

// Whether the entries are live is settled once, while they are being added, so a change of the
// modal state shows only after the menubar is built again.
void build_menubar() {
  // Does its work only on the first build; later builds keep the folders chosen since.
  start_folders();
  DISPLAY& d = display();
  const bool inert = screen_manager().is_modal() == 1;
  const uint16_t colour = make_colour(64, 0, 128);

  const int16_t picture_area = d.add_area(0, 0, 125, 799, 1, nullptr, 1, nullptr, 1, 0, no_object);
  d.add_guio(guio_picture, 0, 0, 0, 0, 0, 0, 1, 0, 0, centred, 1, 0, "~MB.MBR", 0, 0, 0,
             picture_area);

  d.add_guio(label_flags, 5, 10, 85, 52, 0, 0, 0x1061, colour, 0, 0x10, 1, colour_light_grey,
             todays_date().c_str(), 0, 0, 0, no_object);

  const int16_t history_area = d.add_area(5, 62, 85, 102, 2, nullptr, 1, nullptr, 1, 0, no_object);
  const uint32_t arrow_flags = inert ? label_flags : uint32_t{guio_clickable};
  // The arrows sit side by side in an area of their own and bypass the builder, so they repeat its
  // inert substitutions.
  d.add_guio(arrow_flags, 0, 0, 0, 0, 0, 0, menubar_button_style, colour, inert ? 0 : colour,
             inert ? engraved_centred : centred, 0, colour_yellow, "(", 0, inert ? 0 : command_back,
             0, history_area);
  d.add_guio(arrow_flags, 0, 0, 0, 0, 1, 0, menubar_button_style, colour, inert ? 0 : colour,
             inert ? engraved_centred : centred, 0, colour_yellow, ")", 0,
             inert ? 0 : command_forward, 0, history_area);

  const int16_t entry_area = d.add_area(5, 104, 85, 590, 1, nullptr, 12, nullptr, 1, 0, no_object);
  MenubarBuilder builder(entry_area, inert, colour);
  builder.add_menu("Load", 0x30, load_entries, std::size(load_entries));
  builder.add_menu("Save", 0xB0, save_entries, std::size(save_entries));
  builder.add_button({"Test\nHistory", command_test_history, "~HIS.HSR"}, colour_cyan);
  builder.add_button({"Test\nHelp", command_test_help, "~HELP.RGN"}, colour_cyan);
  builder.add_button({"Test\nPictures", command_test_pictures, nullptr}, colour_cyan);
  builder.add_button({"Exit", command_exit, nullptr}, colour_yellow);
}
