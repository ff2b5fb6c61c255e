#pragma once
// A print queue of the CUPS server that libcups talks to (CUPS_SERVER, else the local one), and
// a PDF document handed to it as one job.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/printing/cairo_cups/paper.h"

typedef struct cups_dest_s cups_dest_t;
typedef struct _cups_dinfo_s cups_dinfo_t;
struct CupsLibrary;

class CupsQueue {
 public:
  // The queue called `name`, or the server's default queue for null or empty; null when there
  // is none, no server answers or libcups cannot be loaded.
  static std::unique_ptr<CupsQueue> find(const char* name);
  ~CupsQueue();
  CupsQueue(const CupsQueue&) = delete;
  CupsQueue& operator=(const CupsQueue&) = delete;

  const std::string& name() const { return name_; }
  // The queue's default sheet and its unprintable margins; A4 when the queue does not say.
  Paper paper() const;
  // Sends `pdf` as a job named `title` (Windows-1252): the job number, or 0 with `failure` said.
  int submit(const std::string& title, std::span<const uint8_t> pdf, std::string& failure);

 private:
  CupsQueue(const CupsLibrary& cups, cups_dest_t* destination);

  const CupsLibrary& cups_;
  cups_dest_t* destination_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  std::string name_;
};
