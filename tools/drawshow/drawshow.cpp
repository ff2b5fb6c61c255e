// drawshow: opens a window with one sample of every drawing primitive and panel style, with
// `drawshow text` of every font and text format, and with `drawshow box` a message box over the
// samples, to look at the graphics layer by eye; `drawshow screens` runs the screen framework's
// demo screen, `drawshow history` and `drawshow help` the editor's guides in their viewers.
// Escape or closing the window ends it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_folder.h"
#include "framework/graphics/callbacks.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/effects.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/message_box.h"
#include "framework/graphics/pixel_format.h"
#include "framework/graphics/text.h"
#include "framework/language/language.h"
#include "framework/platform/video.h"
#include "framework/support/data_paths.h"
#include "framework/support/process_state.h"
#include "tools/drawshow/network_demo.h"
#include "tools/drawshow/screens_demo.h"

namespace {

// Goes to standard output for `--help`, and to standard error after the complaint about unreadable
// arguments. The page names here are matched by hand against the comparisons in `main`, so a page
// added there has to be added here too.
constexpr const char* help =
    "usage: drawshow [text|box|screens|history|help|serve]\n"
    "       drawshow join [ADDRESS]\n"
    "Opens a window with a sample of every drawing primitive and panel style; `text` shows every\n"
    "font, the text formats and the progress bar instead, `box` the message box over the\n"
    "samples. `screens` runs a screen of the screen framework by mouse and keyboard: buttons,\n"
    "menus with a submenu, drop-down menus, a scrolling list, edit boxes (Tab moves on), drag\n"
    "and drop, flashing and alternating texts and a grid; it writes one line to standard\n"
    "output for each thing the player does (opened: File, chosen: Open, editing: Name,\n"
    "edited: Name = ..., dragging: ..., dropped: ... on ..., scrolled: line N). Escape or\n"
    "closing the window ends it. `history` and `help` show the editor's guides in the history\n"
    "and help viewers.\n"
    "`serve` shows a screen of the framework to every player who joins over the network and\n"
    "writes what they choose to standard output (chosen: ...); without a window it serves until\n"
    "its last player has left. `join` shows the screen of the server at ADDRESS (such as\n"
    "192.168.1.20), or of the first server on the local network that answers, and sends back\n"
    "what the player clicks.\n"
    "\n"
    "  --help   print this text\n"
    "Settings (environment variables):\n"
    "  BF_DATA                 the folder of the fonts (default: data, else the data beside\n"
    "                          the program's folder)\n"
    "  MG3_HISTORY, MG3_HELP   the folders of the guides and their pictures (default: history\n"
    "                          and help, else those beside the program's folder)\n"
    "  PLATESHOP_VIDEO         sdl (default): a window; without a display none. null: no\n"
    "                          window; boxes go to standard error\n"
    "  PLATESHOP_PIXEL_FORMAT  565 (default) or 555\n"
    "  PLATESHOP_INPUT         with null: a file of scripted input; without it, or once it is\n"
    "                          used up, drawshow ends\n"
    "  MG3_NET_PORT            serve, join: the port of the connections and of the requests\n"
    "                          for servers (default 6667)\n"
    "  MG3_NET_LISTEN          serve: the address to take players on (default: every one)\n"
    "  MG3_NET_BROADCAST       serve, join: where requests for servers and a server's goodbye\n"
    "                          go, as addresses separated by commas (default: the broadcast\n"
    "                          address of every network of this machine)\n"
    "Exit codes: 0 the samples were shown; 1 the graphics could not start, the screens demo or a\n"
    "viewer has no display to run on, a network setting is wrong, the port is taken, no server\n"
    "was found or none took the connection, or the arguments are wrong.\n";

// Cleared by `window_procedure` and read by both loops at the end of `main`. Once false it is not
// set again, so an Escape dispatched while the message box is up also keeps the final loop from
// starting.
bool running = true;

// Turns window messages into the shared `input_state` and the `running` flag. The tests are
// separate ifs because one message can matter twice: Escape is stored as the last key and also
// ends the program.
int64_t window_procedure(const platform::Message& message) {
  if (message.message == platform::msg::mouse_move) {
    input_state.mouse_x = platform::position_x(message.lparam);
    input_state.mouse_y = platform::position_y(message.lparam);
  }
  // Holds the state of the button, not a click: 1 from the press until the release.
  if (message.message == platform::msg::left_button_down) input_state.left_button_down = 1;
  if (message.message == platform::msg::left_button_up) input_state.left_button_down = 0;
  if (message.message == platform::msg::key_down) input_state.last_key = int(message.wparam);
  if (message.message == platform::msg::close ||
      (message.message == platform::msg::key_down && message.wparam == platform::vk::escape))
    running = false;
  // The samples are drawn once and never redrawn, so a repaint copies the finished picture from
  // the back surface. The corners are inclusive, hence the -1.
  if (message.message == platform::msg::paint)
    blit_to_front(0, 0, screen_width - 1, screen_height - 1);
  return 0;
}

// A backdrop of colour bands, so that darkening and grey scale have something to work on.
void draw_backdrop() {
  // One vertical line per column, red rising as blue falls. With a width of 1280, column 0 gets
  // red 0 and blue 255, column 640 gets 127 and 128, and column 1279 gets 254 and 1.
  for (int x = 0; x < screen_width; ++x)
    draw_line(x, 0, x, screen_height - 1, line_solid,
              make_colour(x * 255 / screen_width, 96, 255 - x * 255 / screen_width));
}

// Panels in a grid of cells 150 x 90, one style each.
void draw_panels() {
  // Twenty styles at eight to a row fill two rows and half of a third, which ends at y 399. There
  // is room for four more; a fourth row would start at y 420 and run into the lines that begin at
  // y 460.
  const int styles[] = {
      0x10, 0x30, 0x70, 0x20,  0x230,  0x2230, 0x14,   0x18,  0x4,    0x8,
      0x2,  0x32, 0x90, 0x410, 0x4410, 0xC410, 0x2410, 0x810, 0x1030, 0x830,
  };
  // Used in turn, starting again after the fifth, so the colour depends only on a style's place in
  // the list.
  const uint16_t colours[] = {colour_grey, colour_navy, colour_dark_red, colour_green,
                              colour_orange};
  int i = 0;
  for (int style : styles) {
    const int x = 20 + (i % 8) * 155;
    const int y = 120 + (i / 8) * 100;
    // The cells step by 155 across and 100 down. Entry 9, style 0x8, lands in column 1 of row 1: x
    // 175, y 220, in colour 4, orange.
    draw_box(x, y, x + 139, y + 79, style, colours[i % 5]);
    ++i;
  }
  // The thick bevel of a large filled panel near the top of the screen.
  draw_box(20, 10, 400, 95, 0x30, colour_grey);
  draw_box(420, 10, 800, 95, 0x70, colour_grey);
  draw_box(820, 10, 1260, 95, 0x30, colour_black);
}

void draw_lines_and_patterns() {
  // Each line starts 40 further right and ends 12 higher than the one before, so the slopes
  // differ: the first ends at y 620, the last at y 488. Odd ones are solid, even ones use line
  // style 1.
  for (int k = 0; k < 12; ++k) {
    draw_line(20 + k * 40, 460, 60 + k * 40, 620 - k * 12, k % 2 ? line_solid : 1, colour_yellow);
  }
  draw_rectangle(540, 460, 760, 620, rectangle_dashed, colour_cyan);
  draw_rectangle(560, 480, 740, 600, rectangle_solid, colour_pale_cyan);
  static const uint8_t arrow[] = {7, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0,
                                  0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1};
  // Ten copies 12 apart, from x 600 to 708, which keeps them inside the inner rectangle.
  for (int k = 0; k < 10; ++k) draw_pattern(600 + k * 12, 530, colour_red, arrow);
  // This and the darkening below change pixels that are already there, so the backdrop has to be
  // drawn first.
  grey_scale_backbuffer(800, 460, 1260, 620);
  darken_screen(800, 640, 1260, 780);
}

// Every printable character of the code page, in rows of 32.
void draw_character_table(int x, int y, int16_t font) {
  // Seven rows, starting at codes 32, 64 and so on up to 224.
  for (int first = 32; first < 256; first += 32) {
    // One byte longer than the row and zeroed, so the text stays terminated after 32 characters
    // are filled in.
    char row[33] = {};
    for (int i = 0; i < 32; ++i) {
      const int code = first + i;
      // The space, the bar and code 0x7F are replaced by a dot, so each row still has 32
      // characters.
      row[i] = static_cast<char>(code == '|' || code < 33 || code == 0x7F ? '.' : code);
    }
    draw_text(x, y, font, colour_light_grey, row, -1);
    y += get_font_height(font) + 2;
  }
}

void draw_text_page() {
  draw_box(0, 0, screen_width - 1, screen_height - 1, 0x10, colour_navy);
  int y = 10;
  for (int16_t font = 1; font <= 7; ++font) {
    char line[96];
    // The escapes are single bytes of the fonts' code page, not UTF-8. A hex escape swallows every
    // hex digit that follows, so a letter from a to f straight after one would change the
    // character.
    std::snprintf(line, sizeof(line), "Font %d: Matchgrid 01/02 \x80 %d%% Fran\xe7ois M\xfcller",
                  font, font * 10);
    draw_text(20, y, font, colour_yellow, line, font == 4 ? 9 : -1);
    y += get_font_height(font) + 4;
  }
  // Both tables start at the same height, because the function advances only its own copy of `y`.
  draw_character_table(20, y + 6, 3);
  draw_character_table(660, y + 6, 1);

  // Fixed, not derived from `y`: fonts with greater heights push the tables above down towards
  // these boxes.
  const int top = 470;
  const struct {
    int format;
    const char* label;
  } boxes[] = {
      {0, "centred"}, {1, "left"}, {0x40, "right"}, {0x2, "top, centred"}, {0x81, "password"},
  };
  int x = 20;
  for (const auto& box : boxes) {
    draw_box(x, top, x + 230, top + 60, 0x30, colour_grey);
    draw_formatted_text(x + 6, top + 4, x + 224, top + 56, box.format, 3, colour_black, box.label,
                        -1);
    // Boxes 230 wide at steps of 245; the fifth runs from x 1000 to 1230, so a sixth would not fit
    // in 1280.
    x += 245;
  }
  draw_box(20, top + 80, 400, top + 200, 0x30, colour_grey);
  draw_formatted_text(26, top + 84, 394, top + 196, 0x103, 2, colour_black,
                      "A long paragraph that does not fit on one line of this panel is broken "
                      "where it outgrows the panel, and goes on on the next line.\nA new line.",
                      -1);
  draw_box(420, top + 80, 800, top + 200, 0x30, colour_grey);
  draw_formatted_text(426, top + 84, 794, top + 196, 0x20, 6, 0, "Engraved", -1);
  draw_box(820, top + 80, 1260, top + 200, 0x30, colour_grey);
  draw_formatted_text(826, top + 84, 1254, top + 196, 0x1, 7, colour_dark_red,
                      "Cut off where the line outgrows its box", -1);
}

// Empties the queue without waiting and without looking at `running`.
void pump() {
  platform::Video& video = platform::video();
  while (video.peek_message()) video.dispatch_message(video.get_message());
}

// The message box as the editor shows it, with both buttons.
void show_message_box() {
  GraphicsCallbacks callbacks;
  // The box is shown before `main` reaches its own message loop, so this callback is what passes
  // messages on to `window_procedure` meanwhile.
  callbacks.process_messages = pump;
  set_graphics_callbacks(callbacks);
  select_language_without_texts(language_english);
  system_initialised = 1;
  message_box("Information",
              "The bitmap has been converted and saved into the background picture buffer.", 1);
}

}  // namespace

int main(int argc, char** argv) {
  // The fonts that the build made or the kit installed, found from the program's own folder.
  set_installed_data_folders(installed_data_folders(program_folder(argc > 0 ? argv[0] : nullptr)));
  const std::string page = argc > 1 ? argv[1] : "";
  if (page == "--help") {
    std::fputs(help, stdout);
    return 0;
  }
  // Handled before the general check because only this page takes a second argument. With too many
  // arguments it falls through to the error below.
  if (page == "join" && argc <= 3) return run_network_client(argc == 3 ? argv[2] : nullptr);
  const bool known_page = page == "" || page == "text" || page == "box" || page == "screens" ||
                          page == "history" || page == "help" || page == "serve" || page == "join";
  // Counts the program name too, so it is also the index of the first argument too many.
  const int arguments_taken = page == "join" ? 3 : 2;
  if (argc > arguments_taken || !known_page) {
    // `drawshow text x` complains about `x`, `drawshow foo x` about `foo`. Either index exists: a
    // known page gets here only with more arguments than it takes, an unknown one only when
    // `argv[1]` was given.
    const char* first_unread = known_page ? argv[arguments_taken] : argv[1];
    std::fprintf(stderr, "drawshow: cannot read the arguments starting at '%s'\n%s", first_unread,
                 help);
    return 1;
  }
  // These pages return before this function's own window and procedure are set up.
  if (page == "screens") return run_screens_demo();
  if (page == "serve") return run_network_server();
  if (page == "history" || page == "help") return run_viewer_demo(page == "help");
  const bool text_page = page == "text";
  set_main_window_procedure(window_procedure);
  if (!initialise_graphics(1280, 802, surface_flag_back_surface, 0, 0, "Drawing samples")) {
    std::fprintf(stderr, "drawshow: the graphics could not start (see msg.out)\n");
    return 1;
  }
  if (text_page) {
    draw_text_page();
    // The page was drawn on the back surface and shows only after this copy; the progress bar is
    // then put over the page already shown.
    blit_to_front(0, 0, screen_width - 1, screen_height - 1);
    display_progress_bar("Converting", 3, 8);
  } else {
    draw_backdrop();
    draw_panels();
    draw_lines_and_patterns();
    fade_to_front(0, 0, screen_width - 1, screen_height - 1, 8);
    // Comes after the fade, so that the samples are on the screen behind the box.
    if (page == "box") show_message_box();
  }
  platform::Video& video = platform::video();
  // `input_can_arrive` ends the loop when there is no window and the scripted input is used up,
  // since no Escape or close would come then.
  while (running && video.input_can_arrive()) {
    while (running && video.peek_message()) video.dispatch_message(video.get_message());
    // Sleeps until a message comes, but 20 ms at most, so the loop neither spins nor misses the
    // end of the input.
    video.wait_for_message(20);
  }
  close_graphics();
  return 0;
}
