/*
 * Settles the destination first, since a queue's own paper, or A4 without a queue, decides the
 * layout. The lines are then laid out, drawn into one PDF in memory, and those bytes are submitted
 * to the queue or written to a file. Each step that fails leaves a note with its reason and ends
 * the call with 0, except a refused job, which falls back to the file.
 */
#include "framework/printing/print_lines.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/printing/cairo_cups/cups_queue.h"
#include "framework/printing/cairo_cups/fixed_pitch_face.h"
#include "framework/printing/cairo_cups/pdf_pages.h"
#include "framework/printing/page_layout.h"
#include "framework/printing/pdf_file.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* unit = "printer";

void note(int line, const std::string& text) {
  report_error(unit, line, ("print_lines() : " + text).c_str(), severity_note);
}

// Where the pages go, as a print dialog would have settled it: the queue the player named, else
// the default one; null for a PDF file. A named queue that is missing means a file, not some
// other printer.
std::unique_ptr<CupsQueue> choose_queue() {
  const char* wanted = std::getenv("PLATESHOP_PRINTER");
  std::unique_ptr<CupsQueue> queue = CupsQueue::find(wanted);
  // An unset or empty variable asks for no particular queue, so finding none is not worth a note
  // here.
  if (!queue && wanted && *wanted)
    note(__LINE__,
         std::string("no print queue called '") + wanted + "', so the pages go to a file");
  return queue;
}

int keep_in_file(const std::vector<uint8_t>& pdf) {
  std::string failure;
  const std::optional<std::string> path = write_pdf_file(print_document_name, pdf, failure);
  if (!path) {
    note(__LINE__, "unable to write the pages to a file: " + failure);
    return 0;
  }
  note(__LINE__, "pages written to " + *path);
  return 1;
}

}  // namespace

int print_lines(const char* const* lines, int line_count, int characters_per_line) {
  // Null `lines` gets past this check whatever the count is: the layout then has no pages, and the
  // call ends below as nothing to print.
  if (lines && characters_per_line < 1) {
    note(__LINE__, "asked for " + std::to_string(characters_per_line) +
                       " characters per line, so nothing is printed");
    return 0;
  }
  const std::unique_ptr<CupsQueue> queue = choose_queue();
  const Paper paper = queue ? queue->paper() : a4_paper();
  const FixedPitchFace face;
  if (!face.face()) {
    note(__LINE__, "no fixed-pitch face to print in");
    return 0;
  }
  const PageLayout layout = lay_out_lines(lines, line_count, characters_per_line,
                                          printable_area(paper), default_line_height(face));
  // Also the way out when the paper has no room for one line or one character, or when the list is
  // a single null entry.
  if (layout.pages.empty()) {
    note(__LINE__, "nothing to print");
    return 1;
  }
  std::string failure;
  const std::optional<std::vector<uint8_t>> pdf =
      render_pdf(layout, paper, face, print_document_name, failure);
  if (!pdf) {
    note(__LINE__, "unable to draw the pages: " + failure);
    return 0;
  }
  if (!queue) return keep_in_file(*pdf);
  const int job = queue->submit(print_document_name, *pdf, failure);
  if (job > 0) {
    note(__LINE__, "sent to print queue '" + queue->name() + "' as job " + std::to_string(job));
    return 1;
  }
  // A queue that refuses the job must not lose the pages.
  note(__LINE__, "print queue '" + queue->name() + "' did not take the pages: " + failure);
  // The file keeps the layout made for the queue's paper; nothing is laid out again for A4.
  return keep_in_file(*pdf);
}
