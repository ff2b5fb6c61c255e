// Draws the terminal dialog with curses and runs its input loop.

#include "exepatcher/terminal_dialog.h"

#include <curses.h>

#include <algorithm>
#include <string>

#include "base/windows_1252.h"
#include "exepatcher/terminal_dialog_model.h"
#include "exepatcher/terminal_screen.h"

namespace exepatcher {
namespace {

// Screen position of the dialog's first inner cell.
struct Origin {
  // The frame is drawn one cell above and to the left of this position, which is why centre never
  // returns less than 1.
  int row = 0, col = 0;
};

// Horizontal dialog units per cell: 3 when the dialog then fits the terminal's width, else 4.
int columns_scale(const DialogView& view) {
  // Rounds as the model's to_cell does and adds the two frame columns. On 80 columns a dialog of
  // 234 units needs 78 + 2 and keeps scale 3; one of 237 needs 81 and gets 4.
  const int wide = (view.cx + 1) / 3 + 2;
  return wide <= COLS ? 3 : 4;
}

// The frame centred on the screen, as DS_CENTER centres the dialog.
Origin centre(const TerminalDialogModel& model) {
  // A dialog larger than the terminal keeps its top left corner on screen and runs over at the
  // bottom and right.
  return {std::max(1, (LINES - model.rows() - 2) / 2 + 1),
          std::max(1, (COLS - model.cols() - 2) / 2 + 1)};
}

// A text placed in `width` cells by the static control's alignment style.
int aligned_offset(const ControlState& c, const CellRect& cell, int length) {
  // A text longer than its cell has no spare room, so it starts at the left edge whatever its
  // alignment.
  const int spare = std::max(0, cell.cols - length);
  if (c.item.kind != ControlKind::kStaticText) return 0;
  if ((c.item.style & 0x3) == kSsCenter) return spare / 2;
  if ((c.item.style & 0x3) == kSsRight) return spare;
  return 0;
}

// Draws one control at its cells; `width` is what remains of the frame's inner width.
void draw_control(const ControlState& c, const CellRect& cell, Origin o, bool focused, int width) {
  const int row = o.row + cell.row, col = o.col + cell.col;
  // Clipping to the remaining inner width keeps a control from drawing over the right border.
  const int cols = std::min(cell.cols, width);
  int attr = c.enabled ? A_NORMAL : A_DIM;
  if (c.bold) attr |= A_BOLD;
  // Kept apart from attr so that only the part that shows focus is reversed, such as a check box's
  // label but not its mark.
  const int focus = focused ? A_REVERSE : 0;
  switch (c.item.kind) {
    case ControlKind::kStaticText: {
      const int offset = aligned_offset(c, cell, static_cast<int>(c.text.size()));
      terminal::draw_text(row, col + offset, c.text, cols - offset, attr);
      break;
    }
    case ControlKind::kGroupBox:
      terminal::draw_box(row, col, cell.rows, cols, attr);
      // Drawn after the box, so the caption replaces part of the top border.
      terminal::draw_text(row, col + 1, " " + c.text + " ", cols - 2, attr);
      break;
    case ControlKind::kPushButton: {
      const std::string label = "[ " + c.text + " ]";
      const int offset = std::max(0, (cols - static_cast<int>(label.size())) / 2);
      terminal::draw_text(row, col + offset, label, cols - offset, attr | focus);
      break;
    }
    case ControlKind::kCheckBox:
      terminal::draw_text(row, col, c.checked ? "[x] " : "[ ] ", cols, attr);
      terminal::draw_text(row, col + 4, c.text, cols - 4, attr | focus);
      break;
    case ControlKind::kEdit:
      // The blank underlined row makes the whole field visible even when the text is short or
      // empty.
      terminal::draw_text(row, col, std::string(static_cast<std::size_t>(cols), ' '), cols,
                          attr | A_UNDERLINE | focus);
      // Shows the end of a long text, where typing appends, and leaves one cell free: with 10
      // columns and 12 characters the last 9 are shown.
      terminal::draw_text(row, col,
                          c.text.substr(c.text.size() > static_cast<std::size_t>(cols - 1)
                                            ? c.text.size() - static_cast<std::size_t>(cols - 1)
                                            : 0),
                          cols, attr | A_UNDERLINE | focus);
      break;
    case ControlKind::kUpDown: terminal::draw_text(row, col, "^v", cols, attr | A_BOLD); break;
    case ControlKind::kComboBox: {
      // With no valid selection the field is drawn blank; resize then pads or cuts the text to
      // leave the last cell for the arrow.
      const bool selected = c.selection >= 0 && c.selection < static_cast<int>(c.entries.size());
      std::string shown = selected ? c.entries[static_cast<std::size_t>(c.selection)] : "";
      shown.resize(static_cast<std::size_t>(std::max(0, cols - 1)), ' ');
      terminal::draw_text(row, col, shown, cols - 1, attr | A_UNDERLINE | focus);
      terminal::draw_text(row, col + cols - 1, "v", 1, attr | A_BOLD);
      break;
    }
    case ControlKind::kOther: break;
  }
}

// Draws the open combo list over the controls.
void draw_list(const TerminalDialogModel& model, Origin o) {
  const int index = model.open_list();
  if (index < 0) return;
  const ControlState& c = model.controls()[static_cast<std::size_t>(index)];
  const CellRect r = model.list_rect();
  // Scrolls just far enough to keep the cursor in view: with 5 rows and the cursor on entry 7, the
  // first entry drawn is 3.
  const int first = std::max(0, model.list_cursor() - r.rows + 1);
  for (int i = 0; i < r.rows; ++i) {
    const int entry = first + i;
    std::string text = entry < static_cast<int>(c.entries.size())
                           ? c.entries[static_cast<std::size_t>(entry)]
                           : "";
    text.resize(static_cast<std::size_t>(r.cols), ' ');
    const int attr = entry == model.list_cursor() ? A_REVERSE : A_STANDOUT;
    terminal::draw_text(o.row + r.row + i, o.col + r.col, text, r.cols, attr);
  }
}

// Draws the frame, title and every control.
void draw(const TerminalDialogModel& model) {
  // Changes only the curses buffer; the terminal is updated once, by refresh at the end.
  erase();
  const Origin o = centre(model);
  terminal::draw_box(o.row - 1, o.col - 1, model.rows() + 2, model.cols() + 2, A_NORMAL);
  // In Windows-1252 a character is one byte, so size() can serve as the width in cells when
  // centring.
  const std::string title = " " + windows_1252_from_utf8(model.title(), '?') + " ";
  const int title_col = o.col + std::max(0, (model.cols() - static_cast<int>(title.size())) / 2);
  terminal::draw_text(o.row - 1, title_col, title, model.cols(), A_BOLD);
  const auto& controls = model.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const CellRect& cell = model.cell(static_cast<int>(i));
    draw_control(controls[i], cell, o, static_cast<int>(i) == model.focus(),
                 model.cols() - cell.col);
  }
  // Has to come last, because the open list covers controls drawn before it.
  draw_list(model, o);
  refresh();
}

// Feeds one input event to the model.
void dispatch(TerminalDialogModel& model, const terminal::Input& input) {
  // The origin is worked out again as in draw, and the click is made relative to it, since the
  // model knows only dialog cells. An event with neither click nor key changes nothing, and the
  // loop simply redraws.
  if (input.click) {
    const Origin o = centre(model);
    model.click(input.row - o.row, input.col - o.col);
  } else if (input.key) {
    model.press(*input.key, input.character);
  }
}

}  // namespace

int show_terminal_dialog(std::span<const std::uint8_t> template_bytes, DialogProcedure& procedure) {
  const auto view = parse_dialog_template(template_bytes);
  // The template is parsed first, so a bad one never touches the terminal. The screen must be
  // acquired before columns_scale runs, because that reads COLS.
  if (!view || !terminal::acquire_screen()) return -1;
  TerminalDialogModel model(*view, procedure, columns_scale(*view));
  model.start();
  // start runs the procedure's on_init, which may already end the dialog; the loop then draws
  // nothing.
  while (!model.ended()) {
    draw(model);
    dispatch(model, terminal::read_input());
  }
  terminal::release_screen();
  return model.result();
}

int show_terminal_dialog(const DialogTemplateBuilder& builder, DialogProcedure& procedure) {
  return show_terminal_dialog(builder.bytes(), procedure);
}

}  // namespace exepatcher
