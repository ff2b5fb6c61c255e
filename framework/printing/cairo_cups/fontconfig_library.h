#pragma once
// fontconfig, opened when the printing face is first looked for rather than when the program
// starts. Its header still gives the types and constants.

#include <fontconfig/fontconfig.h>

#include <string>

// The functions of fontconfig that finding the printing face calls.
#define KIT_FONTCONFIG_FUNCTIONS(X) \
  X(FcConfigSubstitute)             \
  X(FcDefaultSubstitute)            \
  X(FcFontMatch)                    \
  X(FcNameParse)                    \
  X(FcPatternAddInteger)            \
  X(FcPatternDestroy)               \
  X(FcPatternGetString)

// fontconfig's functions, each under its own name: `fontconfig.FcFontMatch(...)`.
struct FontconfigLibrary {
#define KIT_FONTCONFIG_POINTER(name) decltype(&::name) name = nullptr;
  KIT_FONTCONFIG_FUNCTIONS(KIT_FONTCONFIG_POINTER)
#undef KIT_FONTCONFIG_POINTER
};

// fontconfig from "libfontconfig.so.1", opened on the first call; null when it cannot be opened
// or lacks a function, with the reason in `why_not` (when given). Later calls give the first
// one's result.
const FontconfigLibrary* fontconfig_library(std::string* why_not);
