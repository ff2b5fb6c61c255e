#include "framework/printing/cairo_cups/fontconfig_library.h"

#include "base/shared_library.h"

namespace {

LoadedFunctions<FontconfigLibrary> open_fontconfig() {
  LoadedFunctions<FontconfigLibrary> loaded;
  SharedLibrary library("libfontconfig.so.1");
  bool found = library.is_open();
#define KIT_FONTCONFIG_FIND(name) found = found && library.find(#name, loaded.functions.name);
  KIT_FONTCONFIG_FUNCTIONS(KIT_FONTCONFIG_FIND)
#undef KIT_FONTCONFIG_FIND
  if (!found) loaded.why_not = "fontconfig could not be loaded: " + library.why_not();
  return loaded;
}

}  // namespace

const FontconfigLibrary* fontconfig_library(std::string* why_not) {
  // Never destroyed, so that what is closed while the program exits can still call through it.
  static const auto* fontconfig = new LoadedFunctions<FontconfigLibrary>(open_fontconfig());
  return fontconfig->get(why_not);
}
