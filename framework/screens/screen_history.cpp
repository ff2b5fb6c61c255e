// Each player's history of screens: pushing, moving through it, releasing, and the data slots
// that screen functions leave for one another.

#include <cstring>
#include <new>

#include "framework/screens/screen_manager.h"
#include "framework/support/failure_reports.h"

namespace {

constexpr const char* source_unit = "scrman";

}  // namespace

int PlayerView::modal_count() const {
  int count = 0;
  for (const auto& screen : history) count += screen->modal ? 1 : 0;
  return count;
}

// Puts a screen after the current one, makes it current and returns 1, or returns 0 when none was
// added. The setup function is not called here; the view is only marked for redrawing.
int SCREEN_MANAGER::new_screen(ScreenSetup setup, ScreenHandler handler, int modal, ScreenExit exit,
                               ScreenShutdown shutdown) {
  if (!setup || !handler) {
    report_user_error(source_unit, __LINE__,
                      "SCREEN_MANAGER::new_screen() : funcions passed are null");
    return 0;
  }
  PlayerView& view = current_view();

  // A modal screen is never in the history twice: pushing it again goes back to it.
  if (modal && view.has_screens()) {
    // Modal screens are matched by their setup function. The inner loop looks only at the newest
    // modal screen and moves there when it has the same setup; otherwise the current screen stays.
    // Either way nothing is pushed.
    for (size_t i = 0; i < view.history.size(); ++i) {
      if (!view.history[i]->modal || view.history[i]->setup != setup) continue;
      for (size_t newest = view.history.size(); newest-- > i;) {
        if (!view.history[newest]->modal) continue;
        if (view.history[newest]->setup == setup) view.current = int(newest);
        break;
      }
      return 0;
    }
  }

  // Pushing drops the screens ahead: with five screens and index 2 current, 3 and 4 go. This comes
  // before the size check so that only the screens that stay are counted.
  release_after_current(view);
  // The check runs before the push, so the history can hold history_limit + 1 screens. An oldest
  // screen that is modal is not given up for room, and the push is refused.
  if (int(view.history.size()) > history_limit) {
    if (view.history.front()->modal) return 0;
    release_oldest(view);
  }
  // The exit function belongs to the screen being left, so it must run while current still names
  // that screen.
  call_exit(view);

  auto screen = std::make_unique<SCREEN>();
  screen->setup = setup;
  screen->handler = handler;
  screen->modal = modal;
  screen->exit = exit;
  screen->shutdown = shutdown;
  view.history.push_back(std::move(screen));
  view.current = int(view.history.size()) - 1;
  view.waiting = 0;
  // The scroll position belonged to the screen just left and would mean nothing among the new
  // one's areas.
  view.scroll_area = no_object;
  view.scroll_line = 0;
  if (modal) view.finished = 0;
  view.redraw = 1;
  return 1;
}

void SCREEN_MANAGER::release_after_current(PlayerView& view) {
  if (!view.has_screens()) return;
  // current is a valid index here, so the new size is at most the old one and the vector never
  // grows.
  view.history.resize(size_t(view.current) + 1);
}

void SCREEN_MANAGER::release_oldest(PlayerView& view) {
  if (view.history.empty()) return;
  view.history.erase(view.history.begin());
  // Removing the front shifts the rest down by one, so index 3 becomes 2 and still names the same
  // screen.
  view.current = view.history.empty() ? -1 : std::max(view.current - 1, 0);
}

void SCREEN_MANAGER::release_newest(PlayerView& view) {
  if (view.history.empty()) return;
  view.history.pop_back();
  // When the current screen was the newest, the one before it becomes current. Emptying the
  // history gives -1, the value for no screen.
  view.current = std::min(view.current, int(view.history.size()) - 1);
}

void SCREEN_MANAGER::release_screens() {
  PlayerView& view = current_view();
  view.history.clear();
  view.current = -1;
}

void SCREEN_MANAGER::call_exit(PlayerView& view) {
  if (SCREEN* shown = view.shown(); shown && shown->exit) shown->exit();
}

// The dereference relies on report_fatal_error not returning.
SCREEN& SCREEN_MANAGER::shown_screen_or_die(const char* query) {
  SCREEN* shown = current_view().shown();
  if (!shown) report_fatal_error(source_unit, __LINE__, query);
  return *shown;
}

// With a flag of 0 a modal screen also counts as first, wherever it stands in the history; another
// flag asks only about the position.
int SCREEN_MANAGER::is_first(int flag) {
  const PlayerView& view = current_view();
  const SCREEN& shown = shown_screen_or_die("SCREEN_MANAGER::is_first() : No screens found");
  return view.current == 0 || (flag == 0 && shown.modal) ? 1 : 0;
}

int SCREEN_MANAGER::is_last() {
  const PlayerView& view = current_view();
  // Called only for its check that there is a screen.
  shown_screen_or_die("SCREEN_MANAGER::is_last() : No screens found");
  return view.current == int(view.history.size()) - 1 ? 1 : 0;
}

int SCREEN_MANAGER::is_modal() {
  return shown_screen_or_die("SCREEN_MANAGER::is_modal() : No screens found").modal;
}

void* SCREEN_MANAGER::get_screen_data(int index) {
  SCREEN& shown = shown_screen_or_die("SCREEN_MANAGER::get_data() : No screens found");
  if (index < 0 || index >= screen_data_slots) {
    report_user_error(source_unit, __LINE__, "get_screen_data() : index passed is out of range");
    return nullptr;
  }
  return const_cast<void*>(shown.data[size_t(index)].value);
}

// With copy set, value must be a terminated string, since its length is found with strlen. Without
// it only the pointer is kept, and the caller must keep the data alive.
void SCREEN_MANAGER::put_screen_data(int index, const void* value, int copy) {
  SCREEN& shown = shown_screen_or_die("SCREEN_MANAGER::put_data() : No screens found");
  if (index < 0 || index >= screen_data_slots) {
    report_user_error(source_unit, __LINE__, "put_screen_data() : index passed is out of range");
    return;
  }
  ScreenDataSlot& slot = shown.data[size_t(index)];
  // Frees the slot's earlier copy, so a pointer that get_screen_data returned for it is no longer
  // valid.
  slot.owned.reset();
  slot.value = nullptr;
  if (!copy || !value) {
    slot.value = value;
    return;
  }
  const char* text = static_cast<const char*>(value);
  const size_t size = std::strlen(text) + 1;
  // A failed allocation gives null instead of an exception, and the slot then stays empty because
  // value was cleared above.
  slot.owned.reset(new (std::nothrow) char[size]);
  if (!slot.owned) {
    report_user_error(source_unit, __LINE__,
                      "put_screen_data() : unable to allocate memory for data");
    return;
  }
  std::memcpy(slot.owned.get(), text, size);
  slot.value = slot.owned.get();
}

// Reads the player's view 0, and gives an empty string rather than null when it shows no screen.
const char* SCREEN_MANAGER::get_background_name() const {
  const SCREEN* shown = views_[size_t(current_player_)][0].shown();
  return shown ? shown->background_name : "";
}

void SCREEN_MANAGER::set_background_name(const char* name) {
  SCREEN* shown = current_view().shown();
  if (!shown) return;
  if (!name) name = "";
  // The name is copied, so a temporary string may be passed. strncpy adds no terminator when it
  // cuts a long name, hence the explicit one.
  std::strncpy(shown->background_name, name, screen_background_capacity - 1);
  shown->background_name[screen_background_capacity - 1] = '\0';
}
