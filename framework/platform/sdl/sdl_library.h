#pragma once
// SDL2, opened when a back end first needs it rather than when the program starts: a batch run
// or a run without a display then never loads it, nor the window-system and sound libraries it
// brings with it. SDL's header still gives the types and constants.

#include <SDL.h>

#include <string>

namespace platform {

// The functions of SDL2 that the back ends call. SDL_BlitSurface is a macro for SDL_UpperBlit.
#define KIT_SDL_FUNCTIONS(X)            \
  X(SDL_AudioStreamAvailable)           \
  X(SDL_AudioStreamFlush)               \
  X(SDL_AudioStreamGet)                 \
  X(SDL_AudioStreamPut)                 \
  X(SDL_CloseAudioDevice)               \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateSystemCursor)             \
  X(SDL_CreateWindow)                   \
  X(SDL_DestroyWindow)                  \
  X(SDL_FreeAudioStream)                \
  X(SDL_FreeCursor)                     \
  X(SDL_FreeSurface)                    \
  X(SDL_GetCurrentVideoDriver)          \
  X(SDL_GetCursor)                      \
  X(SDL_GetDefaultCursor)               \
  X(SDL_GetDesktopDisplayMode)          \
  X(SDL_GetError)                       \
  X(SDL_GetWindowSize)                  \
  X(SDL_GetWindowSurface)               \
  X(SDL_InitSubSystem)                  \
  X(SDL_LockAudioDevice)                \
  X(SDL_MinimizeWindow)                 \
  X(SDL_NewAudioStream)                 \
  X(SDL_OpenAudioDevice)                \
  X(SDL_PauseAudioDevice)               \
  X(SDL_PollEvent)                      \
  X(SDL_QuitSubSystem)                  \
  X(SDL_SetCursor)                      \
  X(SDL_SetHint)                        \
  X(SDL_ShowCursor)                     \
  X(SDL_ShowSimpleMessageBox)           \
  X(SDL_ShowWindow)                     \
  X(SDL_UnlockAudioDevice)              \
  X(SDL_UpdateWindowSurfaceRects)       \
  X(SDL_UpperBlit)                      \
  X(SDL_WaitEvent)                      \
  X(SDL_WaitEventTimeout)

// SDL2's functions, each under its own name: `sdl.SDL_CreateWindow(...)`.
struct SdlLibrary {
#define KIT_SDL_POINTER(name) decltype(&::name) name = nullptr;
  KIT_SDL_FUNCTIONS(KIT_SDL_POINTER)
#undef KIT_SDL_POINTER
};

// SDL2 from "libSDL2-2.0.so.0", opened on the first call; null when it cannot be opened or lacks
// a function, with the reason in `why_not` (when given). Later calls give the first one's result.
const SdlLibrary* sdl_library(std::string* why_not);

}  // namespace platform
