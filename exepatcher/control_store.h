#pragma once
// The values of a dialog's controls, kept once for every way of showing the dialog without the
// system's own controls: the terminal dialog draws and drives them, the command-line mode sets and
// reads them. The controls are the
// items of the dialog's template, and the rules are those of the Windows controls the template
// names: a combo box refuses an entry inserted past its end, its text is the selected entry's, an
// up-down's position is the number its buddy shows, calls naming an id that no control has do
// nothing, and the last end of the dialog sets its result.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exepatcher/dialog_template.h"
#include "exepatcher/dialog_controls.h"

namespace exepatcher {

// One control of the dialog and its values. Texts are Windows-1252.
struct ControlState {
  DialogItem item;
  std::string text;
  bool checked = false;
  std::vector<std::string> entries;          // combo box
  int selection = -1;                        // combo box: the selected entry, -1 for none
  int lower = 0, upper = 100, position = 0;  // up-down
  int buddy = -1;                            // up-down: index of its buddy control
  bool enabled = true;
  bool bold = false;
};

class ControlStore : public DialogControls {
 public:
  // One control per item of `view`; an up-down's buddy is the control just before it.
  explicit ControlStore(const DialogView& view);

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

  // Text of a combo entry, empty when there is none.
  std::string combo_entry(std::uint16_t id, int index) const;
  bool bold(std::uint16_t id) const;
  bool ended() const { return ended_; }
  // The result of the last end_dialog; 0 before any.
  int result() const { return result_; }

  const std::vector<ControlState>& controls() const { return controls_; }
  // Index of the control with an id, or -1.
  int index_of(std::uint16_t id) const;

 protected:
  ControlState& control_at(int index) { return controls_[static_cast<std::size_t>(index)]; }
  const ControlState& control_at(int index) const {
    return controls_[static_cast<std::size_t>(index)];
  }
  // The position an up-down shows: its buddy's number when that is one within range.
  int position_of(const ControlState& up_down) const;
  // Stores an up-down's position, kept within its range, and shows it in its buddy.
  void write_position(ControlState& up_down, int position);

 private:
  ControlState* find(std::uint16_t id);
  const ControlState* find(std::uint16_t id) const;

  std::vector<ControlState> controls_;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace exepatcher
