// What a peer's screen asks to print reaches the printer through the stream's print hook.

#include "framework/printing/screen_printing.h"

#include <gtest/gtest.h>

#include "framework/network/screen_transmission.h"
#include "framework/screens/display.h"
#include "tests/framework/printing/printing_fixture.h"

namespace {

// The hooks are shared by the whole program, so they are installed for each test and emptied
// afterwards.
class ScreenPrintingTest : public PrintingFixture {
 protected:
  ScreenPrintingTest() { install_screen_printing(); }
  ~ScreenPrintingTest() override { set_screen_stream_hooks({}); }

  void print(const ReceivedDrawing* drawing) {
    // A failed ASSERT leaves this helper at once, so a null hook is never called.
    ASSERT_NE(screen_stream_hooks().print, nullptr);
    screen_stream_hooks().print(0, drawing);
  }
};

TEST_F(ScreenPrintingTest, DrawingListPrintsAtItsCharactersPerLine) {
  ReceivedDrawing drawing;
  // The kind serves as the characters per line, so the 13 characters split into 10 and 3. The
  // empty line is missing from the result because pages_of() skips blank lines.
  drawing.kind = 10;
  drawing.lines = {"Table", "", "0123456789abc"};
  print(&drawing);
  EXPECT_EQ(pages_of(printed_file()),
            (std::vector<std::vector<std::string>>{{"Table", "0123456789", "abc"}}));
}

TEST_F(ScreenPrintingTest, ListWithoutAUsableCountPrintsEightyAcross) {
  ReceivedDrawing drawing;
  // A negative count falls back to 80, which splits 90 characters into 80 and 10.
  drawing.kind = -3;
  drawing.lines = {std::string(90, 'x')};
  print(&drawing);
  EXPECT_EQ(pages_of(printed_file()),
            (std::vector<std::vector<std::string>>{{std::string(80, 'x'), std::string(10, 'x')}}));
}

TEST_F(ScreenPrintingTest, PrintWithoutLinesLeavesNoFile) {
  print(nullptr);
  ReceivedDrawing empty;
  print(&empty);
  EXPECT_TRUE(printed_files().empty());
}

}  // namespace
