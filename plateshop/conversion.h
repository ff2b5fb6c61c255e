#pragma once
// Bitmaps into the picture buffers: the conversion of one bitmap into a kind's buffer file, the
// start of each buffer from its kind's default picture, and the plain file copy with which
// pictures are loaded into the buffers and saved out of them.

#include "framework/graphics/region.h"
#include "plateshop/picture_kinds.h"

// Makes sure each kind has its buffer file, starting a missing one from the kind's default
// picture. A buffer that exists is never replaced, so pictures survive from run to run.
void prepare_buffer_files();

// Converts one bitmap into the kind's picture, held in `region`, whose pixels are reused when it
// already has the picture's size. False after an error box; `region` may then be empty.
bool convert_to_region(PictureKind kind, const char* bitmap_file, OwnedRegion& region);

// The same picture as convert_to_region, composed in memory without drawing on the screen, for
// the batch run, where nobody sees the screen.
bool compose_region(PictureKind kind, const char* bitmap_file, OwnedRegion& region);

// Saves a picture converted from `bitmap_file` into the kind's buffer file. Returns 1, else 0
// after an error box, with the buffer as it was.
int save_into_buffer(PictureKind kind, const char* bitmap_file, const REGION& region);

// Converts one bitmap into the kind's buffer file. Returns 1 when the buffer now holds it, else 0
// after an error box, with the buffer as it was.
int convert_bitmap(PictureKind kind, const char* bitmap_file);

// Copies `source` to `destination`, which is replaced only once the whole copy is written.
// Returns 1, or 0 after an error box, with the destination as it was.
// The boxes name the files as the caller knows them: "Unable to open input file" and "Unable to
// open output file" unless it says otherwise.
struct CopyFailureTexts {
  const char* source_unopened = "Unable to open input file";
  const char* destination_unopened = "Unable to open output file";
};
int copy_file(const char* source, const char* destination, const CopyFailureTexts& texts = {});
