# FreeType for the Windows build, compiled from the source that scripts/windows-sources unpacked,
# with none of its optional companions (zlib, bzip2, PNG, HarfBuzz, Brotli): the kit reads plain
# TrueType files.
set(KIT_WINDOWS_SOURCES "${CMAKE_BINARY_DIR}/sources" CACHE PATH
    "Where scripts/windows-sources unpacked the libraries the Windows build compiles")
if(NOT EXISTS "${KIT_WINDOWS_SOURCES}/freetype/CMakeLists.txt")
  message(FATAL_ERROR "No FreeType source in ${KIT_WINDOWS_SOURCES}: run scripts/windows-sources")
endif()

foreach(companion ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${companion} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
# Its own warnings are not ours to mend.
add_subdirectory("${KIT_WINDOWS_SOURCES}/freetype" "${CMAKE_BINARY_DIR}/freetype" EXCLUDE_FROM_ALL)
target_compile_options(freetype PRIVATE -w)
add_library(Freetype::Freetype ALIAS freetype)
