/*
 * Finds a print queue through the run-time table of libcups functions, reads its default sheet and
 * sends it a PDF as a job. A queue object owns the destination and the info copied for it, and the
 * requests for the sheet and the job use both. The info may be null: the sheet then falls back to
 * A4, and a job is turned down before it is created. A job is created, started, written and
 * finished in that order.
 */
#include "framework/printing/cairo_cups/cups_queue.h"

#include "base/windows_1252.h"
#include "framework/printing/cairo_cups/cups_library.h"

namespace {

constexpr double points_per_hundredth_mm = 72.0 / 2540.0;

std::string last_cups_error(const CupsLibrary& cups) {
  const char* text = cups.cupsLastErrorString();
  return text && *text ? text : "no reason given";
}

}  // namespace

std::unique_ptr<CupsQueue> CupsQueue::find(const char* name) {
  const CupsLibrary* cups = cups_library(nullptr);
  if (!cups) return nullptr;
  cups_dest_t* destination =
      cups->cupsGetNamedDest(CUPS_HTTP_DEFAULT, name && *name ? name : nullptr, nullptr);
  if (!destination) return nullptr;
  return std::unique_ptr<CupsQueue>(new CupsQueue(*cups, destination));
}

CupsQueue::CupsQueue(const CupsLibrary& cups, cups_dest_t* destination)
    : cups_(cups),
      destination_(destination),
      info_(cups_.cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destination)),
      name_(destination->name ? destination->name : "") {}

CupsQueue::~CupsQueue() {
  if (info_) cups_.cupsFreeDestInfo(info_);
  cups_.cupsFreeDests(1, destination_);
}

Paper CupsQueue::paper() const {
  cups_size_t size{};
  // A size of zero or less counts as no answer, like a failed call.
  if (!info_ || !cups_.cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, destination_, info_, 0, &size) ||
      size.width <= 0 || size.length <= 0)
    return a4_paper();
  const double k = points_per_hundredth_mm;
  return {size.width * k, size.length * k, size.left * k,
          size.top * k,   size.right * k,  size.bottom * k};
}

int CupsQueue::submit(const std::string& title, std::span<const uint8_t> pdf,
                      std::string& failure) {
  if (!info_) {
    failure = "the queue could not be asked what it takes (" + last_cups_error(cups_) + ")";
    return 0;
  }
  const std::string job_title = utf8_from_windows_1252(title);
  int job = 0;
  // Status codes up to this one mean success, some with options ignored or substituted. The job
  // number must be positive too, since 0 tells the caller of failure.
  if (cups_.cupsCreateDestJob(CUPS_HTTP_DEFAULT, destination_, info_, &job, job_title.c_str(), 0,
                              nullptr) > IPP_STATUS_OK_CONFLICTING ||
      job <= 0) {
    failure = "the job was refused (" + last_cups_error(cups_) + ")";
    return 0;
  }
  if (cups_.cupsStartDestDocument(CUPS_HTTP_DEFAULT, destination_, info_, job, job_title.c_str(),
                                  CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
      cups_.cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data()),
                                 pdf.size()) != HTTP_STATUS_CONTINUE ||
      cups_.cupsFinishDestDocument(CUPS_HTTP_DEFAULT, destination_, info_) >
          IPP_STATUS_OK_CONFLICTING) {
    // The reason is read before the cancel, which is itself a libcups call and may replace the
    // last error.
    failure = "the document did not reach the queue (" + last_cups_error(cups_) + ")";
    // The job already exists here, so it is cancelled rather than left without its document.
    cups_.cupsCancelDestJob(CUPS_HTTP_DEFAULT, destination_, job);
    return 0;
  }
  return job;
}
