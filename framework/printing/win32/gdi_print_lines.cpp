// Printing plain text lists on Windows: the player picks a printer in the system's print dialog,
// and the laid-out lines are drawn on its device context in a stretched fixed-pitch font.

// clang-format off
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/platform/win32/program_window.h"
#include "framework/printing/page_layout.h"
#include "framework/printing/print_lines.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* unit = "printer";
constexpr const char* fixed_pitch_face = "Courier";

void note(int line, const std::string& text) {
  report_error(unit, line, ("print_lines() : " + text).c_str(), severity_note);
}

std::string dialog_failure_text(DWORD error) {
  switch (error) {
    case PDERR_NODEFAULTPRN: return "no printer is installed";
    case PDERR_PRINTERNOTFOUND: return "the chosen printer was not found";
    case PDERR_CREATEICFAILURE: return "the printer's device context could not be made";
    default: break;
  }
  char text[48];
  std::snprintf(text, sizeof text, "the print dialog failed (0x%04lX)",
                static_cast<unsigned long>(error));
  return text;
}

// Whether the system knows a printer to print on. Without one the dialog would only stop the
// program with a box of its own and then end as if the player had cancelled it.
bool has_default_printer() {
  DWORD size = 0;
  GetDefaultPrinterA(nullptr, &size);
  return size > 0;
}

// What the print dialog hands back: the chosen printer's device context and its settings, all
// given back to the system when this goes.
class ChosenPrinter {
 public:
  ChosenPrinter() = default;
  ~ChosenPrinter() {
    if (dialog_.hDC) DeleteDC(dialog_.hDC);
    if (dialog_.hDevMode) GlobalFree(dialog_.hDevMode);
    if (dialog_.hDevNames) GlobalFree(dialog_.hDevNames);
  }
  ChosenPrinter(const ChosenPrinter&) = delete;
  ChosenPrinter& operator=(const ChosenPrinter&) = delete;

  // Shows the dialog over the program's window: false when there is no printer, or the player
  // cancelled the dialog or it failed, with the note said.
  bool ask() {
    if (!has_default_printer()) {
      note(__LINE__, dialog_failure_text(PDERR_NODEFAULTPRN) + ", so nothing is printed");
      return false;
    }
    dialog_ = PRINTDLGA{};
    dialog_.lStructSize = sizeof dialog_;
    dialog_.hwndOwner = platform::program_window();
    dialog_.Flags = PD_RETURNDC;
    dialog_.nFromPage = 1;
    dialog_.nToPage = 1;
    dialog_.nCopies = 1;
    if (PrintDlgA(&dialog_) && dialog_.hDC) return true;
    const DWORD error = CommDlgExtendedError();
    note(__LINE__, error ? dialog_failure_text(error) + ", so nothing is printed"
                         : "the print dialog was cancelled, so nothing is printed");
    return false;
  }

  HDC dc() const { return dialog_.hDC; }
  std::string name() const {
    if (!dialog_.hDevNames) return "?";
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(dialog_.hDevNames));
    if (!names) return "?";
    std::string device(reinterpret_cast<const char*>(names) + names->wDeviceOffset);
    GlobalUnlock(dialog_.hDevNames);
    return device;
  }

 private:
  PRINTDLGA dialog_{};
};

// The device's printable area in its pixels, with its unprintable margins as the offsets.
PrintableArea printable_area_of(HDC dc) {
  PrintableArea area;
  area.width = GetDeviceCaps(dc, HORZRES);
  area.height = GetDeviceCaps(dc, VERTRES);
  area.offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
  area.offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
  return area;
}

// A font object, deleted with its owner.
class Font {
 public:
  // The fixed-pitch face at the device's default height, every character `width` pixels wide.
  explicit Font(int width)
      : font_(CreateFontA(0, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          FIXED_PITCH | FF_MODERN, fixed_pitch_face)) {}
  ~Font() {
    if (font_) DeleteObject(font_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  HFONT get() const { return font_; }

 private:
  HFONT font_;
};

// Draws every page; false when the device would not start one.
bool draw_pages(HDC dc, const PageLayout& layout, HFONT font) {
  for (const PrintedPage& page : layout.pages) {
    if (StartPage(dc) <= 0) return false;
    // Some drivers reset the device context with every page.
    const HGDIOBJ before = SelectObject(dc, font);
    for (const PlacedLine& line : page.lines)
      TextOutA(dc, int(std::lround(line.x)), int(std::lround(line.y)), line.text.data(),
               int(line.text.size()));
    SelectObject(dc, before);
    if (EndPage(dc) <= 0) return false;
  }
  return true;
}

// Lays the lines out on the device and draws them into the started document: false, with the
// note said, when the pages could not all be drawn.
bool print_document(HDC dc, const char* const* lines, int line_count, int characters_per_line) {
  // The height of the device's default font, taken before ours is selected.
  TEXTMETRICA metrics{};
  if (!GetTextMetricsA(dc, &metrics)) {
    note(__LINE__, "the printer gave no text metrics");
    return false;
  }
  const PageLayout layout = lay_out_lines(lines, line_count, characters_per_line,
                                          printable_area_of(dc), metrics.tmHeight);
  if (layout.pages.empty()) {
    note(__LINE__, "nothing to print");
    return true;
  }
  const Font font(std::max(1, int(layout.character_width)));
  if (!font.get()) {
    note(__LINE__, std::string("no font '") + fixed_pitch_face + "' to print in");
    return false;
  }
  if (!draw_pages(dc, layout, font.get())) {
    note(__LINE__, "the printer would not take a page");
    return false;
  }
  return true;
}

}  // namespace

int print_lines(const char* const* lines, int line_count, int characters_per_line) {
  if (lines && characters_per_line < 1) {
    note(__LINE__, "asked for " + std::to_string(characters_per_line) +
                       " characters per line, so nothing is printed");
    return 0;
  }
  ChosenPrinter printer;
  if (!printer.ask()) return 0;
  DOCINFOA document{};
  document.cbSize = sizeof document;
  document.lpszDocName = print_document_name;
  if (StartDocA(printer.dc(), &document) < 1) {
    note(__LINE__, "printer '" + printer.name() + "' would not start a document");
    return 0;
  }
  const bool drawn = print_document(printer.dc(), lines, line_count, characters_per_line);
  // A started document is always ended, so that the pages drawn so far are not held back.
  if (EndDoc(printer.dc()) <= 0) {
    note(__LINE__, "printer '" + printer.name() + "' did not take the document");
    return 0;
  }
  if (!drawn) return 0;
  note(__LINE__, "sent to printer '" + printer.name() + "'");
  return 1;
}
