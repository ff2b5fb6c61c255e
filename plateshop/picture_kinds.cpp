/*
 * Holds the fixed data of each picture kind in one constant table and hands out its rows by
 * reference; the rows last for the whole run, so a caller may keep the reference.
 */
#include "plateshop/picture_kinds.h"

#include <cstddef>
#include <iterator>

#include "framework/graphics/bitmap.h"

namespace {

constexpr int bitmap_flag_plain = 1;

// The kept rectangle is inclusive, so a picture measures one more than the difference: help's {0,
// 0, 400, 300} is 401 x 301.
constexpr PictureKindInfo picture_kinds[] = {
    {PictureKind::menubar,
     "~MB.MBR",
     "~mbback.tmp",
     "MG3_DATA",
     "game.mbr",
     bitmap_flag_plain,
     {0, 0, 121, 799},
     "MBR",
     "Unable to open default menubar picture",
     "Unable to open menubar picture buffer file"},
    {PictureKind::background,
     "~BG.RGN",
     "~bgback.tmp",
     "BF_DATA",
     "default_pic.rgn",
     bitmap_flag_dim,
     {0, 0, 1279, 799},
     "RGN",
     "Unable to open default background picture",
     "Unable to open background picture buffer file"},
    {PictureKind::history,
     "~HIS.HSR",
     "~hisback.tmp",
     "MG3_HISTORY",
     "default.hsr",
     bitmap_flag_plain,
     {0, 0, 257, 335},
     "HSR",
     "Unable to open default history picture",
     "Unable to open history picture buffer file"},
    {PictureKind::help,
     "~HELP.RGN",
     "~helpback.tmp",
     "MG3_HELP",
     "help.rgn",
     bitmap_flag_plain,
     {0, 0, 400, 300},
     "RGN",
     "Unable to open default help picture",
     "Unable to open help picture buffer file"},
};

// The table is indexed by the kind itself.
static_assert([] {
  for (size_t i = 0; i < std::size(picture_kinds); ++i)
    if (picture_kinds[i].kind != static_cast<PictureKind>(i)) return false;
  // The loop alone would pass with the last row missing; the count catches that. A fifth kind
  // needs a row and a new count here.
  return std::size(picture_kinds) == 4;
}());

}  // namespace

const PictureKindInfo& picture_kind_info(PictureKind kind) {
  return picture_kinds[static_cast<size_t>(kind)];
}
