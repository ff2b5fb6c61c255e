// Printing on Windows where no printer is installed (a test machine): nothing is printed, no
// dialog waits for a player, and the log says why. A count per line below 1 is refused before
// anything else.

#include <gtest/gtest.h>

#include <string>

// clang-format off
#include <windows.h>
#include <winspool.h>
// clang-format on

#include "framework/printing/print_lines.h"
#include "framework/support/message_log.h"
#include "tests/framework/support/support_fixture.h"

namespace {

// The log goes to a scratch folder of its own.
class GdiPrinting : public SupportTest {};

bool printer_installed() {
  DWORD size = 0;
  GetDefaultPrinterA(nullptr, &size);
  return size > 0;
}

TEST_F(GdiPrinting, CountPerLineBelowOneIsRefusedBeforeAnyDialog) {
  const char* lines[] = {"Round 1"};
  EXPECT_EQ(print_lines(lines, 1, 0), 0);
  EXPECT_NE(last_report_text().find("asked for 0 characters per line"), std::string::npos)
      << last_report_text();
}

TEST_F(GdiPrinting, WithoutAPrinterNothingIsPrintedAndTheLogSaysWhy) {
  if (printer_installed()) GTEST_SKIP() << "a printer is installed: its dialog would wait";
  const char* lines[] = {"Round 1", nullptr, "Leeds 2 - 1 Hull"};
  struct Case {
    const char* what;
    const char* const* lines;
    int count;
  };
  for (const Case& c : {Case{"lines", lines, 3}, Case{"no line list", nullptr, 0}}) {
    EXPECT_EQ(print_lines(c.lines, c.count, 80), 0) << c.what;
    EXPECT_NE(last_report_text().find("no printer is installed"), std::string::npos)
        << c.what << ": " << last_report_text();
  }
}

}  // namespace
