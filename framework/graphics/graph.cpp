/*
 * Opens and closes the main window and the surfaces behind the drawing operations. Start-up is a
 * chain in which each step relies on earlier ones: window placement, window, device, display mode
 * and surfaces, clipper, named colours, fonts, and last a black first picture. The results go into
 * the shared graphics context, from which drawing code takes the surfaces, the screen size and the
 * pixel format. A failing step shows a box, logs a note and makes initialise_graphics return 0;
 * what was already opened stays open until close_graphics.
 */
#include "framework/graphics/graph.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "framework/graphics/colours.h"
#include "framework/graphics/cursor.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/graphics_context.h"
#include "framework/graphics/message_box.h"
#include "framework/graphics/pixel_format.h"
#include "framework/platform/video.h"
#include "framework/support/data_paths.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"

namespace {

constexpr const char* full_screen_failure =
    "Unable to initialise the graphics in full screen mode - please ensure that DirectX has been "
    "installed correctly and that your graphics adaptor supports 800 x 600 pixel resolution in "
    "16 bit colour";
constexpr const char* windowed_failure =
    "Unable to initialise the graphics in windowed mode - please ensure that DirectX has been "
    "installed correctly and that your desktop is in at least 800 x 600 pixel resolution and is "
    "in 16 bit colour";

// The context is constant-initialised, so this reference is valid in whatever order static
// initialisers run. reset_graphics_context assigns into the same object, so the reference also
// survives a reset.
GraphicsContext& state = graphics_context();

// Start-up failures show the box for the mode, then report.
int fail_start(const char* report, bool full_screen) {
  // Each caller runs while graphics_not_ready is still 1, so message_box takes its early branch
  // and uses the system's box instead of drawing on surfaces that may not exist.
  message_box("Error", full_screen ? full_screen_failure : windowed_failure);
  graph_report(report);
  return 0;
}

// Names the folder that the fonts were looked for in, for a player who has to put them there,
// with the reason the font loader gave.
void explain_missing_fonts() {
  const char* setting = get_setting_folder("BF_DATA");
  // An unset and an empty BF_DATA both fall back to the current folder, and the pointer is tested
  // before it is read.
  const std::string folder = setting && *setting ? setting : ".";
  const std::optional<std::string> existing = find_existing_path(folder);
  std::error_code error;
  std::string text =
      "initialise_graphics() : unable to load the fonts from the folder '" + folder + "' (BF_DATA)";
  // The error_code overload of is_directory returns false on failure instead of throwing. The
  // loader's reason is read here, before this function sends its own report.
  text += existing && std::filesystem::is_directory(*existing, error)
              ? ": \"" + last_report_text() + "\""
              : ", which does not exist";
  report_box_detail("Graph", __LINE__, text.c_str(), severity_note);
}

// Besides filling the placement, this stores the frame and desktop sizes in the context.
// create_surfaces reads the desktop size from there, so it must run after this.
platform::WindowPlacement window_spec(int width, int height, bool full_screen, const char* title) {
  const platform::DisplayMetrics metrics = platform::video().metrics();
  state.frame_width = metrics.frame_width;
  state.frame_height = metrics.frame_height;
  state.caption_height = metrics.caption_height + metrics.frame_height;
  state.desktop_width = metrics.desktop_width;
  state.desktop_height = metrics.desktop_height;

  platform::WindowPlacement placement;
  placement.title = title ? title : "";
  placement.full_screen = full_screen;
  placement.procedure = state.procedure;
  placement.client_width = width;
  placement.client_height = height;
  if (full_screen) {
    placement.outer_width = metrics.screen_width;
    placement.outer_height = metrics.screen_height;
    return placement;
  }
  // The stored caption height already includes one frame height. With a caption of 20 and frames
  // of 4, it is 24, and an 800 x 600 client area gives an outer size of 808 x 632.
  placement.outer_width = width + 2 * state.frame_width;
  placement.outer_height = height + state.caption_height + 2 * state.frame_height;
  // Centred on the desktop; C++ division truncates toward zero, so a window larger than the
  // desktop lands at a negative position as computed.
  placement.x = (state.desktop_width - 2 * state.frame_width - width) / 2;
  // Subtracts the same decorations as the outer height, so the whole window is centred and not
  // just its client area: on a desktop 768 high, the example above gives (768 - 24 - 8 - 600) / 2
  // = 68.
  placement.y = (state.desktop_height - state.caption_height - 2 * state.frame_height - height) / 2;
  return placement;
}

int create_surfaces(int width, int height, int surface_flags, bool full_screen) {
  platform::Video& video = platform::video();
  if (!video.set_cooperative_level(full_screen))
    return fail_start("initialise_graphics() : unable to set cooperative level", full_screen);
  // Both modes ask for 16 bits per pixel, which the 16-bit colour values rely on. Windowed mode
  // keeps the desktop's own size and changes only the depth.
  const bool mode_set = full_screen
                            ? video.set_display_mode(width, height, 16)
                            : video.set_display_mode(state.desktop_width, state.desktop_height, 16);
  if (!mode_set)
    return fail_start("initialise_graphics() : unable to set display mode", full_screen);

  state.front = video.create_front_surface();
  if (!state.front)
    return fail_start("initialise_graphics() : unable to create front surface", full_screen);

  // back_memory owns the separate surface and back merely points to it. Without the flag back is
  // the front surface itself, so drawing lands directly on the screen.
  if (surface_flags & surface_flag_back_surface) {
    state.back_memory = video.create_memory_surface(width, height);
    if (!state.back_memory)
      return fail_start("initialise_graphics() : unable to create back surface", full_screen);
    state.back = state.back_memory.get();
  } else {
    state.back = state.front;
  }

  screen_width = width;
  screen_height = height;
  state.surface_flags = surface_flags;
  if (state.front->is_lost())
    return fail_start("initialise_graphics() : unable to get surface description", full_screen);
  const platform::PixelMasks masks = state.front->masks();
  // The masks come from the surface actually obtained, because 16 bits can mean 5-6-5 or 5-5-5:
  // is_565 looks for a green mask of 0x07E0, and make_colour packs its pixels accordingly.
  screen_format = PixelFormat{32,        pixel_format_rgb_flag, 0,          16,
                              masks.red, masks.green,           masks.blue, masks.alpha};
  return 1;
}

// The clip list keeps our copies inside the window; its failures always speak of windowed mode.
int attach_clipper() {
  platform::Video& video = platform::video();
  if (!video.create_clipper())
    return fail_start("initialise_graphics() : unable to create clipper object", false);
  if (!video.bind_clipper_to_window())
    return fail_start("initialise_graphics() : unable to connect clipping object to main window",
                      false);
  if (!video.attach_clipper_to_front())
    return fail_start("initialise_graphics() : unable to add clipper object to front surface",
                      false);
  // Set only once all three steps have succeeded, so a later start-up skips the clipper only when
  // it is fully attached. close_graphics clears it again.
  state.clipper = true;
  return 1;
}

}  // namespace

void set_main_window_procedure(platform::WindowProcedure procedure) {
  state.procedure = procedure;
}

int initialise_graphics(int width, int height, int surface_flags, int font_mode, int full_screen,
                        const char* title) {
  // Holds off drawing operations until the surfaces and the pixel format are in place.
  graphics_not_ready = 1;
  platform::Video& video = platform::video();
  const bool wants_full_screen = full_screen != 0;

  load_cursor_shapes();
  set_cursor(cursor_busy);
  if (!video.create_window(window_spec(width, height, wants_full_screen, title)))
    return fail_start("initialise_system() : unable to create main window", wants_full_screen);
  video.show_window();
  if (!video.open_device())
    return fail_start("initialise_graphics() : unable to create direct draw object",
                      wants_full_screen);

  if (!create_surfaces(width, height, surface_flags, wants_full_screen)) return 0;
  if (!wants_full_screen && !state.clipper && !attach_clipper()) return 0;

  // Must come before the colours are computed: make_colour returns 0 for every colour while the
  // flag is set. The pixel format it packs with was stored by create_surfaces.
  graphics_not_ready = 0;
  compute_named_colours();

  if (!initialise_fonts(font_mode)) {
    // Goes first, while the font loader's message is still the last report; the calls below may
    // log more.
    explain_missing_fonts();
    message_box("Error", "Unable to load the fonts");
    graph_report("initialise_graphics() : unable to initialise fonts");
    return 0;
  }

  // Needs colour_black from the step above. The fill takes an exclusive right and bottom edge,
  // while the blit takes inclusive corners, hence the - 1.
  state.back->fill(platform::PixelRect{0, 0, width, height}, colour_black);
  blit_to_front(0, 0, width - 1, height - 1);
  state.full_screen = wants_full_screen ? 1 : 0;
  return 1;
}

void close_graphics() {
  platform::Video& video = platform::video();
  release_cursor_shapes();
  state.clipper = false;
  // back may point into back_memory, and front belongs to the video device, so the pointers are
  // cleared along with their owners and none is left dangling once the device closes.
  state.back_memory.reset();
  state.back = nullptr;
  state.front = nullptr;
  video.close_device();
  video.destroy_window();
  free_fonts();
}

void restore_graphics() {
  if (graphics_not_ready) return;
  if (!state.front) {
    graph_report("restore_graphics() : no front surface exists");
  } else if (state.front->is_lost() && !state.front->restore()) {
    graph_report("restore_graphics() : unable to restore front surface");
  }
  // A front surface that is missing or cannot be restored does not end the function, so the back
  // is still handled. When back is the front surface itself, this part tests the same surface
  // again.
  if (!state.back) {
    graph_report("restore_graphics() : no back surface exists");
    return;
  }
  if (state.back->is_lost() && !state.back->restore())
    graph_report("restore_graphics() : unable to restore back surface");
}

int is_full_screen() {
  return state.full_screen;
}

platform::Surface* graphics_back_surface() {
  return state.back;
}
platform::Surface* graphics_front_surface() {
  return state.front;
}
