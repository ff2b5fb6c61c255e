/*
 * Draws one named scene into an in-memory canvas and writes it as a bitmap or region file.
 * run_picmake first lets parse collect the option values as text, then converts size, variant and
 * output format one after another, and creates the canvas only when these have passed. draw_scene
 * fills the canvas, one of two encoders turns it into bytes, and write_picture_file puts them on
 * disk. Bad arguments leave through refuse, which adds the usage text.
 */
#include "tools/picmake/command.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ascii_case.h"
#include "tools/picmake/canvas.h"
#include "tools/picmake/picture_files.h"
#include "tools/picmake/scenes.h"

namespace {

// Large enough for any screen the game runs on, small enough that a typing slip cannot ask for
// gigabytes.
constexpr int largest_side = 8192;

// Ends without a line break because print_usage continues the line with the scene names.
constexpr const char* usage =
    "usage: picmake --scene NAME --size WIDTHxHEIGHT --out FILE [--variant N]\n"
    "Draws a picture into FILE: a 24-bit bitmap for .bmp, a 5-6-5 region file for .rgn, .mbr\n"
    "and .hsr. Scenes:";

// Values stay as typed until run_picmake converts them, so its messages can quote the user's own
// text. The default variant is text too and goes through the same conversion as a given one.
struct Options {
  std::string scene;
  std::string size;
  std::string out;
  std::string variant = "0";
};

enum class OutputFormat { bitmap, region };

// Fills `options` from `--name value` pairs; false with `error` set when they do not fit.
bool parse(const std::vector<std::string>& arguments, Options* options, std::string* error) {
  // Names sit at even positions and their values at odd ones, hence the step of two. An option
  // given twice keeps its last value.
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& name = arguments[i];
    std::string* target = name == "--scene"     ? &options->scene
                          : name == "--size"    ? &options->size
                          : name == "--out"     ? &options->out
                          : name == "--variant" ? &options->variant
                                                : nullptr;
    if (!target) {
      *error = "unknown argument '" + name + "'";
      return false;
    }
    // The bounds test must come first, since a name at the very end has no element after it.
    // Refusing empty values here is what lets the check after the loop read an empty field as an
    // option that was not given.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      *error = name + " needs a value";
      return false;
    }
    *target = arguments[i + 1];
  }
  if (options->scene.empty() || options->size.empty() || options->out.empty()) {
    *error = "--scene, --size and --out are all needed";
    return false;
  }
  return true;
}

// The whole number that is all of `text`.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12px" yields 12 without an
  // error code and only the comparison of `end` refuses it. Empty text and numbers too large for
  // an int do set the code. A leading minus is accepted, a leading plus or blank is not.
  if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Width and height from "WIDTHxHEIGHT", each from 1 to the largest side.
std::optional<std::pair<int, int>> size_of(std::string_view text) {
  // Splits at the first lower-case x. "640x480x2" leaves "480x2" as the height, which whole_number
  // refuses.
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = whole_number(text.substr(0, cross));
  const std::optional<int> height = whole_number(text.substr(cross + 1));
  const auto fits = [](std::optional<int> side) {
    // A side that was no number counts as not fitting, so both optionals hold a value when they
    // are dereferenced below. At the limit, 8192 x 8192 makes 67,108,864 pixels of three
    // components each.
    return side && *side >= 1 && *side <= largest_side;
  };
  if (!fits(width) || !fits(height)) return std::nullopt;
  return std::pair{*width, *height};
}

std::optional<OutputFormat> format_of(std::string_view path) {
  // The last dot counts, so "a.b.bmp" is a bitmap. For a dot that belongs to a folder, as in
  // "out.d/pic", the extension becomes "d/pic", which matches nothing.
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = path.substr(dot + 1);
  if (equal_ignoring_case(extension, "bmp")) return OutputFormat::bitmap;
  for (std::string_view region : {"rgn", "mbr", "hsr"})
    if (equal_ignoring_case(extension, region)) return OutputFormat::region;
  return std::nullopt;
}

constexpr const char* help_details =
    "\n"
    "  --scene NAME          one of the scenes above\n"
    "  --size WIDTHxHEIGHT   each side from 1 to 8192\n"
    "  --out FILE            .bmp, .rgn, .mbr or .hsr; an existing file is replaced only once\n"
    "                        the new one is complete\n"
    "  --variant N           a whole number that varies the colours (0 by default)\n"
    "  --help                print this text\n"
    "Exit codes: 0 the picture was written; 1 it could not be, or the arguments are wrong.\n";

void print_usage(std::ostream& stream) {
  stream << usage;
  for (std::string_view name : scene_names()) stream << ' ' << name;
  stream << "\n";
}

// Reports a bad argument with the usage and gives its exit code.
int refuse(std::ostream& errors, const std::string& error) {
  errors << "picmake: " << error << "\n";
  print_usage(errors);
  return 1;
}

}  // namespace

int run_picmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors) {
  // Help is recognised only as the sole argument; next to others, "--help" reaches parse and is
  // refused as unknown.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    print_usage(output);
    output << help_details;
    return 0;
  }
  Options options;
  std::string error;
  if (!parse(arguments, &options, &error)) return refuse(errors, error);
  const auto size = size_of(options.size);
  if (!size)
    return refuse(errors, "--size must be WIDTHxHEIGHT, each from 1 to " +
                              std::to_string(largest_side) + ", not '" + options.size + "'");
  const std::optional<int> variant = whole_number(options.variant);
  if (!variant)
    return refuse(errors, "--variant must be a whole number, not '" + options.variant + "'");
  // The format is settled before anything is drawn, so a wrong extension costs no rendering.
  const std::optional<OutputFormat> format = format_of(options.out);
  if (!format)
    return refuse(errors, "the file '" + options.out + "' is no .bmp, .rgn, .mbr or .hsr");

  Canvas canvas(size->first, size->second);
  // The scene name is checked only here, by draw_scene itself. An unknown one ends the run before
  // any bytes are encoded or written.
  if (!draw_scene(options.scene, *variant, canvas))
    return refuse(errors, "there is no scene '" + options.scene + "'");
  const std::vector<uint8_t> bytes =
      *format == OutputFormat::bitmap ? bitmap_file_bytes(canvas) : region_file_bytes(canvas);
  std::string failure;
  // A failed write is reported without the usage text, since the arguments were accepted by then.
  if (!write_picture_file(options.out, bytes, &failure)) {
    errors << "picmake: unable to write '" << options.out << "': " << failure << "\n";
    return 1;
  }
  return 0;
}
