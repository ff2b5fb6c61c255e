#pragma once
// The help and history viewers: a modal screen that shows a guide text (see guide_text.h) with a
// title, a picture on the left that follows the paragraph being read, the text of one section
// on the right in a scrolling area, a menu of the sections when there are several, and "Cancel".
// The two viewers are one screen with different settings: their text file, place on the screen,
// folder and picture size.

#include <cstdint>

// The data slots of a viewer screen.
enum ViewerSlot : int {
  viewer_file_number = 0,  // index into the file list
  viewer_title = 1,        // owned copy; empty until the file has been read
  viewer_sections = 2,     // const std::vector<GuideSection>*
  viewer_section_count = 3,
  viewer_pictures = 4,  // const std::vector<std::string>*
  viewer_picture_count = 5,
  viewer_current_section = 6,
  viewer_default_picture = 7,  // shown for paragraphs without a picture of their own
  viewer_shown_picture = 8,    // picture number shown, -1 for the default
  viewer_text_area = 9,
  viewer_picture_guio = 10,
  viewer_first_line_guio = 11,
  viewer_file_list = 12,  // const char* const*
  viewer_file_count = 13,
  viewer_x1 = 14,
  viewer_y1 = 15,
  viewer_x2 = 16,
  viewer_y2 = 17,
  viewer_picture_column = 18,  // width of the picture column
  viewer_folder_setting = 19,  // the folder setting that holds the text and its pictures
  viewer_picture_width = 20,
  viewer_picture_height = 21,
};

// The default picture when the opener names none.
inline constexpr const char* viewer_fallback_picture = "wcup.hsr";

// Push a viewer over the current screen for the text file `file_number` of its file list (the
// list has one entry, so 0). `default_picture` is shown beside the paragraphs that come before
// any picture tag of their section: a name in the viewer's folder, or an absolute path taken as
// it is; none shows "wcup.hsr". The caller's handler then returns code_rebuild so that the
// viewer is built. 1 when the viewer was pushed, else 0.
int open_help_viewer(int file_number, const char* default_picture = nullptr);
int open_history_viewer(int file_number, const char* default_picture = nullptr);

// Replace the one entry of each viewer's file list ("test.hlp" and "test.his" at start): a file
// name in the viewer's folder, cut to 259 characters. Null is ignored.
void set_help_viewer_file(const char* name);
void set_history_viewer_file(const char* name);

// The viewer's screen functions. The set-up reads the text file on the first build.
void viewer_setup();
int viewer_handler(int16_t guio);
void viewer_exit();
