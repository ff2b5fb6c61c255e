#pragma once
// The terminal dialog without the terminal: controls laid out in character cells, their state,
// focus, and what each key or click does. The ncurses front end only draws it and feeds it input.

#include <cstdint>
#include <string>
#include <vector>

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

// One control of the shown dialog and its state. Texts are Windows-1252.
struct TerminalControl {
  DialogItem item;
  CellRect cell;
  std::string text;
  bool checked = false;
  std::vector<std::string> entries;  // combo box
  int selection = -1;
  int lower = 0, upper = 100, position = 0;  // up-down
  int buddy = -1;                            // up-down: index of its buddy control
  bool enabled = true;
  bool bold = false;
};

// The dialog's controls, focus and open combo list, driven by keys and clicks.
class TerminalDialogModel : public DialogControls {
 public:
  // Lays out `view` with `dlu_per_column` horizontal and 8 vertical dialog units per cell.
  TerminalDialogModel(const DialogView& view, DialogProcedure& procedure, int dlu_per_column = 3);

  // Sends the initialisation to the procedure and focuses the first control that takes focus.
  void start();
  void press(DialogKey key, char character = 0);
  // A click at a cell inside the frame (row 0, column 0 is the first inner cell).
  void click(int row, int col);

  bool ended() const { return ended_; }
  int result() const { return result_; }
  int focus() const { return focus_; }
  int open_list() const { return open_list_; }  // index of the combo whose list is open, or -1
  int list_cursor() const { return list_cursor_; }
  CellRect list_rect() const;  // cells of the open list
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const std::string& title() const { return title_; }
  const std::vector<TerminalControl>& controls() const { return controls_; }
  // Index of the control with an id, or -1.
  int index_of(std::uint16_t id) const;

  std::string text(std::uint16_t id) const override;
  void set_text(std::uint16_t id, std::string_view text) override;
  bool checked(std::uint16_t id) const override;
  void set_checked(std::uint16_t id, bool checked) override;
  int insert_combo_entry(std::uint16_t id, int index, std::string_view text) override;
  int combo_entry_count(std::uint16_t id) const override;
  int combo_selection(std::uint16_t id) const override;
  void set_combo_selection(std::uint16_t id, int index) override;
  void set_up_down_range(std::uint16_t id, int lower, int upper) override;
  void set_up_down_buddy(std::uint16_t id, std::uint16_t buddy_id) override;
  int up_down_position(std::uint16_t id) const override;
  void set_up_down_position(std::uint16_t id, int position) override;
  void enable(std::uint16_t id, bool enabled) override;
  bool enabled(std::uint16_t id) const override;
  void set_bold(std::uint16_t id, bool bold) override;
  void end_dialog(int result) override;

 private:
  TerminalControl* find(std::uint16_t id);
  const TerminalControl* find(std::uint16_t id) const;
  bool takes_focus(int index) const;
  void move_focus(int step);
  void activate(int index);
  void step_combo(int index, int step);
  void step_up_down(int up_down, int step);
  int up_down_of(int buddy) const;
  int position_of(const TerminalControl& up_down) const;
  void write_position(TerminalControl& up_down, int position);
  void type_into(int index, DialogKey key, char character);
  void press_in_list(DialogKey key);
  void command(int index, Notification code);

  DialogProcedure& procedure_;
  std::vector<TerminalControl> controls_;
  std::string title_;
  int rows_ = 0, cols_ = 0;
  int focus_ = -1;
  int open_list_ = -1;
  int list_cursor_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace exepatcher
