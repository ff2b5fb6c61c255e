// The shared curses session and its drawing and input helpers.

#include "exepatcher/terminal_screen.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "base/windows_1252.h"

namespace exepatcher::terminal {
namespace {

// Zero means curses is not running. acquire_screen and release_screen keep the count, and only the
// steps from 0 to 1 and from 1 to 0 start and end curses.
int g_users = 0;  // nested acquirers of the session

// The dialog key for a curses key code, if it is one.
std::optional<DialogKey> map_key(int code) {
  switch (code) {
    case '\t': return DialogKey::kTab;
    case KEY_BTAB: return DialogKey::kBackTab;
    case KEY_UP: return DialogKey::kUp;
    case KEY_DOWN: return DialogKey::kDown;
    case KEY_LEFT: return DialogKey::kLeft;
    case KEY_RIGHT: return DialogKey::kRight;
    case '\n':
    case '\r':
    case KEY_ENTER: return DialogKey::kEnter;
    case ' ': return DialogKey::kSpace;
    case 27: return DialogKey::kEscape;
    case KEY_BACKSPACE:
    case 127:
    case 8: return DialogKey::kBackspace;
    default: break;
  }
  // Space was taken above, so this leaves the visible ASCII characters; other codes give no key
  // and read_input skips them.
  if (code >= 0x20 && code < 0x7F) return DialogKey::kCharacter;
  return std::nullopt;
}

}  // namespace

bool acquire_screen() {
  if (g_users > 0) {
    ++g_users;
    return true;
  }
  // Checked before initscr, which ends the program itself on a terminal it cannot set up. The
  // count stays 0 on failure.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  // The locale must be set before initscr for curses to handle the UTF-8 that draw_text writes.
  std::setlocale(LC_ALL, "");
  if (initscr() == nullptr) return false;
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  // Escape also begins the sequences of special keys, so curses waits this many milliseconds
  // before reporting it alone.
  set_escdelay(25);
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
  // Turns off the wait that joins press and release into a click, so a press is reported at once.
  mouseinterval(0);
  curs_set(0);
  g_users = 1;
  return true;
}

void release_screen() {
  if (g_users == 0) return;
  if (--g_users == 0) endwin();
}

bool screen_active() {
  return g_users > 0;
}

void draw_text(int row, int col, std::string_view text, int width, int attributes) {
  if (width <= 0) return;
  // Cut before converting: one Windows-1252 byte fills one cell but may become up to three UTF-8
  // bytes, as the euro sign does.
  const std::string utf8 = utf8_from_windows_1252(text.substr(0, static_cast<std::size_t>(width)));
  attron(attributes);
  mvaddstr(row, col, utf8.c_str());
  attroff(attributes);
}

void draw_box(int row, int col, int rows, int cols, int attributes) {
  if (rows < 2 || cols < 2) return;
  attron(attributes);
  mvhline(row, col + 1, ACS_HLINE, cols - 2);
  mvhline(row + rows - 1, col + 1, ACS_HLINE, cols - 2);
  mvvline(row + 1, col, ACS_VLINE, rows - 2);
  mvvline(row + 1, col + cols - 1, ACS_VLINE, rows - 2);
  mvaddch(row, col, ACS_ULCORNER);
  mvaddch(row, col + cols - 1, ACS_URCORNER);
  mvaddch(row + rows - 1, col, ACS_LLCORNER);
  mvaddch(row + rows - 1, col + cols - 1, ACS_LRCORNER);
  attroff(attributes);
}

Input read_input() {
  for (;;) {
    const int code = getch();
    Input input;
    if (code == KEY_RESIZE) {
      input.resized = true;
      return input;
    }
    if (code == KEY_MOUSE) {
      MEVENT event;
      // Other mouse events are dropped and the wait goes on.
      if (getmouse(&event) != OK || !(event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))) continue;
      input.click = true;
      input.row = event.y;
      input.col = event.x;
      return input;
    }
    input.key = map_key(code);
    if (!input.key) continue;
    // Meaningful only for character codes; curses key codes exceed a char and are truncated.
    input.character = static_cast<char>(code);
    return input;
  }
}

}  // namespace exepatcher::terminal
