/*
 * Builds the demo's pages by placing guios and areas on a DISPLAY, with fixed pixel layouts. Each
 * page builder paints the backdrop first, because it covers the whole picture, then makes a
 * Builder with a fresh palette and passes it through the add_ helpers, which each fill one region.
 * The indices that the display hands back tie the parts together: a guio's index becomes the owner
 * of a menu, an area's index the parent of its cells. Those that the page handlers need later,
 * such as the status line or the clock, go back to the caller in a DemoScreen. The last two
 * functions turn stored values and texts into what the handlers print.
 */
#include "tools/drawshow/screens_demo_screen.h"

#include <cstdio>
#include <cstring>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/text.h"
#include "framework/screens/comp_text.h"
#include "framework/screens/comp_text_area.h"
#include "framework/screens/display.h"

namespace {

// Fonts: the body face, and the condensed bold face of titles.
constexpr int16_t body_font = 3;
constexpr int16_t title_font = 6;

constexpr uint32_t raised = box_fill | box_border;
// The same box as `raised` with box_pressed added.
constexpr uint32_t sunken = box_fill | box_border | box_pressed;
constexpr int centred = 0;

// Menus open within the top-left 800 x 600 of the screen, so everything with a menu lives there;
// the right-hand column holds what needs no menu.
constexpr int left_edge = 24;
constexpr int menu_space_right = 780;
constexpr int right_column = 820;
// Leaves 24 pixels free in a window 1280 wide, the same margin as left_edge.
constexpr int right_edge = 1256;

struct Palette {
  uint16_t panel;
  uint16_t button;
  uint16_t button_lit;
  uint16_t item;
  uint16_t item_lit;
  uint16_t field;
  uint16_t pitch;
  uint16_t card;
  uint16_t target;
  uint16_t heading;
};

Palette make_palette() {
  // The values stand in the order of the Palette's fields. All fields have the same type, so a
  // swapped pair would still compile and only show as wrong colours.
  return {make_colour(44, 52, 76),    make_colour(176, 180, 188), make_colour(214, 218, 226),
          make_colour(228, 228, 220), make_colour(150, 190, 235), make_colour(250, 250, 240),
          make_colour(34, 120, 60),   make_colour(240, 200, 80),  make_colour(120, 150, 200),
          make_colour(255, 214, 96)};
}

// A vertical fade from a dark green to a deep blue, under everything the screen draws.
void draw_backdrop() {
  for (int y = 0; y < picture_height; ++y) {
    // k runs from 0 on the top row to 255 on the bottom one. The colour goes from (16, 46, 36) to
    // (26, 25, 78), since 255 / 24 is 10, 255 / 12 is 21 and 255 / 6 is 42. Multiplying before
    // dividing matters: y / (picture_height - 1) alone would be 0 on every row but the last.
    const int k = y * 255 / (picture_height - 1);
    draw_line(0, y, picture_width - 1, y, line_solid,
              make_colour(16 + k / 24, 46 - k / 12, 36 + k / 6));
  }
}

// Shortens the long argument lists of add_guio and add_area. An object is placed in one of two
// ways: with area -1 its corners are pixels on the screen, and with an area its corners stay 0 and
// the column and row choose the cell. The methods that add something return its index on the
// display.
class Builder {
 public:
  Builder(DISPLAY& display, const Palette& palette) : display_(display), colours_(palette) {}

  // Text without a box, straight on what lies under it.
  int16_t label(int x1, int y1, int x2, int y2, const char* text, int16_t font, uint16_t colour,
                int format = text_left, uint32_t flags = 0) {
    return display_.add_guio(flags, x1, y1, x2, y2, 0, 0, 0, 0, 0, uint32_t(format), font, colour,
                             text, 0, 0, 0, -1);
  }

  // A panel behind a group, with its heading above it.
  int16_t panel(int x1, int y1, int x2, int y2, const char* heading, uint8_t columns,
                const uint8_t* column_weights, uint8_t rows, const uint8_t* row_weights,
                uint32_t flags = raised, int colour = -1) {
    // The heading takes the 24 pixels above y1, so the caller must keep them free: a panel at 130
    // has its heading from 106 to 126. The returned index is that of the area, not of the heading.
    // A negative colour picks the palette's panel colour; the parameter is an int so that every
    // 16-bit colour, 0 included, can still be passed.
    label(x1, y1 - 24, x2, y1 - 4, heading, body_font, colours_.heading);
    return display_.add_area(x1, y1, x2, y2, columns, column_weights, rows, row_weights, flags,
                             colour < 0 ? colours_.panel : uint16_t(colour), -1);
  }

  // A raised button that looks pressed while it is held.
  int16_t button(int16_t area, int column, int row, const char* text, int action,
                 uint32_t flags = guio_clickable) {
    return display_.add_guio(flags, 0, 0, 0, 0, column, row,
                             raised | guio_style_pressed_when_highlighted, colours_.button,
                             colours_.button_lit, centred, body_font, colour_black, text, 0, action,
                             0, area);
  }

  // A menu owned by `title`, and its items.
  int16_t menu(int16_t title, uint32_t flags = 0) {
    // The title's index goes where other areas pass -1 and makes that guio the owner. The demo's
    // activity report looks the owner up to print which menu was opened.
    return display_.add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr, flags | raised | area_small_margin,
                             colours_.item, title);
  }
  int16_t item(int16_t menu_area, const char* text, int action = demo_report) {
    // Every item passes column 0 and row 0, so here only the order of the calls tells the items
    // apart. The returned index can itself be the title of a further menu, which is how submenus
    // are made.
    return display_.add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, box_fill, colours_.item,
                             colours_.item_lit, text_left, body_font, colour_black, text, 0, action,
                             0, menu_area);
  }

  DISPLAY& display() { return display_; }
  const Palette& colours() const { return colours_; }

 private:
  // Held by reference, so the display must outlive the builder.
  DISPLAY& display_;
  // A copy, because the page builders pass the temporary that make_palette returns, which is gone
  // once the constructor call ends.
  Palette colours_;
};

void add_header(Builder& b, DemoScreen& screen) {
  // "Rename header" compares the header with exactly this text to decide which of its two titles
  // comes next, so a change here needs the same change there. On a page whose header starts with
  // another text, the first press sets this one.
  screen.header = b.label(left_edge, 8, menu_space_right, 50, "Screen framework", title_font,
                          b.colours().heading);
  b.label(right_column, 8, right_edge, 30, "drawshow screens: every kind of object a screen holds",
          body_font, colour_light_grey, text_right);
  // The byte \x01 separates the two texts that take turns. A hex escape takes in every hex digit
  // that follows, so it ends here only because T is not one; a second text starting with A to F
  // would need the literal split.
  b.label(right_column, 30, right_edge, 52,
          "Escape or closing the window ends the demo\x01This line alternates once a second",
          body_font, colour_light_grey, text_right, guio_alternating_text);
}

// A menu bar of drop-down menus; the File menu's Export item opens a submenu beside it.
void add_menu_bar(Builder& b) {
  // Three columns in the ratio 1:1:4. File and View take the first two, and the wide third stays
  // empty.
  const uint8_t weights[] = {1, 1, 4};
  const int16_t bar = b.display().add_area(left_edge, 62, menu_space_right, 90, 3, weights, 1,
                                           nullptr, raised, b.colours().button, -1);
  const int16_t file = b.button(bar, 0, 0, "File", 0);
  const int16_t file_menu = b.menu(file, area_drop_down);
  for (const char* text : {"Open", "Save"}) b.item(file_menu, text);
  // Both an item of the File menu and the title of the menu made below, so its index is kept. Its
  // action is 0, as for the other guios that own a menu.
  const int16_t export_item = b.item(file_menu, "Export", 0);
  b.item(file_menu, "About", demo_hello);
  const int16_t export_menu = b.menu(export_item);
  for (const char* text : {"Bitmap (.bmp)", "Region (.rgn)", "Picture buffer"})
    b.item(export_menu, text);

  const int16_t view = b.button(bar, 1, 0, "View", 0);
  const int16_t view_menu = b.menu(view, area_drop_down);
  for (const char* text : {"Zoom in", "Zoom out", "Show grid"}) b.item(view_menu, text);
}

// Buttons in a column with a gap between them; the first opens a menu beside itself.
void add_actions(Builder& b) {
  // Even rows hold the buttons and odd rows are the gaps, so the buttons sit in rows 0, 2, 4 and
  // 6. One more button needs two more weights, a row count of 9 and row 8.
  const uint8_t gaps[] = {4, 1, 4, 1, 4, 1, 4};
  const int16_t actions = b.panel(left_edge, 130, 214, 300, "Actions", 1, nullptr, 7, gaps);
  const int16_t tactics = b.button(actions, 0, 0, "Tactics", 0);
  const int16_t tactics_menu = b.menu(tactics);
  // Menus nest two deep here: Tactics owns the menu with Formation, and Formation owns the one
  // with the line-ups.
  const int16_t formation = b.item(tactics_menu, "Formation", 0);
  for (const char* text : {"Counter attack", "Offside trap"}) b.item(tactics_menu, text);
  const int16_t formation_menu = b.menu(formation);
  for (const char* text : {"4-4-2", "4-3-3", "3-5-2", "5-3-2"}) b.item(formation_menu, text);

  b.button(actions, 0, 2, "Say hello", demo_hello);
  b.button(actions, 0, 4, "Rename header", demo_rename);
  b.button(actions, 0, 6, "Clear status", demo_clear_status);
}

// Forty lines in ten rows: the area gets a scroll bar.
void add_player_list(Builder& b, DemoScreen& screen) {
  static const char* const positions[] = {"Goalkeeper", "Defender", "Midfielder", "Forward"};
  const uint8_t weights[] = {1, 3};
  screen.players_area = b.panel(234, 130, 484, 390, "Squad (40 lines)", 2, weights, 10, nullptr);
  for (int line = 0; line < 40; ++line) {
    char number[8];
    char name[32];
    std::snprintf(number, sizeof number, "%d", line + 1);
    std::snprintf(name, sizeof name, "%s %02d", positions[line % 4], line + 1);
    const uint16_t shade = line % 2 ? b.colours().item : b.colours().field;
    // The number cell has no flags and no action; only the name beside it is clickable and lights
    // up.
    b.display().add_guio(0, 0, 0, 0, 0, 0, line, box_fill, b.colours().panel, 0, centred, body_font,
                         b.colours().heading, number, 0, 0, 0, screen.players_area);
    b.display().add_guio(guio_clickable, 0, 0, 0, 0, 1, line, box_fill, shade, b.colours().item_lit,
                         text_left, body_font, colour_black, name, 0, demo_report, 0,
                         screen.players_area);
  }
}

// Three edit boxes; Tab or Return passes the focus on. The nation box loses its text at the
// first key.
void add_edit_boxes(Builder& b, DemoEditBuffers& buffers) {
  const uint8_t columns[] = {2, 5};
  const uint8_t gaps[] = {4, 1, 4, 1, 4};
  const int16_t form =
      b.panel(504, 130, menu_space_right, 300, "Edit boxes (Tab moves on)", 2, columns, 5, gaps);
  // One character of each buffer is kept for the closing zero. The nation's length is negated,
  // which is all that sets its box apart from the other two.
  const struct {
    const char* caption;
    char* buffer;
    int max_length;
  } boxes[] = {
      {"Name ", buffers.name, demo_edit_capacity - 1},
      {"Club ", buffers.club, demo_edit_capacity - 1},
      {"Nation ", buffers.nation, -(demo_edit_capacity - 1)},
  };
  int row = 0;
  for (const auto& box : boxes) {
    // The caption must be added directly before its box: the handlers find it as the box's index
    // minus one when they print "editing: Name". Anything added in between would be printed as the
    // caption instead. The space at the end of the caption is cut off by shown_text.
    b.display().add_guio(0, 0, 0, 0, 0, 0, row, 0, 0, 0, text_right, body_font, colour_light_grey,
                         box.caption, 0, 0, 0, form);
    b.display().add_guio(guio_edit_box, 0, 0, 0, 0, 1, row, sunken, b.colours().field, 0, centred,
                         body_font, colour_black, box.buffer, box.max_length, demo_report, 0, form);
    // Skips the gap row, so the boxes stand in rows 0, 2 and 4.
    row += 2;
  }
}

// A player card to drag onto one of three targets, and the line that says where it landed.
void add_drag_and_drop(Builder& b, DemoScreen& screen) {
  const int top = 440;
  b.label(left_edge, top - 24, menu_space_right, top - 4,
          "Drag and drop: hold the card and drop it on a target", body_font, b.colours().heading);
  b.display().add_guio(0, left_edge, top, menu_space_right, 590, 0, 0, raised, b.colours().panel, 0,
                       centred, body_font, colour_black, "", 0, 0, 0, -1);
  // The handler compares a chosen guio with this index to tell a drop from an ordinary choice.
  // Both box colours are the same, so the card does not change colour when it is lit.
  screen.card =
      b.display().add_guio(guio_clickable | guio_draggable | guio_not_drop_target, 48, top + 24,
                           188, top + 104, 0, 0, raised, b.colours().card, b.colours().card,
                           centred, title_font, colour_black, "Player card", 0, demo_card, 0, -1);
  int x = 240;
  for (const char* target : {"Bench", "Pitch", "Transfer list"}) {
    b.display().add_guio(guio_clickable, x, top + 16, x + 150, top + 112, 0, 0,
                         raised | guio_style_pressed_when_highlighted, b.colours().target,
                         b.colours().item_lit, centred, title_font, colour_light_grey, target, 0,
                         demo_drop_target, 0, -1);
    // Targets 150 wide at steps of 176 leave gaps of 26. They start at 240, 416 and 592, and the
    // last ends at 742, inside the box that ends at 780.
    x += 176;
  }
  // Kept because each drop replaces this text with where the card landed, or that it missed the
  // targets.
  screen.drop_result = b.label(48, top + 120, menu_space_right - 24, top + 144,
                               "The card has not been dropped yet", body_font, colour_light_grey);
}

// A bare grid of lines, a flashing notice, the marks a guio can carry and a guio that acts on
// the right button.
void add_right_column(Builder& b) {
  // The last two arguments replace the defaults, a raised box in the panel colour.
  b.panel(right_column, 130, right_edge, 390, "Grid-only area (6 x 4)", 6, nullptr, 4, nullptr,
          uint32_t{box_fill} | area_grid_only, b.colours().pitch);
  b.label(right_column, 416, right_edge, 436, "Flashing text", body_font, b.colours().heading);
  b.display().add_guio(guio_flashing, right_column, 440, right_edge, 480, 0, 0, raised, colour_navy,
                       0, centred, title_font, colour_yellow, "Transfer deadline today!", 0, 0, 0,
                       -1);
  b.label(right_column, 500, right_edge, 520, "Marks, and a guio for the right button", body_font,
          b.colours().heading);
  const struct {
    const char* text;
    uint32_t flags;
  } marked[] = {
      {"Captain", guio_tick},
      {"Form", guio_up_marker},
      {"Fitness", guio_down_marker},
      {"Right-click", guio_clickable | guio_right_button | guio_right_marker},
  };
  int x = right_column;
  for (const auto& guio : marked) {
    b.display().add_guio(guio.flags, x, 526, x + 100, 562, 0, 0,
                         raised | guio_style_pressed_when_highlighted, b.colours().button,
                         b.colours().button_lit, centred, body_font, colour_black, guio.text, 0,
                         demo_report, 0, -1);
    // Four guios 100 wide at steps of 112 fill the column exactly: the last starts at 1156 and
    // ends at 1256, which is right_edge. A fifth would run past it.
    x += 112;
  }
}

// What a player can try, at the foot of the screen.
void add_hints(Builder& b) {
  b.display().add_guio(0, left_edge, 616, right_edge, 730, 0, 0, raised, b.colours().panel, 0,
                       centred, 0, 0, "", 0, 0, 0, -1);
  // Neighbouring literals join into one, so only the commas separate the hints: there are four,
  // the last at 702 to 722 inside a box that ends at 730. A fifth would need a taller box.
  static const char* const hints[] = {
      "Press a menu title to open its menu; rest the pointer on an item with an arrow to open its "
      "submenu.",
      "Scroll the squad with the arrows, the track above or below the thumb, or by dragging the "
      "thumb.",
      "Press an edit box to type in it; Tab or Return ends the editing and passes the focus to the "
      "next box.",
      "The Nation box loses its text at the first key. Escape or closing the window ends the demo.",
  };
  int y = 630;
  for (const char* hint : hints) {
    b.label(left_edge + 16, y, right_edge - 16, y + 20, hint, body_font, colour_light_grey);
    y += 24;
  }
}

// Back, forward and the page's own way on, in the right-hand column under the header.
void add_navigation(Builder& b, const char* onward, int onward_action) {
  // Shares its height, 62 to 90, with the menu bar on the left, so the two read as one strip. What
  // the third button does is up to the page's handler, which has to know the action passed in.
  const int16_t bar = b.display().add_area(right_column, 62, right_edge, 90, 3, nullptr, 1, nullptr,
                                           raised, b.colours().button, -1);
  b.button(bar, 0, 0, "Back", demo_back);
  b.button(bar, 1, 0, "Forward", demo_forward);
  b.button(bar, 2, 0, onward, onward_action);
}

void add_status_line(Builder& b, DemoScreen& screen) {
  b.display().add_guio(0, 0, 748, picture_width - 1, picture_height - 1, 0, 0, sunken,
                       b.colours().panel, 0, centred, 0, 0, "", 0, 0, 0, -1);
  // The index kept is that of the label, not of the sunken box behind it, because the reports
  // replace the label's text. "Clear status" puts this same first text back.
  screen.status =
      b.label(left_edge, 756, right_edge, 792, "Nothing chosen yet", body_font, colour_light_grey);
}

// A panel of lines of text in the lower part of a page.
void add_lines(Builder& b, int top, std::initializer_list<const char*> lines) {
  // Each line takes 24 pixels, with 12 free above the first and 8 below the last. Two lines from
  // 440 give a bottom of 504, with the texts at 452 to 472 and 476 to 496. Lines are not counted
  // against the room on the page, so the caller picks a top that keeps them above the status line
  // at 748.
  const int bottom = top + 16 + 24 * int(lines.size());
  b.display().add_guio(0, left_edge, top, right_edge, bottom, 0, 0, raised, b.colours().panel, 0,
                       centred, 0, 0, "", 0, 0, 0, -1);
  int y = top + 12;
  for (const char* line : lines) {
    b.label(left_edge + 16, y, right_edge - 16, y + 20, line, body_font, colour_light_grey);
    y += 24;
  }
}

// The position in this array is the number each phrase button carries, and demo_phrase_text uses
// it to find the text again. The count of three is also written out in the loop of build_text_page
// and in demo_phrase_text, and the paragraph there holds each phrase word for word.
constexpr const char* phrases[] = {"transfer window", "squad list", "the board of directors"};

}  // namespace

// This page has no card, edit boxes or clock, so those fields of the result keep the values a new
// DemoScreen has.
DemoScreen build_served_page(DISPLAY& display) {
  draw_backdrop();
  Builder b(display, make_palette());
  DemoScreen screen;
  screen.header =
      b.label(left_edge, 8, menu_space_right, 50, "Served screen", title_font, b.colours().heading);
  b.label(right_column, 8, right_edge, 30, "drawshow serve: this screen is shown to every player",
          body_font, colour_light_grey, text_right);
  add_menu_bar(b);
  add_actions(b);
  add_player_list(b, screen);
  add_lines(b, 440,
            {"Every player who joins sees this screen; what a player chooses reaches the server,",
             "which writes it to its standard output and sends the screen again."});
  add_status_line(b, screen);
  return screen;
}

// Gives callers outside the unnamed namespace the backdrop alone, without any objects.
void draw_demo_backdrop() {
  draw_backdrop();
}

// The buffers belong to the caller and must outlive the page, since the edit boxes are given
// pointers to them. The demo passes the same ones each time it sets the page up.
DemoScreen build_objects_page(DISPLAY& display, DemoEditBuffers& buffers) {
  draw_backdrop();
  Builder b(display, make_palette());
  DemoScreen screen;
  add_header(b, screen);
  add_navigation(b, "Text screen", demo_next);
  add_menu_bar(b);
  add_actions(b);
  add_player_list(b, screen);
  add_edit_boxes(b, buffers);
  add_drag_and_drop(b, screen);
  add_right_column(b);
  add_hints(b);
  add_status_line(b, screen);
  return screen;
}

DemoScreen build_text_page(DISPLAY& display) {
  draw_backdrop();
  Builder b(display, make_palette());
  DemoScreen screen;
  screen.header = b.label(left_edge, 8, menu_space_right, 50, "Composite text", title_font,
                          b.colours().heading);
  add_navigation(b, "Progress (modal)", demo_next);

  COMP_TEXT text(
      "The transfer window closes at midnight. Look through the squad list once more before "
      "you offer anybody; the board of directors will not sign a contract that breaks the wage "
      "budget, and the transfer window does not open again until the summer. Would you like "
      "to see the squad list now ?");
  // The number i comes back as the pressed guio's user_data: a press on "squad list" brings 1, and
  // the handler prints "phrase: squad list".
  for (int i = 0; i < 3; ++i) text.add_button(phrases[i], demo_phrase, i);
  b.label(left_edge, 106, right_edge, 126, "A paragraph whose phrases are buttons", body_font,
          b.colours().heading);
  add_comp_text_area(left_edge, 130, 780, 330, uint32_t{raised}, b.colours().field, 8, body_font,
                     colour_black, text);

  b.label(right_column, 106, right_edge, 126, "Renewed every second by the screen manager",
          body_font, b.colours().heading);
  // The text starts as the handler would write it for 0 seconds. The handler's own count also
  // starts at 0, so it first renews the text when a full second has passed.
  screen.clock = b.display().add_guio(0, right_column, 130, right_edge, 180, 0, 0, raised,
                                      b.colours().panel, 0, centred, title_font, colour_yellow,
                                      "0 s on this screen", 0, 0, 0, -1);

  add_lines(b, 616,
            {"Press \"transfer window\", \"squad list\" or \"the board of directors\" in the "
             "paragraph: each phrase is a button over its words, also where it wraps.",
             "Progress (modal) opens a modal screen; Back is refused there, its Close button "
             "brings you back here.",
             "Back and Forward move through the screens you have seen, as in a browser."});
  add_status_line(b, screen);
  return screen;
}

DemoScreen build_progress_page(DISPLAY& display) {
  draw_backdrop();
  Builder b(display, make_palette());
  DemoScreen screen;
  screen.header = b.label(left_edge, 8, menu_space_right, 50, "A modal screen", title_font,
                          b.colours().heading);
  // This button and the one in the Work panel share demo_close, so either makes the handler
  // release the modal screen.
  add_navigation(b, "Close", demo_close);
  const uint8_t gaps[] = {4, 1, 4};
  const int16_t work = b.panel(left_edge, 130, 400, 250, "Work", 1, nullptr, 3, gaps);
  b.button(work, 0, 0, "Start work", demo_start_work);
  b.button(work, 0, 2, "Close", demo_close);
  add_lines(b, 616,
            {"Start work shows the status progress bar over the darkened screen until the work "
             "is done.",
             "Back is refused on a modal screen; Close releases it and the screen below is asked "
             "again."});
  add_status_line(b, screen);
  return screen;
}

const char* demo_phrase_text(int extra) {
  // A number outside 0 to 2 gives "?" instead of reading past the array.
  return extra >= 0 && extra < 3 ? phrases[extra] : "?";
}

// Gives a guio's text as one plain name: the first of two alternating texts, without spaces around
// it. " Name \x01Other" becomes "Name". The result points into the caller's room, so it lasts as
// long as that array and until the next call with it; the text must not be null.
const char* shown_text(const char* text, char (&room)[256]) {
  while (*text == ' ') ++text;
  // The cuts are made in this copy, as the text itself is const. Anything beyond 255 characters is
  // dropped.
  std::snprintf(room, sizeof room, "%s", text);
  if (char* separator = std::strchr(room, 1)) *separator = '\0';
  // Runs after the cut at the separator, so that spaces just before it go too. The test for end >
  // 0 comes first and stops the loop on an empty text.
  for (size_t end = std::strlen(room); end > 0 && room[end - 1] == ' '; --end) room[end - 1] = '\0';
  return room;
}
