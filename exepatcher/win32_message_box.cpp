// Message boxes of the system.

#include <windows.h>

#include <cstdio>
#include <string>

#include "exepatcher/patcher_shell.h"
#include "exepatcher/win32_dialog.h"

namespace exepatcher {
namespace {

UINT button_style(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk: return MB_OK;
    case MessageButtons::kOkCancel: return MB_OKCANCEL;
    case MessageButtons::kYesNo: return MB_YESNO;
    case MessageButtons::kYesNoCancel: return MB_YESNOCANCEL;
    case MessageButtons::kRetryCancel: return MB_RETRYCANCEL;
  }
  return MB_OK;
}

UINT icon_style(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError: return MB_ICONERROR;
    case MessageIcon::kWarning: return MB_ICONWARNING;
    case MessageIcon::kInformation: return MB_ICONINFORMATION;
    case MessageIcon::kQuestion: return MB_ICONQUESTION;
    case MessageIcon::kNone: break;
  }
  return 0;
}

// What a box that could not be shown answers: its only button, else the cancelling one.
MessageResult unanswered(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk: return MessageResult::kOk;
    case MessageButtons::kYesNo: return MessageResult::kNo;
    default: return MessageResult::kCancel;
  }
}

}  // namespace

MessageResult show_message_box(std::string_view title, std::string_view text,
                               MessageButtons buttons, MessageIcon icon, bool over_dialog) {
  const HWND owner = over_dialog ? shown_dialog_window() : nullptr;
  // A box without an owner still keeps the dialog from being used while it is up, so that no
  // button's flow starts inside another's.
  const UINT style = button_style(buttons) | icon_style(icon) | (owner ? 0 : MB_TASKMODAL);
  const std::string title_text(title), body(text);
  switch (MessageBoxA(owner, body.c_str(), title_text.c_str(), style)) {
    case IDOK: return MessageResult::kOk;
    case IDCANCEL: return MessageResult::kCancel;
    case IDYES: return MessageResult::kYes;
    case IDNO: return MessageResult::kNo;
    case IDRETRY: return MessageResult::kRetry;
    default: break;
  }
  std::fprintf(stderr, "%s: %s\n", title_text.c_str(), body.c_str());
  return unanswered(buttons);
}

}  // namespace exepatcher
