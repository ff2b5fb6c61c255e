#include "framework/printing/cairo_cups/cups_library.h"

#include "base/shared_library.h"

namespace {

LoadedFunctions<CupsLibrary> open_cups() {
  LoadedFunctions<CupsLibrary> loaded;
  SharedLibrary library("libcups.so.2");
  bool found = library.is_open();
#define KIT_CUPS_FIND(name) found = found && library.find(#name, loaded.functions.name);
  KIT_CUPS_FUNCTIONS(KIT_CUPS_FIND)
#undef KIT_CUPS_FIND
  if (!found) loaded.why_not = "libcups could not be loaded: " + library.why_not();
  return loaded;
}

}  // namespace

const CupsLibrary* cups_library(std::string* why_not) {
  // Never destroyed, so that what is closed while the program exits can still call through it.
  static const auto* cups = new LoadedFunctions<CupsLibrary>(open_cups());
  return cups->get(why_not);
}
