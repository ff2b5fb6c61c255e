// Message boxes as terminal pop-ups.

#include <curses.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "base/windows_1252.h"
#include "exepatcher/terminal_dialog.h"
#include "exepatcher/terminal_screen.h"

namespace exepatcher {
namespace {

// A button of a box: its caption and what choosing it returns.
struct BoxButton {
  const char* caption;
  MessageResult result;
};

// The buttons of each kind of box, left to right.
std::vector<BoxButton> buttons_of(MessageButtons buttons) {
  using R = MessageResult;
  // Each branch gives at least one button, and the return after the switch covers a value outside
  // the enumerators. The modulo in run_box and back() in cancel_result rely on the list not being
  // empty.
  switch (buttons) {
    case MessageButtons::kOk: return {{"OK", R::kOk}};
    case MessageButtons::kOkCancel: return {{"OK", R::kOk}, {"Cancel", R::kCancel}};
    case MessageButtons::kYesNo: return {{"Yes", R::kYes}, {"No", R::kNo}};
    case MessageButtons::kYesNoCancel:
      return {{"Yes", R::kYes}, {"No", R::kNo}, {"Cancel", R::kCancel}};
    case MessageButtons::kRetryCancel: return {{"Retry", R::kRetry}, {"Cancel", R::kCancel}};
  }
  return {{"OK", R::kOk}};
}

// The button of `buttons` that gives `wanted`, else `fallback`, if there is one.
std::optional<MessageResult> offered(const std::vector<BoxButton>& buttons, MessageResult wanted,
                                     MessageResult fallback) {
  // The outer loop takes the wanted result first and the fallback second, so preference decides
  // and not the order of the buttons: with Yes, No and Cancel, wanting Cancel gives Cancel
  // although No stands before it.
  for (MessageResult result : {wanted, fallback}) {
    for (const BoxButton& b : buttons) {
      if (b.result == result) return result;
    }
  }
  return std::nullopt;
}

// What Escape (and a box that cannot be shown) answers: the cancelling button, else the last.
MessageResult cancel_result(const std::vector<BoxButton>& buttons) {
  for (const BoxButton& b : buttons) {
    if (b.result == MessageResult::kCancel) return b.result;
  }
  // Reached only when there is no Cancel button: a lone OK answers OK, and Yes/No answers No
  // because it stands last. The order set in buttons_of therefore matters here.
  return buttons.size() == 1 ? buttons[0].result : buttons.back().result;
}

// The marker shown before the text for an icon.
std::string icon_prefix(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError: return "(x) ";
    case MessageIcon::kWarning: return "(!) ";
    case MessageIcon::kInformation: return "(i) ";
    case MessageIcon::kQuestion: return "(?) ";
    case MessageIcon::kNone: break;
  }
  return "";
}

// The text's lines; a trailing newline adds no empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // When no newline is left, find gives npos and min turns it into the text's end; start then
    // lands one past the end and the loop stops. "a\n\nb" gives "a", "" and "b", while "a\n" gives
    // just "a".
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  // An empty text still yields one empty line, so a box has at least one text row.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Geometry of a shown box.
struct BoxLayout {
  int row = 0, col = 0, rows = 0, cols = 0;
  std::vector<int> button_cols;  // screen column of each button
};

// Centres a box big enough for title, lines and buttons on the screen.
BoxLayout lay_out(std::string_view title, const std::vector<std::string>& lines,
                  const std::vector<BoxButton>& buttons) {
  int buttons_width = 0;
  // A button counts as its caption plus 6 cells: 4 for the brackets and spaces around it, 2 for
  // the gap to the next. Yes and No take 9 + 8 = 17.
  for (const BoxButton& b : buttons)
    buttons_width += static_cast<int>(std::string(b.caption).size()) + 6;
  int width = std::max(static_cast<int>(title.size()) + 4, buttons_width + 2);
  for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()) + 4);
  BoxLayout box;
  // Lines are not wrapped: once the box stops at the screen's width, draw_text cuts what does not
  // fit.
  box.cols = std::min(width, std::max(10, COLS));
  // The five extra rows are the two borders, an empty row above and below the text, and the button
  // row.
  box.rows = static_cast<int>(lines.size()) + 5;
  box.row = std::max(0, (LINES - box.rows) / 2);
  box.col = std::max(0, (COLS - box.cols) / 2);
  // With Yes and No in a 34-cell box on 80 columns, box.col is 23, col starts at 23 + 8 = 31, and
  // the buttons land in columns 32 and 41.
  int col = box.col + std::max(1, (box.cols - buttons_width) / 2);
  for (const BoxButton& b : buttons) {
    box.button_cols.push_back(col + 1);
    col += static_cast<int>(std::string(b.caption).size()) + 6;
  }
  return box;
}

// Draws the box with the focused button highlighted.
void draw_box_contents(const BoxLayout& box, std::string_view title,
                       const std::vector<std::string>& lines, const std::vector<BoxButton>& buttons,
                       std::size_t focus) {
  const std::string blank(static_cast<std::size_t>(box.cols), ' ');
  // Blanking comes first so that whatever was drawn beneath does not show through. The title has
  // to follow the outline, because it overwrites part of the top border.
  for (int r = 0; r < box.rows; ++r) terminal::draw_text(box.row + r, box.col, blank, box.cols, 0);
  terminal::draw_box(box.row, box.col, box.rows, box.cols, A_BOLD);
  const std::string caption = " " + std::string(title) + " ";
  terminal::draw_text(box.row,
                      box.col + std::max(1, (box.cols - static_cast<int>(caption.size())) / 2),
                      caption, box.cols - 2, A_BOLD);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    terminal::draw_text(box.row + 2 + static_cast<int>(i), box.col + 2, lines[i], box.cols - 4, 0);
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string label = std::string("[ ") + buttons[i].caption + " ]";
    terminal::draw_text(box.row + box.rows - 2, box.button_cols[i], label,
                        static_cast<int>(label.size()), i == focus ? A_REVERSE : 0);
  }
  refresh();
}

// The button under a click, if any.
std::optional<std::size_t> button_at(const BoxLayout& box, const std::vector<BoxButton>& buttons,
                                     int row, int col) {
  // This row, and the widths below, must match where draw_box_contents puts the labels, or clicks
  // would miss the buttons seen.
  if (row != box.row + box.rows - 2) return std::nullopt;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Only the label's own cells count, caption plus 4, so a click in the gap between two buttons
    // hits neither.
    const int width = static_cast<int>(std::string(buttons[i].caption).size()) + 4;
    if (col >= box.button_cols[i] && col < box.button_cols[i] + width) return i;
  }
  return std::nullopt;
}

// The button a typed letter takes among `buttons`.
std::optional<MessageResult> letter_choice(char letter, const std::vector<BoxButton>& buttons) {
  // No kind of box offers both OK and Yes, so y and o can share a branch. On Retry/Cancel they
  // choose nothing, while n and c both give Cancel.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'y':
    case 'o': return offered(buttons, MessageResult::kOk, MessageResult::kYes);
    case 'n': return offered(buttons, MessageResult::kNo, MessageResult::kCancel);
    case 'c': return offered(buttons, MessageResult::kCancel, MessageResult::kNo);
    default: return std::nullopt;
  }
}

// Runs the pop-up until a button is chosen.
MessageResult run_box(std::string_view title, const std::vector<std::string>& lines,
                      const std::vector<BoxButton>& buttons) {
  std::size_t focus = 0;
  for (;;) {
    // The layout is computed anew on each pass because a resize changes LINES and COLS. read_input
    // reports a resize with neither click nor key, so the loop comes back here and redraws.
    const BoxLayout box = lay_out(title, lines, buttons);
    draw_box_contents(box, title, lines, buttons, focus);
    const terminal::Input input = terminal::read_input();
    if (input.click) {
      if (auto hit = button_at(box, buttons, input.row, input.col)) return buttons[*hit].result;
      continue;
    }
    if (!input.key) continue;
    switch (*input.key) {
      case DialogKey::kEnter:
      case DialogKey::kSpace: return buttons[focus].result;
      case DialogKey::kEscape: return cancel_result(buttons);
      case DialogKey::kTab:
      case DialogKey::kRight: focus = (focus + 1) % buttons.size(); break;
      case DialogKey::kBackTab:
      // Adding the size before subtracting 1 keeps the unsigned index from dropping below zero:
      // from button 0 of 3, (0 + 3 - 1) % 3 = 2.
      case DialogKey::kLeft: focus = (focus + buttons.size() - 1) % buttons.size(); break;
      case DialogKey::kCharacter:
        // A letter that matches no button leaves the box open with the focus unchanged.
        if (auto chosen = letter_choice(input.character, buttons)) return *chosen;
        break;
      default: break;
    }
  }
}

}  // namespace

std::optional<MessageResult> message_box_letter(char letter, MessageButtons buttons) {
  return letter_choice(letter, buttons_of(buttons));
}

MessageResult terminal_message_box(std::string_view title, std::string_view text,
                                   MessageButtons buttons, MessageIcon icon) {
  const std::vector<BoxButton> choices = buttons_of(buttons);
  const std::string full_text = icon_prefix(icon) + std::string(text);
  // If a session is already running this only joins it, and the release below leaves it running
  // for the earlier user. Each successful acquire needs that one release.
  if (!terminal::acquire_screen()) {
    std::fprintf(stderr, "%s: %s\n", utf8_from_windows_1252(title).c_str(),
                 utf8_from_windows_1252(full_text).c_str());
    // Nobody can be asked here, so the answer is the one Escape would give: OK for a lone OK, No
    // for Yes/No, otherwise Cancel.
    return choices.size() == 1 ? choices[0].result : cancel_result(choices);
  }
  const MessageResult result = run_box(title, split_lines(full_text), choices);
  terminal::release_screen();
  return result;
}

}  // namespace exepatcher
