// A dialog template as the patcher's terminal dialog takes it: parsed, laid out in character
// cells and driven by the patcher's own dialog procedure with keys and clicks, as a player would.
// The input's first byte counts the steps that follow it, one byte each (below 0xC0 a key, from
// 0xC0 on a click at a cell); the rest is the template. The executable the procedure works on
// does not exist, so every button that opens it only says so.

#include <cstdint>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>

#include "exepatcher/patcher_cli.h"
#include "exepatcher/patcher_dialog.h"
#include "exepatcher/terminal_dialog_model.h"
#include "fuzz/common/fuzz_support.h"

namespace {

using namespace exepatcher;

constexpr DialogKey keys[] = {DialogKey::kTab,       DialogKey::kBackTab,  DialogKey::kUp,
                              DialogKey::kDown,      DialogKey::kLeft,     DialogKey::kRight,
                              DialogKey::kEnter,     DialogKey::kSpace,    DialogKey::kEscape,
                              DialogKey::kBackspace, DialogKey::kCharacter};
constexpr char typed[] = "0123456789-x ";

// A stream that keeps nothing: the messages the flows show.
class Nowhere : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

void take_step(TerminalDialogModel& model, uint8_t step) {
  if (step >= 0xC0) {
    model.click((step >> 3) & 0x07, (step & 0x07) * 9);
    return;
  }
  const DialogKey key = keys[step % std::size(keys)];
  model.press(key, typed[(step / std::size(keys)) % (sizeof typed - 1)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data, size);
  const std::span<const uint8_t> steps = input.subspan(1, std::min<size_t>(input[0], size - 1));
  const auto view = parse_dialog_template(input.subspan(1 + steps.size()));
  if (!view) return 0;

  Nowhere nowhere;
  std::ostream quiet(&nowhere);
  PrintingUi ui(quiet, quiet);
  PatcherState state{fuzz::scratch_folder() + "/no-such/Mg0102.exe", ""};
  const ReleaseSets sets;
  PatcherDialog procedure(state, sets, ui, nullptr);
  TerminalDialogModel model(*view, procedure);
  model.start();
  for (uint8_t step : steps) {
    if (model.ended()) break;
    take_step(model, step);
  }
  return 0;
}
