/*
 * Describes a dialog as a table of plain records and turns such records into a template. The build
 * function begins a builder with the frame and title, then feeds it the table row by row through a
 * switch that picks the add call for the row's kind. Other code also reads the table by itself, to
 * check a parsed template or to write a resource script, so a row's place and values serve as
 * expected results as well as input.
 */
#pragma once
// The patcher's dialog, control by control, as both tests and the terminal demo build it.

#include <cstdint>
#include <string>
#include <vector>

#include "exepatcher/dialog_template.h"

namespace dialog_fixture {

enum class Kind { kPush, kStatic, kGroup, kUpDown, kEdit, kCheck, kCombo };

// One control of a test dialog.
struct Control {
  Kind kind;
  std::int16_t x, y, cx, cy;
  // A group box is added without its id and its item reads back as 0xFFFF, so a group row must
  // carry 0xFFFF to compare equal.
  std::uint16_t id;
  std::string text;
  // Joined to the fixed style of the kind. The push button and combo box calls take no extra
  // style, so a value here is dropped for those two.
  std::uint32_t extra_style = 0;
};

// The controls of the patcher's dialog, in template order.
inline std::vector<Control> patcher_controls() {
  using enum Kind;
  return {
      {kStatic, 1, 1, 212, 12, 121, "-- including Quenby addon 2.29"},
      {kGroup, 2, 11, 183, 18, 0xFFFF, "Executable to patch"},
      {kStatic, 9, 18, 170, 10, 117, "C:\\Games\\MG0102\\Mg0102.exe"},
      {kPush, 188, 16, 32, 12, 116, "Browse"},
      {kStatic, 9, 34, 50, 12, 0xFFFF, "Game start year"},
      {kEdit, 64, 33, 28, 12, 105, "2001", exepatcher::kEsNumber},
      {kUpDown, 92, 33, 6, 12, 104, ""},
      {kCheck, 110, 30, 130, 12, 110, "Disable unprotected contracts"},
      {kStatic, 9, 46, 50, 12, 0xFFFF, "Game speed"},
      {kCombo, 64, 45, 35, 100, 108, ""},
      {kCheck, 110, 41, 130, 12, 111, "Enable harder AI tactics"},
      {kStatic, 9, 58, 50, 12, 0xFFFF, "Idle sensitivity"},
      {kCombo, 64, 57, 35, 80, 109, ""},
      {kCheck, 110, 52, 130, 12, 112, "Enable coloured attributes"},
      {kCheck, 110, 63, 130, 12, 113, "Hide non-public bids"},
      {kStatic, 9, 70, 50, 12, 0xFFFF, "Window"},
      {kCombo, 58, 69, 42, 100, 122, ""},
      {kCheck, 110, 74, 130, 12, 114, "Patch editor year"},
      {kPush, 2, 88, 30, 12, 100, "OK"},
      {kPush, 62, 88, 40, 12, 103, "Detect"},
      {kPush, 126, 88, 40, 12, 101, "Uninstall"},
      {kPush, 188, 88, 32, 12, 102, "Cancel"},
  };
}

// Adds one control to a builder with the add call of its kind.
inline bool add_control(exepatcher::DialogTemplateBuilder& b, const Control& c) {
  switch (c.kind) {
    case Kind::kPush: return b.add_push_button(c.x, c.y, c.cx, c.cy, c.id, c.text);
    case Kind::kStatic: return b.add_static_text(c.x, c.y, c.cx, c.cy, c.id, c.text, c.extra_style);
    case Kind::kGroup: return b.add_group_box(c.x, c.y, c.cx, c.cy, c.text, c.extra_style);
    case Kind::kUpDown: return b.add_up_down(c.x, c.y, c.cx, c.cy, c.id, c.extra_style);
    case Kind::kEdit: return b.add_edit(c.x, c.y, c.cx, c.cy, c.id, c.text, c.extra_style);
    case Kind::kCheck: return b.add_check_box(c.x, c.y, c.cx, c.cy, c.id, c.text, c.extra_style);
    case Kind::kCombo: return b.add_combo_box(c.x, c.y, c.cx, c.cy, c.id);
  }
  // Reached only if kind holds a value outside the enumeration, which then counts as a failed add.
  return false;
}

// Builds the patcher's dialog template.
inline exepatcher::DialogTemplateBuilder build_patcher_dialog() {
  auto b = exepatcher::DialogTemplateBuilder::begin(100, 100, 222, 102,
                                                    "Hollin's MG0102 patcher v3.12", 0);
  for (const Control& c : patcher_controls()) add_control(*b, c);
  // Copies the builder out of the local that begin filled, so the caller owns an independent one.
  return *b;
}

}  // namespace dialog_fixture
