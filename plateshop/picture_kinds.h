#pragma once
// The four kinds of picture the editor makes. All are region files; they differ only in the
// rectangle of the screen that is kept, whether the bitmap is dimmed, their file names and the
// picture a fresh buffer starts from.

#include "framework/graphics/graph.h"

enum class PictureKind { menubar, background, history, help };

struct PictureKindInfo {
  PictureKind kind;
  const char* buffer_file;      // relative: it lives in the current folder
  const char* backup_file;      // where batch mode keeps the buffer while it runs
  const char* default_setting;  // folder setting of the default picture
  const char* default_file;
  int bitmap_flags;  // for load_bitmap
  ScreenRect kept;   // inclusive
  const char* batch_extension;
  const char* default_missing_text;  // logged when the default picture cannot be opened
  const char* buffer_failure_text;   // shown when the buffer file cannot be created
};

// The row of `kind` in the table of picture kinds.
const PictureKindInfo& picture_kind_info(PictureKind kind);
