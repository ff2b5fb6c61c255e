/*
 * Checks the command line, makes the font in memory and writes it out, reporting the result as an
 * exit code. Arguments are first collected as text, then the size is converted, and the output
 * file comes last, so a refused argument or an unusable font never reaches it. The first failure
 * ends the run with one message; only a badly formed argument list prints the usage as well.
 */
#include "tools/fntmake/command.h"

#include <charconv>

#include "tools/fntmake/bitmap_font.h"

namespace {

// The help text states this limit in words of its own, so change both together.
constexpr int largest_pixel_size = 256;

constexpr const char* usage =
    "usage: fntmake --font FILE.ttf --size PIXELS --out FILE.fnt\n"
    "Renders the Windows-1252 characters of an outline font at PIXELS pixels per em into a\n"
    "bitmap font file.\n";

constexpr const char* help_details =
    "\n"
    "  --font FILE.ttf  any TrueType (or other outline) font file\n"
    "  --size PIXELS    1 to 256\n"
    "  --out FILE.fnt   the bitmap font; an existing file is replaced only once the new one is\n"
    "                   complete. Put it in the editor's BF_DATA folder under the name of the\n"
    "                   font it replaces (arial_narrow_10.fnt, arial_14.fnt...).\n"
    "  --help           print this text\n"
    "Exit codes: 0 the font was written; 1 it could not be made, or the arguments are wrong.\n";

// An empty string means the option was not given. The size stays text so that a refusal can quote
// it as typed.
struct Options {
  std::string font;
  std::string size;
  std::string out;
};

// Fills `options` from `--name value` pairs; false with `error` set when they do not fit.
bool parse(const std::vector<std::string>& arguments, Options* options, std::string* error) {
  // Steps over a name and its value together. A repeated option overwrites the earlier value, so
  // the last one counts.
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& name = arguments[i];
    std::string* target = name == "--font"   ? &options->font
                          : name == "--size" ? &options->size
                          : name == "--out"  ? &options->out
                                             : nullptr;
    if (!target) {
      *error = "unknown argument '" + name + "'";
      return false;
    }
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      *error = name + " needs a value";
      return false;
    }
    *target = arguments[i + 1];
  }
  // Also catches an empty argument list, for which the loop does not run.
  if (options->font.empty() || options->size.empty() || options->out.empty()) {
    *error = "--font, --size and --out are all needed";
    return false;
  }
  return true;
}

// The pixel size in `text`, or 0 when it is not a whole number from 1 to the largest size.
int pixel_size_of(const std::string& text) {
  int size = 0;
  // from_chars stops at the first character that does not fit and reports overflow in `code`. For
  // "12px" it reads 12 but `end` stops short of the text's end, so the result is 0, as it is for
  // "300", which is above the limit.
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), size);
  const bool whole = code == std::errc() && end == text.data() + text.size();
  return whole && size >= 1 && size <= largest_pixel_size ? size : 0;
}

}  // namespace

int run_fntmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    output << usage << help_details;
    return 0;
  }
  Options options;
  std::string error;
  if (!parse(arguments, &options, &error)) {
    errors << "fntmake: " << error << "\n" << usage;
    return 1;
  }
  const int pixel_size = pixel_size_of(options.size);
  if (pixel_size == 0) {
    errors << "fntmake: --size must be a whole number of pixels from 1 to " << largest_pixel_size
           << ", not '" << options.size << "'\n";
    return 1;
  }
  FontFile font;
  // The save runs only when the font was made, and both steps report through the same `error`.
  if (!make_bitmap_font(options.font, pixel_size, &font, &error) ||
      !save_bitmap_font(options.out, font, &error)) {
    errors << "fntmake: " << error << "\n";
    return 1;
  }
  return 0;
}
