#pragma once
// libcups, opened when a print queue is first looked for rather than when the program starts, so
// that a run that never prints never loads it nor the network and security libraries behind it.
// Its header still gives the types and constants.

#include <cups/cups.h>

#include <string>

// The functions of libcups that the print queue calls.
#define KIT_CUPS_FUNCTIONS(X) \
  X(cupsCancelDestJob)        \
  X(cupsCopyDestInfo)         \
  X(cupsCreateDestJob)        \
  X(cupsFinishDestDocument)   \
  X(cupsFreeDestInfo)         \
  X(cupsFreeDests)            \
  X(cupsGetDestMediaDefault)  \
  X(cupsGetNamedDest)         \
  X(cupsLastErrorString)      \
  X(cupsStartDestDocument)    \
  X(cupsWriteRequestData)

// libcups' functions, each under its own name: `cups.cupsGetNamedDest(...)`.
struct CupsLibrary {
#define KIT_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  KIT_CUPS_FUNCTIONS(KIT_CUPS_POINTER)
#undef KIT_CUPS_POINTER
};

// libcups from "libcups.so.2", opened on the first call; null when it cannot be opened or lacks a
// function, with the reason in `why_not` (when given). Later calls give the first one's result.
const CupsLibrary* cups_library(std::string* why_not);
