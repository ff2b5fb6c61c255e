#include "framework/printing/cairo_cups/cairo_library.h"

#include "base/shared_library.h"

namespace {

LoadedFunctions<CairoLibrary> open_cairo() {
  LoadedFunctions<CairoLibrary> loaded;
  SharedLibrary library("libcairo.so.2");
  bool found = library.is_open();
#define KIT_CAIRO_FIND(name) found = found && library.find(#name, loaded.functions.name);
  KIT_CAIRO_FUNCTIONS(KIT_CAIRO_FIND)
#undef KIT_CAIRO_FIND
  if (!found) loaded.why_not = "cairo could not be loaded: " + library.why_not();
  return loaded;
}

}  // namespace

const CairoLibrary* cairo_library(std::string* why_not) {
  // Never destroyed, so that what is closed while the program exits can still call through it.
  static const auto* cairo = new LoadedFunctions<CairoLibrary>(open_cairo());
  return cairo->get(why_not);
}
