#include "framework/platform/sdl/sdl_library.h"

#include "base/shared_library.h"

namespace platform {
namespace {

LoadedFunctions<SdlLibrary> open_sdl() {
  LoadedFunctions<SdlLibrary> loaded;
  SharedLibrary library("libSDL2-2.0.so.0");
  bool found = library.is_open();
#define KIT_SDL_FIND(name) found = found && library.find(#name, loaded.functions.name);
  KIT_SDL_FUNCTIONS(KIT_SDL_FIND)
#undef KIT_SDL_FIND
  if (!found) loaded.why_not = "SDL2 could not be loaded: " + library.why_not();
  return loaded;
}

}  // namespace

const SdlLibrary* sdl_library(std::string* why_not) {
  // Never destroyed, so that what is closed while the program exits can still call through it.
  static const auto* sdl = new LoadedFunctions<SdlLibrary>(open_sdl());
  return sdl->get(why_not);
}

}  // namespace platform
