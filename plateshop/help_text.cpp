/*
 * Builds the text of --help from two fixed halves with a list made at run time between them. main
 * calls it with the folders it has just worked out from argv[0], prints the result to standard
 * output and returns 0 without reaching win_main. The figures and names are typed out here by
 * hand, not taken from the tables that the program runs on.
 */
#include "plateshop/help_text.h"

namespace {

// The picture sizes repeat the inclusive rectangles of picture_kinds.cpp, so each is one more than
// the last column and row: the menubar's 0 to 121 by 0 to 799 is 122 x 800, and the history's 257
// and 335 give 258 x 336. A change there has to be made here too, and the same goes for the buffer
// names. This half ends on the line that introduces the folder list, so no other text may follow
// that line here.
constexpr const char* usage =
    "plateshop: the picture editor of the Matchgrid 01/02 kit, and its batch converter.\n"
    "\n"
    "Usage:\n"
    "  plateshop               open the editor, a 1280 x 802 window\n"
    "  plateshop -b FOLDER     convert every bitmap FOLDER/x.bmp into a background FOLDER/x.RGN\n"
    "                          (1280 x 800, dimmed)\n"
    "  plateshop -m FOLDER     ... into a menubar picture x.MBR (122 x 800)\n"
    "  plateshop -hy FOLDER    ... into a history picture x.HSR (258 x 336)\n"
    "  plateshop -hp FOLDER    ... into a help picture x.RGN (401 x 301)\n"
    "  plateshop --help        print this text\n"
    "\n"
    "  -ignoreenv (in any case) may stand anywhere: every folder setting then takes its\n"
    "  default. The switches are written in lower case. The editor reads uncompressed 24-bit\n"
    "  Windows bitmaps (*.bmp in any case); a larger bitmap is cut, a smaller one leaves black\n"
    "  at the right and at the bottom. A bitmap that cannot be read is shown and writes\n"
    "  nothing. Only one copy of plateshop runs at a time.\n"
    "\n"
    "In the editor, the menubar down the left edge does everything: Load converts a bitmap\n"
    "into a picture buffer (~MB.MBR, ~BG.RGN, ~HIS.HSR, ~HELP.RGN in the current folder) or\n"
    "copies a picture file into it; Save writes a buffer out under a name you choose; Test\n"
    "History and Test Help show your picture in the game's viewers; Test Pictures shows the\n"
    "pictures of MG3_PICTURES as backgrounds; Exit asks, then ends. Escape ends at once.\n"
    "\n"
    "Folder settings (environment variables; set but empty means the current folder):\n"
    "  BF_DATA, MG3_DATA   fonts, language database, default pictures (default: data)\n"
    "  MG3_HISTORY         history pictures, the guide plateshop.his (default: history)\n"
    "  MG3_HELP            help pictures, the guide plateshop.elp (default: help)\n"
    "  MG3_PICTURES        pictures (default: pictures)\n"
    "  MG3_DEBUG           the message log (default: the current folder)\n"
    "  MG3_TACTICS         (default: data)\n"
    "  MG3_TEMP            printed pages kept as PDF files (default: the current folder)\n"
    "  MG3_PREFS           (default: the current folder)\n"
    "  MG3_TRAINING, MG3_SOUNDS, MG3_QSTART (default: training, sounds, qstart)\n"
    "  A default folder that the current folder does not hold is taken from the data\n"
    "  installed with plateshop, the first of these that holds it:\n";

// Starts with an empty line to set it off from the folder list. The backup names and the exit
// codes repeat picture_kinds.cpp and entry.h and must change along with them. Adjacent literals
// are joined with nothing between them, so each line needs its own newline, and a wrapped line is
// indented by hand to its column.
constexpr const char* rest =
    "\n"
    "Display, sound, language and printing:\n"
    "  PLATESHOP_VIDEO         sdl (default): a window; without a display plateshop runs\n"
    "                          without one. null: no window; boxes go to standard error.\n"
    "  PLATESHOP_PIXEL_FORMAT  565 (default) or 555: the 16-bit layout of the screen\n"
    "  PLATESHOP_INPUT         with null: a file of scripted input, one message a line:\n"
    "                          key CODE, char CODE, move X Y, left-down, left-up, right-down,\n"
    "                          right-up, activate 0|1, paint, close, quit CODE. Without it, or\n"
    "                          once it is used up, the editor ends.\n"
    "  PLATESHOP_AUDIO         sdl (default): the system's sound output (SDL_AUDIODRIVER\n"
    "                          picks another); without a sound card plateshop runs silent.\n"
    "                          null: sounds are taken and play to nobody.\n"
    "  LC_ALL, LC_MESSAGES, LANG  the language of the editor's texts\n"
    "  PLATESHOP_PRINTER       the CUPS queue that printed pages go to (default: the default\n"
    "                          queue); with no queue they are kept as a PDF file in MG3_TEMP\n"
    "                          and the message log names it\n"
    "\n"
    "Files:\n"
    "  ~MB.MBR ~BG.RGN ~HIS.HSR ~HELP.RGN  the picture buffers, in the current folder, kept\n"
    "                          from run to run\n"
    "  ~mbback.tmp ~bgback.tmp ~hisback.tmp ~helpback.tmp  their backups while a batch run\n"
    "                          converts; after a run that was cut short, the next run of\n"
    "                          plateshop puts the buffers back from them first\n"
    "  msg.out, msg0000.out... the message log, in the MG3_DEBUG folder: every note and error,\n"
    "                          with the file each failure is about\n"
    "  in the data folder      the fonts (*.fnt, symbol.ttf, small.t2k, medium.t2k,\n"
    "                          large.t2k), language.ldb, game.mbr, default_pic.rgn;\n"
    "                          history/default.hsr and help/help.rgn beside it\n"
    "\n"
    "Exit codes:\n"
    "  0  success: every bitmap of the folder converted, the editor left, or this text\n"
    "  1  failure: a bitmap or the folder not converted, a bad command line, the editor\n"
    "     could not start, or another copy of it is running\n";

}  // namespace

// The folders keep the order they are given in, one to a line and indented by four spaces; the
// text before them tells the reader that the first one holding a folder is used, so the order
// matters.
std::string help_text(const std::vector<std::string>& installed_data_folders) {
  std::string text = usage;
  for (const std::string& folder : installed_data_folders) text += "    " + folder + "\n";
  // An empty list would leave the introducing line with nothing under it, so a line says why
  // instead.
  if (installed_data_folders.empty()) text += "    (the program's own folder is unknown)\n";
  return text + rest;
}
