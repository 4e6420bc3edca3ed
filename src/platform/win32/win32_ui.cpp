/*
 * Drives the wizard's window. Each platform Control maps to a child window through its index in
 * handles_, and controls are read and written with Win32 messages. Window messages become Events
 * queued in events_, and WaitEvent hands them out one at a time. Changes the program makes run
 * inside a Quiet scope, and QueueControlEvent drops notifications while quiet_ is above zero.
 * Modal scopes count open boxes in modal_ so that OnActivate stays silent while one is open.
 * savedFocus_ remembers which control gets the focus back. WaitEvent and Wait keep messages
 * flowing while they wait, and a key reported to the wizard is held and delivered at the next
 * WaitEvent.
 */
#include "platform/win32/win32_ui.h"

#include <commctrl.h>

#include "platform/win32/win32_ui_layout.h"

namespace velu::win32 {

using platform::Control;
using platform::ControlAction;
using platform::Event;
using platform::EventKind;

namespace {

// The highest command number. A menu or shortcut id is accepted as a command when it lies between
// 1 and this value.
constexpr int kLastCommand = static_cast<int>(platform::Command::ToggleAssociation);

ControlKind KindOf(Control control) {
  const ControlSpec* spec = FindSpec(control);
  // A control with no spec counts as a Page, which matches none of the kinds the callers test for.
  return spec != nullptr ? spec->kind : ControlKind::Page;
}

bool IsRowControl(Control control) {
  const ControlKind kind = KindOf(control);
  return kind == ControlKind::Combo || kind == ControlKind::List;
}

std::wstring WindowText(HWND window) {
  // The buffer is sized from GetWindowTextLengthW plus the NUL, then trimmed to what was copied.
  // An empty window, or one whose text cannot be read, gives an empty string.
  const int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

WORD KeyCode(platform::Key key) {
  // Letters map to their uppercase character, which is also their virtual-key code. A key with no
  // case here gives 0.
  switch (key) {
    case platform::Key::F1: return VK_F1;
    case platform::Key::F2: return VK_F2;
    case platform::Key::F10: return VK_F10;
    case platform::Key::A: return 'A';
    case platform::Key::B: return 'B';
    case platform::Key::N: return 'N';
    case platform::Key::P: return 'P';
    case platform::Key::S: return 'S';
    case platform::Key::Enter: return VK_RETURN;
    case platform::Key::Applications: return VK_APPS;
  }
  return 0;
}

}  // namespace

HWND Win32Ui::Handle(Control control) const {
  // The control's enum value is its index in handles_. An index past the end, or a slot never
  // filled, gives null.
  const auto index = static_cast<std::size_t>(control);
  return index < handles_.size() ? handles_[index] : nullptr;
}

bool Win32Ui::IsOurs(HWND window) const {
  return main_ != nullptr && window != nullptr && (window == main_ || ::IsChild(main_, window));
}

// The control a window belongs to: itself, or the control it is part of (a list's header).
Control Win32Ui::ControlOf(HWND window) const {
  // Walks up through the parents until it reaches the main window, so a list's header resolves to
  // the list. The dialog id minus kControlIdBase is taken as the index. It counts only if handles_
  // holds this very window at that index; index 0 is skipped.
  for (HWND at = window; at != nullptr && at != main_; at = ::GetParent(at)) {
    const int id = ::GetDlgCtrlID(at);
    const int index = id - kControlIdBase;
    if (index > 0 && static_cast<std::size_t>(index) < handles_.size() &&
        handles_[static_cast<std::size_t>(index)] == at) {
      return static_cast<Control>(index);
    }
  }
  return Control::None;
}

// ---------------------------------------------------------------------------------------------
// Shortcuts, showing, titles

bool Win32Ui::BuildShortcutsAndMenu(const std::vector<platform::Shortcut>& shortcuts) {
  // Each shortcut becomes one accelerator by virtual key, with its Alt, Ctrl and Shift flags. It
  // sends kCommandIdBase plus the command number, which OnMainMessage turns back into the command.
  std::vector<ACCEL> table;
  for (const platform::Shortcut& shortcut : shortcuts) {
    ACCEL entry{};
    entry.fVirt = FVIRTKEY;
    if ((shortcut.modifiers & platform::modifiers::Alt) != 0) entry.fVirt |= FALT;
    if ((shortcut.modifiers & platform::modifiers::Ctrl) != 0) entry.fVirt |= FCONTROL;
    if ((shortcut.modifiers & platform::modifiers::Shift) != 0) entry.fVirt |= FSHIFT;
    entry.key = KeyCode(shortcut.key);
    entry.cmd = static_cast<WORD>(kCommandIdBase + static_cast<int>(shortcut.command));
    table.push_back(entry);
  }
  // The old table is released first. An empty list leaves no table, and TakeInputMessage then
  // skips accelerator translation.
  shortcuts_.Reset();
  if (!table.empty()) {
    shortcuts_.Reset(::CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
    if (!shortcuts_) return false;
  }
  // The popup menu is created on the first call and kept by later ones.
  if (!menu_) menu_.Reset(::CreatePopupMenu());
  return menu_.Valid();
}

void Win32Ui::ShowMainWindow() {
  if (main_ == nullptr) return;
  const Quiet quiet(*this);
  // Not painted at once: the wizard shows its first page before the window first paints, so
  // the stacked pages are never seen.
  ::ShowWindow(main_, SW_SHOWNORMAL);
  ::SetForegroundWindow(main_);
}

void Win32Ui::SetTitle(const std::string& title) {
  if (main_ != nullptr) ::SetWindowTextW(main_, Widen(title).c_str());
}

std::string Win32Ui::Title() { return main_ != nullptr ? Narrow(WindowText(main_)) : std::string(); }

// ---------------------------------------------------------------------------------------------
// Controls

bool Win32Ui::Exists(Control control) { return Handle(control) != nullptr; }

void Win32Ui::SetText(Control control, const std::string& text) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  if (KindOf(control) == ControlKind::List) {
    // A list's text is its one column's title.
    std::wstring title = Widen(text);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = title.data();
    ::SendMessageW(window, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  } else if (IsRowControl(control)) {
    // Combos take their content as rows, so text set on a combo is ignored.
    return;
  } else if (control == Control::StatusBar) {
    SetStatusText(text);
  } else if (IsTextArea(control)) {
    // A text area is rebuilt from the text through AppendLine. For an empty text, its line count
    // in lines_ is also reset to 0.
    ClearText(control);
    AppendLine(control, text);
    if (text.empty()) lines_[static_cast<std::size_t>(control)] = 0;
  } else {
    ::SetWindowTextW(window, Widen(text).c_str());
  }
}

std::string Win32Ui::Text(Control control) {
  HWND window = Handle(control);
  if (window == nullptr || KindOf(control) == ControlKind::List) return {};
  if (control == Control::StatusBar) {
    // SB_GETTEXTLENGTHW gives the length in its low word. The buffer gets one more character for
    // the NUL and is then cut back to that length.
    const auto length = LOWORD(::SendMessageW(window, SB_GETTEXTLENGTHW, 0, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(window, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return Narrow(text);
  }
  if (IsTextArea(control)) {
    std::wstring text = WindowText(window);
    std::wstring out;
    // Line ends are turned into "\n": "\r\n" and a lone "\r" both become "\n", so "a\r\nb" reads
    // "a\nb".
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'\r') {
        out += L'\n';
        if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      } else {
        out += text[i];
      }
    }
    return Narrow(out);
  }
  // A combo answers with its selected row.
  return Narrow(WindowText(window));
}

void Win32Ui::SetVisible(Control control, bool visible) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  ::ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
  // Which button is the default depends on the Next button's state, so it is updated after each
  // change.
  if (control == Control::NextButton) UpdateDefaultButton();
}

// The control's own state, whether or not its page or the window is shown.
bool Win32Ui::IsVisible(Control control) {
  HWND window = Handle(control);
  return window != nullptr && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Ui::SetEnabled(Control control, bool enabled) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  ::EnableWindow(window, enabled ? TRUE : FALSE);
  if (control == Control::NextButton) UpdateDefaultButton();
}

bool Win32Ui::IsEnabled(Control control) {
  HWND window = Handle(control);
  return window != nullptr && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_DISABLED) == 0;
}

void Win32Ui::SetChecked(Control control, bool checked) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  ::SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Ui::IsChecked(Control control) {
  HWND window = Handle(control);
  // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
  return window != nullptr && ::SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// ---------------------------------------------------------------------------------------------
// Rows of the combos and of the file list

void Win32Ui::ClearRows(Control control) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  if (KindOf(control) == ControlKind::Combo) {
    ::SendMessageW(window, CB_RESETCONTENT, 0, 0);
  } else if (KindOf(control) == ControlKind::List) {
    ::SendMessageW(window, LVM_DELETEALLITEMS, 0, 0);
  }
}

void Win32Ui::AddRow(Control control, const std::string& text, std::int64_t data) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  std::wstring wide = Widen(text);
  if (KindOf(control) == ControlKind::Combo) {
    // The data goes to the row CB_ADDSTRING reports. A negative answer means no row was added, and
    // no data is set.
    const LRESULT row = ::SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (row >= 0) ::SendMessageW(window, CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(data));
  } else if (KindOf(control) == ControlKind::List) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    // The row is appended at the end. State image 1 is the unchecked box and 2 the checked one, as
    // SetRowChecked uses them.
    item.iItem = RowCount(control);
    item.pszText = wide.data();
    item.lParam = static_cast<LPARAM>(data);
    item.state = INDEXTOSTATEIMAGEMASK(1);  // unchecked
    item.stateMask = LVIS_STATEIMAGEMASK;
    ::SendMessageW(window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

int Win32Ui::RowCount(Control control) {
  HWND window = Handle(control);
  if (window == nullptr) return 0;
  LRESULT count = 0;
  if (KindOf(control) == ControlKind::Combo) {
    count = ::SendMessageW(window, CB_GETCOUNT, 0, 0);
  } else if (KindOf(control) == ControlKind::List) {
    count = ::SendMessageW(window, LVM_GETITEMCOUNT, 0, 0);
  }
  // Error answers, such as CB_ERR (-1), come back as 0.
  return count > 0 ? static_cast<int>(count) : 0;
}

int Win32Ui::SelectedRow(Control control) {
  HWND window = Handle(control);
  if (window == nullptr) return -1;
  LRESULT row = -1;
  if (KindOf(control) == ControlKind::Combo) {
    row = ::SendMessageW(window, CB_GETCURSEL, 0, 0);
  } else if (KindOf(control) == ControlKind::List) {
    // Searching from -1 finds the first selected row.
    row = ::SendMessageW(window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  }
  return row >= 0 ? static_cast<int>(row) : -1;
}

void Win32Ui::SelectRow(Control control, int row) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  // A row out of range clears the selection. A combo gets -1; in a list every row is deselected
  // and nothing is selected afterwards.
  const bool inRange = row >= 0 && row < RowCount(control);
  if (KindOf(control) == ControlKind::Combo) {
    ::SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(inRange ? row : -1), 0);
  } else if (KindOf(control) == ControlKind::List) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    ::SendMessageW(window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (!inRange) return;
    // The selected row is also the focused one, so that Space toggles it and a screen reader
    // announces it; and it is scrolled into view.
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(window, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    ::SendMessageW(window, LVM_SETSELECTIONMARK, 0, row);
    ::SendMessageW(window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  }
}

std::string Win32Ui::RowText(Control control, int row) {
  HWND window = Handle(control);
  if (window == nullptr || row < 0 || row >= RowCount(control)) return {};
  if (KindOf(control) == ControlKind::Combo) {
    const LRESULT length = ::SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(row),
                                          reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return Narrow(text);
  }
  // The list copies at most the buffer it is given: grow it until the text fits.
  for (std::size_t size = 256;; size *= 4) {
    std::wstring text(size, L'\0');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    const LRESULT copied = ::SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                          reinterpret_cast<LPARAM>(&item));
    if (copied < 0) return {};
    if (static_cast<std::size_t>(copied) + 1 < size || size >= (1u << 20)) {
      text.resize(static_cast<std::size_t>(copied));
      return Narrow(text);
    }
  }
}

std::int64_t Win32Ui::RowData(Control control, int row) {
  HWND window = Handle(control);
  // -1 is returned for a missing window, a row out of range, or a failed list query.
  if (window == nullptr || row < 0 || row >= RowCount(control)) return -1;
  if (KindOf(control) == ControlKind::Combo) {
    return static_cast<std::int64_t>(::SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
  }
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(window, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return static_cast<std::int64_t>(item.lParam);
}

void Win32Ui::SetRowChecked(Control control, int row, bool checked) {
  HWND window = Handle(control);
  if (window == nullptr || KindOf(control) != ControlKind::List || row < 0 || row >= RowCount(control)) {
    return;
  }
  const Quiet quiet(*this);
  LVITEMW state{};
  // INDEXTOSTATEIMAGEMASK places the index in bits 12 to 15 of the state.
  state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  state.stateMask = LVIS_STATEIMAGEMASK;
  ::SendMessageW(window, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

bool Win32Ui::IsRowChecked(Control control, int row) {
  HWND window = Handle(control);
  if (window == nullptr || KindOf(control) != ControlKind::List || row < 0 || row >= RowCount(control)) {
    return false;
  }
  const LRESULT state = ::SendMessageW(window, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
  // Shifting the state image bits right by 12 gives the index back: 2 for a checked row.
  return ((static_cast<UINT>(state) & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// ---------------------------------------------------------------------------------------------
// Focus and status

void Win32Ui::Focus(Control control) {
  HWND window = Handle(control);
  if (window == nullptr) return;
  const Quiet quiet(*this);
  // Remembered so that activation and the end of a box give the focus back to this control.
  savedFocus_ = window;
  ::SetFocus(window);
}

Control Win32Ui::FocusedControl() { return ControlOf(::GetFocus()); }

void Win32Ui::SetStatusText(const std::string& text) {
  HWND status = Handle(Control::StatusBar);
  if (status == nullptr) return;
  const std::wstring wide = Widen(text);
  ::SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// ---------------------------------------------------------------------------------------------
// Events

void Win32Ui::Queue(const Event& event) { events_.push_back(event); }

void Win32Ui::QueueControlEvent(HWND window, ControlAction action) {
  // Nothing is queued while quiet_ is above zero, or for a window that is not a known control.
  if (quiet_ > 0) return;
  const Control control = ControlOf(window);
  if (control == Control::None) return;
  Event event;
  event.kind = EventKind::ControlEvent;
  event.control = control;
  event.action = action;
  Queue(event);
}

bool Win32Ui::CanTakeFocus(HWND window) const {
  // The window must still exist, lie inside our main window without being the main window itself,
  // and be shown and enabled.
  return window != nullptr && window != main_ && ::IsWindow(window) && IsOurs(window) &&
         ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

// While a Modal lives, modal_ is above zero and OnActivate reports nothing. It remembers the
// focused control of ours, or savedFocus_ when the focus is elsewhere or on the main window.
Win32Ui::Modal::Modal(Win32Ui& ui) : ui_(ui) {
  ++ui_.modal_;
  HWND focus = ::GetFocus();
  focus_ = ui_.IsOurs(focus) && focus != ui_.main_ ? focus : ui_.savedFocus_;
}

Win32Ui::Modal::~Modal() {
  --ui_.modal_;
  // When the box ends, the focus returns to that control only if it can still take it.
  if (!ui_.CanTakeFocus(focus_)) return;
  const Quiet quiet(ui_);
  ui_.savedFocus_ = focus_;
  ::SetFocus(focus_);
}

// Activation is reported when it really changes for the user: a box of ours taking it for a
// while and giving it back is not (Wine may hand it back after the box has gone).
void Win32Ui::OnActivate(WPARAM wParam) {
  // On deactivation, the focused control is remembered first so it can get the focus back on
  // return. reportedActive_ makes Deactivated and Activated alternate, so each change is queued
  // once.
  const bool active = LOWORD(wParam) != WA_INACTIVE;
  if (!active) {
    HWND focus = ::GetFocus();
    if (IsOurs(focus) && focus != main_) savedFocus_ = focus;
    if (modal_ == 0 && reportedActive_) {
      reportedActive_ = false;
      Event event;
      event.kind = EventKind::Deactivated;
      // Deactivated carries the control that had the focus.
      event.control = ControlOf(focus);
      Queue(event);
    }
    return;
  }
  if (modal_ == 0 && !reportedActive_) {
    reportedActive_ = true;
    Event event;
    event.kind = EventKind::Activated;
    Queue(event);
  }
}

LRESULT CALLBACK Win32Ui::MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the Win32Ui pointer given at creation. It is stored in the window's user
  // data and in main_. Messages that arrive before it, or for another window, go to
  // DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* ui = static_cast<Win32Ui*>(create->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ui));
    ui->main_ = window;
  }
  auto* ui = reinterpret_cast<Win32Ui*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (ui == nullptr || ui->main_ != window) return ::DefWindowProcW(window, message, wParam, lParam);
  return ui->OnMainMessage(message, wParam, lParam);
}

LRESULT Win32Ui::OnMainMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto code = HIWORD(wParam);
      const int id = LOWORD(wParam);
      // A non-zero lParam is the control that sent the notification. Only a button click and a
      // combo's selection change get their own actions.
      if (lParam != 0) {
        HWND from = reinterpret_cast<HWND>(lParam);
        const ControlKind kind = KindOf(ControlOf(from));
        ControlAction action = ControlAction::Other;
        const bool button = kind == ControlKind::Button || kind == ControlKind::DefaultButton ||
                            kind == ControlKind::CheckBox;
        if (button && code == BN_CLICKED) action = ControlAction::Clicked;
        if (kind == ControlKind::Combo && code == CBN_SELCHANGE) action = ControlAction::SelectionChanged;
        QueueControlEvent(from, action);
        return 0;
      }
      // A shortcut (1) or a menu item (0). IDOK and IDCANCEL from the dialog manager (Enter
      // and Escape) fall outside the commands and mean nothing here.
      const int command = id - kCommandIdBase;
      if ((code == 0 || code == 1) && command >= 1 && command <= kLastCommand) {
        Event event;
        event.kind = EventKind::CommandEvent;
        event.command = static_cast<platform::Command>(command);
        Queue(event);
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Only a change of the state image, a row ticked or unticked, is reported; selection
        // changes are not.
        if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0) {
          QueueControlEvent(header->hwndFrom, ControlAction::Other);  // a row checked or unchecked
        }
      }
      return 0;
    }
    case WM_ACTIVATE:
      OnActivate(wParam);
      // The high word is the minimized flag, so activation while minimized leaves the focus alone.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        // Back to the control that had the focus, never to the window itself: a screen reader
        // would read that stop first. When that control cannot take it (disabled before a box),
        // nothing has the focus until the wizard gives it to a control.
        if (CanTakeFocus(savedFocus_)) {
          const Quiet quiet(*this);
          ::SetFocus(savedFocus_);
        }
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (CanTakeFocus(savedFocus_)) {
        const Quiet quiet(*this);
        ::SetFocus(savedFocus_);
      }
      return 0;
    case DM_GETDEFID:
      // What the dialog manager makes the default button again when the focus leaves a button.
      return NextIsDefault() ? MAKELRESULT(ControlId(Control::NextButton), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      return TRUE;  // « Suivant » stays the one
    case WM_CLOSE: {
      Event event;
      event.kind = EventKind::Close;
      Queue(event);
      return 0;  // the wizard decides
    }
    case WM_CONTEXTMENU:
      // The right button is reported when pressed, the keys are shortcuts: never twice.
      return 0;
    case 0x02E0: {  // WM_DPICHANGED (Windows 8.1 and later)
      // The window takes the rectangle Windows suggests for the new DPI, which is given in the low
      // word of wParam.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested != nullptr) {
        ::SetWindowPos(main_, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      ApplyDpi(LOWORD(wParam));
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(main_, message, wParam, lParam);
}

// A page's controls send their notifications to the page, which passes them to its parent.
// WM_CONTEXTMENU and WM_CLOSE stop at the page.
LRESULT CALLBACK Win32Ui::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
      // The main window turns the notifications of every control into events.
      return ::SendMessageW(::GetParent(window), message, wParam, lParam);
    case WM_CONTEXTMENU:
    case WM_CLOSE:
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

namespace {

// Every mouse button press counts, double clicks included; button releases do not.
bool IsClick(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// A key pressed that acts on the window: not a modifier alone, nor a screen reader's own key
// (Insert, Caps Lock) or the one that silences it (Ctrl).
bool IsActingKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  switch (message.wParam) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_CAPITAL:
    case VK_INSERT: case VK_NUMLOCK: case VK_SCROLL:
      return false;
    default:
      return true;
  }
}

}  // namespace

// The window's own handling of input, before the focused control sees it: what the user does
// reported to the wizard, then the wizard's shortcuts, then dialog navigation (Tab, Shift+Tab,
// arrows between buttons).
bool Win32Ui::TakeInputMessage(MSG& message, bool report) {
  // Returning true consumes the message. Input for a window outside ours passes on untouched.
  if (!IsOurs(message.hwnd)) return false;
  const Control focused = ControlOf(::GetFocus());
  // A click is reported with the control that had the focus before it. It is still left for the
  // control to handle.
  if (IsClick(message.message)) {
    Event event;
    event.kind = EventKind::UserInput;
    event.input = platform::InputKind::Click;
    event.control = focused;
    Queue(event);
    if (message.message == WM_RBUTTONDOWN) {
      Event right;
      right.kind = EventKind::RightClick;
      Queue(right);
    }
    return false;
  }
  // In a field the user types in, Ctrl+A selects the field's text, as in any edit: the file
  // list's "check all" would otherwise tick again, unheard, the rows the user unticked.
  if (message.message == WM_KEYDOWN && message.wParam == 'A' && KindOf(focused) == ControlKind::Field &&
      (FindSpec(focused)->flags & layout::kReadOnly) == 0 && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
      (::GetKeyState(VK_MENU) & 0x8000) == 0 && (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    ::SendMessageW(Handle(focused), EM_SETSEL, 0, -1);
    return true;
  }
  // An open drop-down list keeps Enter and Escape to close itself.
  const bool listOpen = KindOf(focused) == ControlKind::Combo &&
                        ::SendMessageW(Handle(focused), CB_GETDROPPEDSTATE, 0, 0) != 0;
  // When a shortcut matches, TranslateAcceleratorW sends the WM_COMMAND and the message is
  // consumed.
  if (shortcuts_ && !listOpen && ::TranslateAcceleratorW(main_, shortcuts_.Get(), &message)) {
    return true;
  }
  // report is false when a held key is delivered, so that key is not reported or held a second
  // time.
  if (report && IsActingKey(message)) {
    // The wizard hears of the key first (it may move the focus); the key goes on at the next wait.
    Event event;
    event.kind = EventKind::UserInput;
    event.input = platform::InputKind::Key;
    event.control = focused;
    Queue(event);
    // The whole message is kept, and DeliverHeldKey sends it at the start of the next WaitEvent.
    heldKey_ = message;
    return true;
  }
  // Whatever IsDialogMessageW handles, such as Tab and arrow moves among controls, is consumed.
  return ::IsDialogMessageW(main_, &message) != FALSE;
}

// The key held back for the wizard, to the control that has the focus now.
void Win32Ui::DeliverHeldKey() {
  if (!heldKey_) return;
  MSG key = *heldKey_;
  heldKey_.reset();
  HWND focus = ::GetFocus();
  // The key goes to the control focused now, which may not be the one where it was pressed. It
  // still passes through shortcuts and dialog navigation.
  if (IsOurs(focus)) key.hwnd = focus;
  if (TakeInputMessage(key, false)) return;
  ::TranslateMessage(&key);
  ::DispatchMessageW(&key);
}

Event Win32Ui::WaitEvent(std::optional<std::uint32_t> timeoutMs) {
  if (main_ == nullptr) {
    // Nothing can happen without a window.
    if (!timeoutMs) return {EventKind::Close, {}, {}, {}};
    ::Sleep(*timeoutMs);
    return {};
  }
  DeliverHeldKey();
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    MSG message;
    // Messages are pumped only until an event is queued, so each event is returned before more
    // input is read. WM_QUIT becomes a Close event.
    while (events_.empty() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        Queue({EventKind::Close, {}, {}, {}});
        break;
      }
      if (TakeInputMessage(message, true)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (!events_.empty()) {
      const Event event = events_.front();
      events_.pop_front();
      return event;
    }
    DWORD remaining = INFINITE;
    if (timeoutMs) {
      const ULONGLONG elapsed = ::GetTickCount64() - start;
      // When the timeout has passed, a default Event is returned.
      if (elapsed >= *timeoutMs) return {};
      // For example, a 500 ms timeout with 120 ms gone leaves a 380 ms wait. MWMO_INPUTAVAILABLE
      // also wakes the wait for input already queued but not yet read.
      remaining = static_cast<DWORD>(*timeoutMs - elapsed);
    }
    ::MsgWaitForMultipleObjectsEx(0, nullptr, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

DWORD Win32Ui::Wait(HANDLE object, DWORD timeoutMs) {
  // Without a window the default waiter is used. With one, messages keep being served during the
  // wait.
  if (main_ == nullptr) return DefaultWaiter().Wait(object, timeoutMs);
  return WaitServingMessages(object, timeoutMs);
}

void Win32Ui::Shutdown() {
  // After this, Handle gives null for every control and WaitEvent with no timeout answers Close.
  // The remembered focus, the held key, the shortcuts, the menu, the font and any pending events
  // are all dropped.
  if (main_ != nullptr) {
    const Quiet quiet(*this);
    ::DestroyWindow(main_);
  }
  main_ = nullptr;
  handles_.fill(nullptr);
  savedFocus_ = nullptr;
  heldKey_.reset();
  accessible_.fill({});
  shortcuts_.Reset();
  menu_.Reset();
  font_.Reset();
  events_.clear();
}

}  // namespace velu::win32
