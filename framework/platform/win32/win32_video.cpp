#include "framework/platform/win32/win32_video.h"

#include <windows.h>

#include <cstdio>
#include <deque>
#include <vector>

#include "base/windows_1252.h"
#include "framework/platform/win32/win32_front_surface.h"
#include "framework/support/message_log.h"

namespace platform {
namespace {

constexpr const char* window_class_name = "main";
constexpr int icon_resource = 104;
// Messages that post_message puts into the thread's queue carry the kit's number above this
// base, so that nothing on the way (a code page conversion of a character) changes them.
constexpr UINT posted_message_base = WM_APP;
constexpr UINT posted_message_last = 0xBFFF;

constexpr DWORD windowed_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD full_screen_style = WS_POPUP | WS_SYSMENU;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A program started from the desktop gets a console of its own beside its window; once the
// window shows, that console is only in the way. One shared with a command prompt stays.
void release_own_console() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

// A mouse position as the kit packs it: the low 32 bits of lparam, x low and y high.
int64_t client_position(LPARAM lparam) {
  return static_cast<int64_t>(static_cast<uint32_t>(lparam));
}

class Win32Video : public Video {
 public:
  explicit Win32Video(HINSTANCE instance) : instance_(instance) {}
  ~Win32Video() override {
    close_device();
    destroy_window();
    UnregisterClassA(window_class_name, instance_);
  }

  const char* name() const override { return "win32"; }
  bool has_viewer() const override { return true; }

  DisplayMetrics metrics() const override {
    DisplayMetrics metrics;
    metrics.frame_width = GetSystemMetrics(SM_CXFIXEDFRAME);
    metrics.frame_height = GetSystemMetrics(SM_CYFIXEDFRAME);
    metrics.caption_height = GetSystemMetrics(SM_CYCAPTION);
    RECT desktop{};
    if (GetWindowRect(GetDesktopWindow(), &desktop)) {
      metrics.desktop_width = desktop.right - desktop.left;
      metrics.desktop_height = desktop.bottom - desktop.top;
    }
    metrics.screen_width = GetSystemMetrics(SM_CXSCREEN);
    metrics.screen_height = GetSystemMetrics(SM_CYSCREEN);
    return metrics;
  }

  // The outer size comes from the system's own measure of the decorations, so that the client
  // area is exactly the asked size whatever the frame looks like.
  bool create_window(const WindowPlacement& placement) override {
    if (window_) return false;
    const DWORD style = placement.full_screen ? full_screen_style : windowed_style;
    int x = 0;
    int y = 0;
    int width = placement.outer_width;
    int height = placement.outer_height;
    if (!placement.full_screen) {
      RECT outer{0, 0, placement.client_width, placement.client_height};
      if (!AdjustWindowRectEx(&outer, style, FALSE, 0)) return false;
      x = placement.x;
      y = placement.y;
      width = outer.right - outer.left;
      height = outer.bottom - outer.top;
    }
    procedure_ = placement.procedure;
    window_ = CreateWindowExA(0, window_class_name, placement.title.c_str(), style, x, y, width,
                              height, nullptr, nullptr, instance_, this);
    if (!window_) procedure_ = nullptr;
    return window_ != nullptr;
  }
  void show_window() override {
    if (!window_) return;
    release_own_console();
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
  }
  void minimise_window() override {
    if (window_) ShowWindow(window_, SW_MINIMIZE);
  }
  void destroy_window() override {
    if (window_) {
      ReleaseCapture();
      SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    window_ = nullptr;
    procedure_ = nullptr;
  }
  bool has_window() const override { return window_ != nullptr; }

  // GDI is the device: it is there as soon as the window is.
  bool open_device() override {
    device_open_ = window_ != nullptr;
    return device_open_;
  }
  bool set_cooperative_level(bool full_screen) override {
    full_screen_ = full_screen;
    return device_open_;
  }
  // In a window GDI converts our 16-bit pixels for the desktop, whatever its depth; full screen
  // asks the display for the program's size.
  bool set_display_mode(int width, int height, int bits_per_pixel) override {
    if (!device_open_ || bits_per_pixel != 16) return false;
    if (!full_screen_) return true;
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
    mode_changed_ = true;
    SetWindowPos(window_, HWND_TOP, 0, 0, width, height, SWP_NOACTIVATE);
    return true;
  }

  Surface* create_front_surface() override {
    if (!device_open_) return nullptr;
    RECT client{};
    if (!GetClientRect(window_, &client)) return nullptr;
    masks_ = wants_555_pixels() ? masks_555 : masks_565;
    front_ =
        std::make_unique<DibFrontSurface>(client.right - client.left, client.bottom - client.top,
                                          masks_, [this](const PixelRect& rect) { present(rect); });
    if (!front_->created()) front_.reset();
    return front_.get();
  }

  std::unique_ptr<MemorySurface> create_memory_surface(int width, int height) override {
    return make_memory_surface(width, height, masks_);
  }

  void close_device() override {
    front_.reset();
    if (mode_changed_) ChangeDisplaySettingsA(nullptr, 0);
    mode_changed_ = false;
    device_open_ = false;
  }

  bool peek_message() override {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) take(message);
    return !queue_.empty();
  }
  Message get_message() override {
    while (queue_.empty()) {
      MSG message;
      if (GetMessageA(&message, nullptr, 0, 0) == -1) return Message{msg::quit, 0, 0};
      take(message);
    }
    Message message = queue_.front();
    queue_.pop_front();
    return message;
  }
  void wait_for_message(int milliseconds) override {
    if (!queue_.empty()) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds < 0 ? INFINITE : milliseconds, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
  // Through the thread's queue, so that a posted message keeps its place among the window's.
  void post_message(const Message& message) override {
    if (message.message == msg::quit) {
      PostQuitMessage(static_cast<int>(message.wparam));
      return;
    }
    const bool posted =
        message.message <= posted_message_last - posted_message_base &&
        PostThreadMessageA(GetCurrentThreadId(), posted_message_base + message.message,
                           static_cast<WPARAM>(message.wparam),
                           static_cast<LPARAM>(message.lparam));
    if (!posted) queue_.push_back(message);
  }

  PointerHandle load_pointer(int resource) override {
    return add_pointer(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource)));
  }
  PointerHandle system_pointer(SystemPointer which) override {
    return add_pointer(LoadCursorA(nullptr, which == SystemPointer::wait ? IDC_WAIT : IDC_ARROW));
  }
  // Pointers from resources are shared by the system and freed with the program; only the
  // handle is given up.
  void destroy_pointer(PointerHandle pointer) override {
    if (pointer <= 0 || pointer > static_cast<int>(pointers_.size())) return;
    HCURSOR& cursor = pointers_[pointer - 1];
    if (cursor && chosen_ == cursor) chosen_ = nullptr;
    cursor = nullptr;
  }
  void set_pointer(PointerHandle pointer) override {
    if (pointer <= 0 || pointer > static_cast<int>(pointers_.size()) || !pointers_[pointer - 1])
      return;
    chosen_ = pointers_[pointer - 1];
    SetCursor(chosen_);
  }
  PointerHandle current_pointer() const override {
    const HCURSOR cursor = GetCursor();
    for (size_t i = 0; i < pointers_.size(); ++i)
      if (pointers_[i] && pointers_[i] == cursor) return static_cast<PointerHandle>(i + 1);
    return 0;
  }
  void show_pointer(bool show) override { ShowCursor(show ? TRUE : FALSE); }

  void message_box(const char* title, const char* text) override {
    const std::vector<std::string> details = take_box_details();  // in the log for the viewer
    if (MessageBoxA(window_, text ? text : "", title ? title : "", MB_OK) != 0) return;
    for (const std::string& detail : details)
      std::fprintf(stderr, "%s\n", utf8_from_windows_1252(detail).c_str());
    std::fprintf(stderr, "%s: %s\n", utf8_from_windows_1252(title ? title : "").c_str(),
                 utf8_from_windows_1252(text ? text : "").c_str());
  }

  // What the window procedure does with a message for our window; false leaves it to the
  // system's default handling.
  bool handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

 private:
  // Copies a changed rectangle of the front surface to the window.
  void present(const PixelRect& rect) {
    if (!window_ || !front_ || rect.width() <= 0 || rect.height() <= 0) return;
    HDC window_dc = GetDC(window_);
    if (!window_dc) return;
    BitBlt(window_dc, rect.left, rect.top, rect.width(), rect.height(), front_->device_context(),
           rect.left, rect.top, SRCCOPY);
    ReleaseDC(window_, window_dc);
  }

  void paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC window_dc = BeginPaint(window, &paint);
    if (window_dc && front_) {
      const RECT& area = paint.rcPaint;
      BitBlt(window_dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
             front_->device_context(), area.left, area.top, SRCCOPY);
    }
    EndPaint(window, &paint);
  }

  void take(const MSG& message) {
    if (message.message == WM_QUIT) {
      push(msg::quit, message.wParam);
    } else if (!message.hwnd && message.message >= posted_message_base &&
               message.message <= posted_message_last) {
      push(message.message - posted_message_base, message.wParam, message.lParam);
    } else {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  void push(uint32_t message, uint64_t wparam = 0, int64_t lparam = 0) {
    queue_.push_back(Message{message, wparam, lparam});
  }

  // A press keeps the mouse until every button is up, so that a release outside the window is
  // not lost and the button never stays held in the input state.
  void track_buttons(HWND window, bool down) {
    if (down) {
      SetCapture(window);
    } else if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0 && (GetKeyState(VK_RBUTTON) & 0x8000) == 0) {
      ReleaseCapture();
    }
  }

  PointerHandle add_pointer(HCURSOR cursor) {
    if (!cursor) return 0;
    pointers_.push_back(cursor);
    return static_cast<PointerHandle>(pointers_.size());
  }

  HINSTANCE instance_;
  HWND window_ = nullptr;
  bool device_open_ = false;
  bool full_screen_ = false;
  bool mode_changed_ = false;
  PixelMasks masks_ = masks_565;
  std::unique_ptr<DibFrontSurface> front_;
  std::deque<Message> queue_;
  std::vector<HCURSOR> pointers_;
  HCURSOR chosen_ = nullptr;
};

bool Win32Video::handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_ACTIVATE:
      push(msg::activate, wparam);
      // The default handling gives the window the keyboard focus.
      DefWindowProcA(window, message, wparam, lparam);
      return true;
    case WM_ACTIVATEAPP: push(msg::activate_app, wparam); return true;
    case WM_PAINT:
      // The section still holds the last picture: show it at once, then let the program
      // repaint as it would on a display that keeps nothing.
      paint(window);
      push(msg::paint);
      return true;
    case WM_ERASEBKGND: *result = 1; return true;  // the paint covers the whole area
    case WM_CLOSE: push(msg::close); return true;
    case WM_KEYDOWN: push(msg::key_down, wparam); return true;
    case WM_CHAR: {
      const int character = windows_1252_from_ansi_character(static_cast<unsigned char>(wparam));
      if (character >= 0) push(msg::character, static_cast<uint64_t>(character));
      return true;
    }
    case WM_MOUSEMOVE: push(msg::mouse_move, 0, client_position(lparam)); return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
      track_buttons(window, down);
      push(message, 0, client_position(lparam));
      return true;
    }
    case WM_SETCURSOR:
      // The class has no pointer of its own: over the client area the program's choice stays.
      if (LOWORD(lparam) != HTCLIENT || !chosen_) return false;
      SetCursor(chosen_);
      *result = TRUE;
      return true;
    default: return false;
  }
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* video = reinterpret_cast<Win32Video*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  LRESULT result = 0;
  if (video && video->handle(window, message, wparam, lparam, &result)) return result;
  return DefWindowProcA(window, message, wparam, lparam);
}

// Whether a window can be made at all: without a desktop (a session with no display) the
// creation fails, and the program runs without one.
bool window_can_be_created(HINSTANCE instance, std::string* why_not) {
  HWND probe = CreateWindowExA(0, window_class_name, "", windowed_style, 0, 0, 1, 1, nullptr,
                               nullptr, instance, nullptr);
  if (!probe) {
    if (why_not)
      *why_not = "no window can be created (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  DestroyWindow(probe);
  return true;
}

}  // namespace

int windows_1252_from_ansi_character(unsigned char character) {
  if (GetACP() == 1252) return character;
  const char byte = static_cast<char>(character);
  wchar_t unit = 0;
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &unit, 1) != 1) return -1;
  return windows_1252_from_code_point(static_cast<char32_t>(unit));
}

std::unique_ptr<Video> create_win32_video(std::string* why_not) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA window_class{};
  window_class.style = 0;  // no double clicks: a second press is a press
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(icon_resource));
  window_class.lpszClassName = window_class_name;
  if (!RegisterClassA(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    if (why_not) *why_not = "the window class cannot be registered";
    return nullptr;
  }
  if (!window_can_be_created(instance, why_not)) {
    UnregisterClassA(window_class_name, instance);
    return nullptr;
  }
  return std::make_unique<Win32Video>(instance);
}

}  // namespace platform
