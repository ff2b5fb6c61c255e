#include "framework/screens/viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/colours.h"
#include "framework/graphics/message_box.h"
#include "framework/graphics/pixel_format.h"
#include "framework/language/language.h"
#include "framework/screens/screen_manager.h"
#include "framework/screens/viewer_lines.h"
#include "framework/support/data_paths.h"
#include "framework/support/guide_text.h"

namespace {

enum ViewerAction : int { action_cancel = 1, action_section = 2 };

constexpr int16_t text_font = 2;
constexpr int text_rows = 15;
// The line whose paragraph decides the picture: the eighth one shown.
constexpr int picture_line = 7;
constexpr int file_name_capacity = 260;

// What tells the two viewers apart.
struct ViewerSettings {
  char file[file_name_capacity];
  const char* file_list[1];
  int x1, y1, x2, y2;
  int picture_column;
  const char* folder_setting;
  int picture_width, picture_height;
};

ViewerSettings help_viewer{"test.hlp", {help_viewer.file}, 115, 75, 775, 492,
                           420,        "mg3_help",         400, 300};
ViewerSettings history_viewer{"test.his", {history_viewer.file}, 145, 75, 745, 527,
                              277,        "mg3_history",         257, 335};

// The guide that the open viewer shows; only one viewer is open at a time.
GuideText shown_guide;

SCREEN_MANAGER& manager() {
  return screen_manager();
}

DISPLAY& display() {
  return *manager().current_player_display();
}

int number_in(int slot) {
  return static_cast<int>(reinterpret_cast<intptr_t>(manager().get_screen_data(slot)));
}

void put_number(int slot, int value) {
  manager().put_screen_data(slot, reinterpret_cast<const void*>(intptr_t{value}), 0);
}

const char* text_in(int slot) {
  const char* text = static_cast<const char*>(manager().get_screen_data(slot));
  return text ? text : "";
}

bool has_title() {
  return text_in(viewer_title)[0] != '\0';
}

void show_error(const char* text) {
  message_box(translate_text("Error").c_str(), translate_text(text).c_str(), 0);
}

int open_viewer(const ViewerSettings& settings, int file_number, const char* default_picture) {
  if (!manager().new_screen(viewer_setup, viewer_handler, 1, viewer_exit, nullptr)) return 0;
  put_number(viewer_file_number, file_number);
  for (int slot = viewer_title; slot <= viewer_default_picture; ++slot) put_number(slot, 0);
  for (int slot = viewer_shown_picture; slot <= viewer_first_line_guio; ++slot)
    put_number(slot, -1);
  // The opener's name may be a temporary of its own: the slot keeps a copy.
  if (default_picture && default_picture[0] != '\0')
    manager().put_screen_data(viewer_default_picture, default_picture, 1);
  manager().put_screen_data(viewer_file_list, settings.file_list, 0);
  put_number(viewer_file_count, 1);
  put_number(viewer_x1, settings.x1);
  put_number(viewer_y1, settings.y1);
  put_number(viewer_x2, settings.x2);
  put_number(viewer_y2, settings.y2);
  put_number(viewer_picture_column, settings.picture_column);
  manager().put_screen_data(viewer_folder_setting, settings.folder_setting, 0);
  put_number(viewer_picture_width, settings.picture_width);
  put_number(viewer_picture_height, settings.picture_height);
  return 1;
}

void set_file(ViewerSettings& settings, const char* name) {
  if (name) std::snprintf(settings.file, sizeof settings.file, "%s", name);
}

// A picture name written in a guide must stay inside the viewer's folder, since anybody may have
// written the guide.
bool stays_in_folder(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string::npos;
}

// The file of picture `picture` (-1: the default picture). The opener's default may be an
// absolute path of its own, which is taken as it is.
std::string picture_path(int picture) {
  const char* folder = text_in(viewer_folder_setting);
  const auto& pictures = shown_guide.pictures;
  if (picture >= 0 && picture < int(pictures.size()) && stays_in_folder(pictures[size_t(picture)]))
    return make_path(folder, pictures[size_t(picture)].c_str());
  const char* name = text_in(viewer_default_picture);
  if (std::filesystem::path(name).is_absolute()) return name;
  return make_path(folder, name);
}

// Reads the text file into the slots; false after a failure, which has been shown.
bool read_text_file() {
  if (text_in(viewer_default_picture)[0] == '\0')
    manager().put_screen_data(viewer_default_picture, viewer_fallback_picture, 0);
  const auto* files = static_cast<const char* const*>(manager().get_screen_data(viewer_file_list));
  const int file = number_in(viewer_file_number);
  GuideReading reading =
      read_guide_file(make_path(text_in(viewer_folder_setting), files[size_t(file)]));
  if (reading.failure != GuideFailure::none) {
    show_error(guide_failure_text(reading.failure));
    return false;
  }
  shown_guide = std::move(reading.guide);
  manager().put_screen_data(viewer_sections, &shown_guide.sections, 0);
  put_number(viewer_section_count, int(shown_guide.sections.size()));
  manager().put_screen_data(viewer_pictures, &shown_guide.pictures, 0);
  put_number(viewer_picture_count, int(shown_guide.pictures.size()));
  if (!shown_guide.title.empty())
    manager().put_screen_data(viewer_title, shown_guide.title.c_str(), 1);
  return true;
}

// The place of a viewer on the screen, from its slots.
struct ViewerLayout {
  int x1, y1, x2, y2;
  int column;
  int picture_width, picture_height;
  int top() const { return y1 + 65; }  // of the picture and the section name
  int text_left() const { return x1 + column; }
  int wrap_width() const { return x2 - column - x1 - 52; }
};

ViewerLayout layout_from_slots() {
  return {number_in(viewer_x1),
          number_in(viewer_y1),
          number_in(viewer_x2),
          number_in(viewer_y2),
          number_in(viewer_picture_column),
          number_in(viewer_picture_width),
          number_in(viewer_picture_height)};
}

// The section shown now, or none when the guide has no sections.
const GuideSection* current_section() {
  const auto& sections = shown_guide.sections;
  const int current = number_in(viewer_current_section);
  if (current < 0 || current >= int(sections.size())) return nullptr;
  return &sections[size_t(current)];
}

void add_picture(const ViewerLayout& v, uint16_t panel) {
  const GuideSection* section = current_section();
  const int first_picture =
      section && !section->paragraphs.empty() ? section->paragraphs.front().picture : -1;
  put_number(viewer_shown_picture, first_picture);
  const int y = v.top();
  display().add_guio(1, v.x1 + 10, y, v.x1 + v.picture_width + 12, y + v.picture_height + 2, 0, 0,
                     0x61, panel, 0, 1, text_font, colour_yellow, "", 0, 0, 0, no_object);
  const int16_t picture = display().add_guio(
      guio_picture, v.x1 + 12, y + 2, v.x1 + v.picture_width + 12, y + v.picture_height + 2, 0, 0,
      1, colour_black, colour_black, 0xC, text_font, colour_light_grey,
      picture_path(first_picture).c_str(), 1, 0, 0, no_object);
  put_number(viewer_picture_guio, picture);
}

void add_section_menu(const ViewerLayout& v) {
  const uint16_t item_colour = make_colour(0, 128, 255);
  const int x = v.text_left(), y = v.top();
  DISPLAY& d = display();
  const int16_t title =
      d.add_guio(guio_clickable, x + 5, y + 5, x + 20, y + 25, 0, 0, 0x20, colour_black,
                 colour_black, 0xC, text_font, colour_yellow, "", 0, 0, 0, no_object);
  const int16_t menu =
      d.add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, area_menu_right | 0x30, item_colour, title);
  const auto& sections = shown_guide.sections;
  for (size_t i = 0; i < sections.size(); ++i)
    d.add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0x90, item_colour, colour_yellow, 1, 1,
               colour_black, sections[i].name.c_str(), 0, action_section, int(i), menu);
}

// One guio per line of every paragraph, and an empty line after each; every line carries its
// paragraph's picture.
void add_text_lines(const ViewerLayout& v, int16_t text_area) {
  const GuideSection* section = current_section();
  if (!section) return;
  int row = 0;
  auto add_line = [&](const char* line, int picture) {
    const int16_t guio =
        display().add_guio(1, 0, 0, 0, 0, 0, row++, 1, colour_black, 0, 1, text_font,
                           colour_light_grey, line, 0, 0, picture, text_area);
    if (number_in(viewer_first_line_guio) == no_object) put_number(viewer_first_line_guio, guio);
  };
  for (const GuideParagraph& paragraph : section->paragraphs) {
    for (const std::string& line : break_guide_paragraph(paragraph.text, text_font, v.wrap_width()))
      add_line(line.c_str(), paragraph.picture);
    add_line("", paragraph.picture);
  }
}

void build_viewer(const ViewerLayout& v) {
  const uint16_t panel = make_colour(0, 48, 112);
  DISPLAY& d = display();
  d.add_area(0, 0, picture_width - 1, picture_height - 1, 1, nullptr, 1, nullptr, 2, colour_black,
             no_object);
  d.add_area(v.x1, v.y1, v.x2, v.y2, 1, nullptr, 1, nullptr, 0x30, panel, no_object);
  d.add_guio(1, v.x1 + 10, v.y1 + 10, v.x2 - 10, v.y1 + 55, 0, 0, 0x30, colour_black, 0, 0xC, 4,
             colour_light_grey, text_in(viewer_title), 0, 0, 0, no_object);
  add_picture(v, panel);
  const GuideSection* section = current_section();
  const int x = v.text_left(), y = v.top();
  d.add_guio(1, x, y, v.x2 - 10, y + 34, 0, 0, 0x32, panel, 0, 0xC, 3, colour_yellow,
             section ? section->name.c_str() : "", 0, 0, 0, no_object);
  if (shown_guide.sections.size() > 1) add_section_menu(v);
  d.add_area(x, y + 44, v.x2 - 10, v.y2 - 50, 1, nullptr, text_rows, nullptr, 8, panel, no_object);
  d.add_area(x, y + 44, v.x2 - 10, v.y2 - 50, 1, nullptr, text_rows, nullptr, 0x62, panel,
             no_object);
  const int16_t text_area = d.add_area(x + 10, y + 54, v.x2 - 10, v.y2 - 60, 1, nullptr, text_rows,
                                       nullptr, 1, colour_grey, no_object);
  put_number(viewer_text_area, text_area);
  add_text_lines(v, text_area);
  d.add_guio(guio_clickable, v.x1 + 10, v.y2 - 40, v.x2 - 10, v.y2 - 10, 0, 0, 0x30, colour_grey,
             colour_grey, 0xC, 4, colour_light_grey, translate_text("Cancel").c_str(), 0,
             action_cancel, 0, no_object);
}

// The picture of the paragraph that the eighth shown line belongs to. A text shorter than that
// takes its last line, so that the picture never comes from a guio that is not a line; a text
// without lines shows the default picture.
int picture_of_read_paragraph() {
  const int16_t text_area = int16_t(number_in(viewer_text_area));
  const int first_line = number_in(viewer_first_line_guio);
  const AREA* area = display().area_at(text_area);
  if (first_line == no_object || !area || area->guio_count == 0) return -1;
  const int line = std::min(manager().top_line(text_area) + picture_line, area->guio_count - 1);
  const GUIO* guio = display().guio_at(int16_t(first_line + line));
  return guio ? guio->user_data : -1;
}

// Shows another picture file in the picture guio. The change routine hands even the local
// display its text as a peer's message, and a peer may not name a picture outside the pictures
// folder; but the viewer's folder may be the installed data and the opener's picture a path of
// its own, so the local display takes the name directly. A remote player's display rewrites it
// into its own folders.
void show_picture_file(const std::string& path) {
  SCREEN_MANAGER& m = manager();
  const int16_t picture = int16_t(number_in(viewer_picture_guio));
  if (m.live_view(m.current_player()).player_id == 0) {
    if (GUIO* guio = display().guio_at(picture)) guio->set_guio_text(path.c_str(), 0);
  } else {
    m.change_guio_text(picture, path.c_str());
  }
  m.redisplay();
}

void follow_the_text() {
  const int picture = picture_of_read_paragraph();
  if (picture == number_in(viewer_shown_picture)) return;
  put_number(viewer_shown_picture, picture);
  show_picture_file(picture_path(picture));
}

}  // namespace

int open_help_viewer(int file_number, const char* default_picture) {
  return open_viewer(help_viewer, file_number, default_picture);
}

int open_history_viewer(int file_number, const char* default_picture) {
  return open_viewer(history_viewer, file_number, default_picture);
}

void set_help_viewer_file(const char* name) {
  set_file(help_viewer, name);
}

void set_history_viewer_file(const char* name) {
  set_file(history_viewer, name);
}

void viewer_setup() {
  // The viewer darkens the screen it opens over instead of a picture of its own.
  manager().set_background_name("");
  const int file = number_in(viewer_file_number);
  if (file < 0 || file >= number_in(viewer_file_count)) {
    show_error("Unknown history id");
    return;
  }
  if (!has_title() && !read_text_file()) return;
  if (!has_title()) return;  // a text without a title shows nothing
  build_viewer(layout_from_slots());
}

int viewer_handler(int16_t guio) {
  if (!has_title()) return code_release_modal;
  follow_the_text();
  if (guio == no_object) return code_stay;
  const GUIO* chosen = display().guio_at(guio);
  switch (chosen ? chosen->action : 0) {
    case action_cancel: return code_release_modal;
    case action_section:
      put_number(viewer_current_section, chosen->user_data);
      return code_rebuild_again;
    default: return code_stay;
  }
}

void viewer_exit() {
  manager().put_screen_data(viewer_title, nullptr, 0);
  manager().put_screen_data(viewer_pictures, nullptr, 0);
  manager().put_screen_data(viewer_default_picture, nullptr, 0);
  manager().put_screen_data(viewer_sections, nullptr, 0);
  put_number(viewer_section_count, 0);
  put_number(viewer_picture_count, 0);
  shown_guide = GuideText{};
}
