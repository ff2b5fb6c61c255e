#pragma once
// The terminal dialog without the terminal: the dialog's controls laid out in character cells,
// focus, the open combo list, and what each key or click does to the controls' values. The
// ncurses front end only draws it and feeds it input.

#include <cstdint>
#include <string>
#include <vector>

#include "exepatcher/control_store.h"
#include "exepatcher/dialog_template.h"
#include "exepatcher/terminal_dialog.h"

namespace exepatcher {

// A rectangle of character cells inside the dialog's frame.
struct CellRect {
  int row = 0, col = 0, rows = 1, cols = 1;
  bool contains(int r, int c) const {
    return r >= row && r < row + rows && c >= col && c < col + cols;
  }
};

// Keys the dialog understands.
enum class DialogKey {
  kTab,
  kBackTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kEnter,
  kSpace,
  kEscape,
  kBackspace,
  kCharacter
};

// The controls' values are those of the store; this adds where each control sits and how the
// keyboard and the mouse reach it.
class TerminalDialogModel : public ControlStore {
 public:
  // Lays out `view` with `dlu_per_column` horizontal and 8 vertical dialog units per cell.
  TerminalDialogModel(const DialogView& view, DialogProcedure& procedure, int dlu_per_column = 3);

  // Sends the initialisation to the procedure and focuses the first control that takes focus.
  void start();
  void press(DialogKey key, char character = 0);
  // A click at a cell inside the frame (row 0, column 0 is the first inner cell).
  void click(int row, int col);

  int focus() const { return focus_; }
  int open_list() const { return open_list_; }  // index of the combo whose list is open, or -1
  int list_cursor() const { return list_cursor_; }
  CellRect list_rect() const;  // cells of the open list
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const std::string& title() const { return title_; }
  // The cells of the control at `index`.
  const CellRect& cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

  // A disabled control also gives up the focus and its open list.
  void enable(std::uint16_t id, bool enabled) override;

 private:
  bool takes_focus(int index) const;
  void move_focus(int step);
  void activate(int index);
  void step_combo(int index, int step);
  void step_up_down(int up_down, int step);
  int up_down_of(int buddy) const;
  void type_into(int index, DialogKey key, char character);
  void press_in_list(DialogKey key);
  void command(int index, Notification code);

  DialogProcedure& procedure_;
  std::vector<CellRect> cells_;  // one per control, in the store's order
  std::string title_;
  int rows_ = 0, cols_ = 0;
  int focus_ = -1;
  int open_list_ = -1;
  int list_cursor_ = 0;
};

}  // namespace exepatcher
