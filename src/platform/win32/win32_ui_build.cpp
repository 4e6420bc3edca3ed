// Building the wizard window: the control libraries, the window classes, every control of the
// layout, the message font and the placing at the window's DPI.
#include "platform/win32/win32_ui.h"

#include <commctrl.h>
#include <richedit.h>

#include "platform/win32/win32_system_dll.h"
#include "platform/win32/win32_ui_layout.h"

namespace velu::win32 {

using platform::Control;

namespace {

constexpr const wchar_t* kMainClass = L"VeLuWizard";
constexpr const wchar_t* kPageClass = L"VeLuPage";
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kMainExStyle = WS_EX_CONTROLPARENT;
// The drop-down part of a combo: room for several rows below the closed box.
constexpr int kComboListHeight = 200;
// Rich Edit's own limit (32,767 characters) is far below a full log.
constexpr LPARAM kTextAreaLimit = 64 * 1024 * 1024;

template <typename Function>
Function UserFunction(const char* name) {
  HMODULE user = ::GetModuleHandleW(L"user32.dll");
  if (user == nullptr) return nullptr;
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(user, name)));
}

// The DPI of the window; Windows 7 knows only the screen's.
UINT DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow != nullptr && window != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The system's message font at `dpi`.
HFONT MessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  using ForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = UserFunction<ForDpiFn>("SystemParametersInfoForDpi");
  if (forDpi != nullptr && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  }
  // The metrics come at the screen's DPI.
  const UINT screenDpi = DpiOf(nullptr);
  metrics.lfMessageFont.lfHeight =
      ::MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(screenDpi));
  return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

bool AdjustForDpi(RECT& rect, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = UserFunction<AdjustFn>("AdjustWindowRectExForDpi");
  if (adjust != nullptr) return adjust(&rect, kMainStyle, FALSE, kMainExStyle, dpi) != FALSE;
  return ::AdjustWindowRectEx(&rect, kMainStyle, FALSE, kMainExStyle) != FALSE;
}

struct ClassStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ClassStyle StyleOf(const ControlSpec& spec, const wchar_t* richEditClass) {
  using namespace layout;
  constexpr DWORD child = WS_CHILD | WS_VISIBLE;
  switch (spec.kind) {
    case ControlKind::Page:
      return {kPageClass, child | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    case ControlKind::Label: {
      // No access keys in labels: their texts come from the package.
      DWORD align = SS_LEFT;
      if ((spec.flags & kRight) != 0) align = SS_RIGHT;
      if ((spec.flags & kCentre) != 0) align = SS_CENTER;
      return {L"Static", child | align | SS_NOPREFIX, 0};
    }
    case ControlKind::Field: {
      DWORD style = child | WS_TABSTOP | ES_AUTOHSCROLL;
      if ((spec.flags & kReadOnly) != 0) style |= ES_READONLY;
      return {L"Edit", style, (spec.flags & kBorderless) != 0 ? 0u : WS_EX_CLIENTEDGE};
    }
    case ControlKind::Button:
      return {L"Button", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::DefaultButton:
      return {L"Button", child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::CheckBox:
      return {L"Button", child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::Combo:
      return {L"ComboBox", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::List:
      return {WC_LISTVIEWW,
              child | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE};
    case ControlKind::TextArea:
      return {richEditClass,
              child | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                  ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
              WS_EX_CLIENTEDGE};
    case ControlKind::StatusBar:
      return {STATUSCLASSNAMEW, child, 0};
  }
  return {L"Static", child, 0};
}

bool RegisterClasses(HINSTANCE instance, WNDPROC mainProc, WNDPROC pageProc) {
  WNDCLASSEXW main{};
  main.cbSize = sizeof(main);
  main.lpfnWndProc = mainProc;
  main.hInstance = instance;
  main.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main.lpszClassName = kMainClass;
  main.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  WNDCLASSEXW page = main;
  page.lpfnWndProc = pageProc;
  page.lpszClassName = kPageClass;
  page.hIcon = nullptr;
  for (const WNDCLASSEXW* windowClass : {&main, &page}) {
    if (::RegisterClassExW(windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      return false;
    }
  }
  return true;
}

}  // namespace

int Win32Ui::Scale(int pixels) const {
  return ::MulDiv(pixels, static_cast<int>(dpi_), 96);
}

bool Win32Ui::LoadControlLibraries() {
  // Neither is in the program's import table: both come from System32 at run time.
  if (commonControls_ == nullptr) commonControls_ = std::make_unique<SystemDll>(L"comctl32.dll");
  const auto init = VELU_SYSTEM_FUNCTION(*commonControls_, InitCommonControlsEx);
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                    ICC_STANDARD_CLASSES};
  if (init == nullptr || !init(&classes)) return false;
  setSubclass_ = VELU_SYSTEM_FUNCTION(*commonControls_, SetWindowSubclass);
  defSubclass_ = VELU_SYSTEM_FUNCTION(*commonControls_, DefSubclassProc);
  removeSubclass_ = VELU_SYSTEM_FUNCTION(*commonControls_, RemoveWindowSubclass);
  if (setSubclass_ == nullptr || defSubclass_ == nullptr || removeSubclass_ == nullptr) return false;
  if (richEdit_ == nullptr) richEdit_ = std::make_unique<SystemDll>(L"msftedit.dll");
  return richEdit_->Loaded();
}

std::optional<int> Win32Ui::BuildMainWindow() {
  constexpr int kWindowFailed = 0, kControlFailed = 7, kStatusBarFailed = 8;
  const Quiet quiet(*this);
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance, MainProc, PageProc)) return kWindowFailed;
  main_ = ::CreateWindowExW(kMainExStyle, kMainClass, L"VeLu", kMainStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, nullptr, instance,
                            this);
  if (main_ == nullptr) return kWindowFailed;
  dpi_ = DpiOf(main_);
  font_.Reset(MessageFont(dpi_));
  const bool libraries = LoadControlLibraries();

  for (std::size_t i = 0; i < kControlSpecs.size(); ++i) {
    const ControlSpec& spec = kControlSpecs[i];
    const bool statusBar = spec.kind == ControlKind::StatusBar;
    const bool needsLibrary = statusBar || spec.kind == ControlKind::List ||
                              spec.kind == ControlKind::TextArea;
    // Every control but the pages and the status bar is subclassed through the library.
    const bool subclassed = spec.kind != ControlKind::Page && !statusBar;
    HWND control = (needsLibrary || subclassed) && !libraries ? nullptr : CreateControl(i);
    if (control == nullptr) return statusBar ? kStatusBarFailed : kControlFailed;
    handles_[static_cast<std::size_t>(spec.control)] = control;
  }
  PlaceControls();
  FitMainWindow(true);
  return std::nullopt;
}

HWND Win32Ui::CreateControl(std::size_t index) {
  const ControlSpec& spec = kControlSpecs[index];
  const ClassStyle style = StyleOf(spec, MSFTEDIT_CLASS);
  HWND parent = spec.parent == Control::None ? main_ : handles_[static_cast<std::size_t>(spec.parent)];
  if (parent == nullptr) return nullptr;
  HWND control = ::CreateWindowExW(
      style.exStyle, style.className, L"", style.style, 0, 0, Scale(spec.width),
      Scale(spec.height), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(spec.control))),
      ::GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr) return nullptr;
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);

  switch (spec.kind) {
    case ControlKind::List: {
      ::SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE,
                     LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                     LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
      // Its title comes later, through SetText.
      std::wstring title;
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = Scale(spec.width);
      column.pszText = title.data();
      if (::SendMessageW(control, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)) != 0) {
        ::DestroyWindow(control);
        return nullptr;
      }
      break;
    }
    case ControlKind::TextArea: {
      // Plain text only, so that a file beginning with "{\rtf" shows as the text it is.
      ::SendMessageW(control, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTICODEPAGE, 0);
      ::SendMessageW(control, EM_EXLIMITTEXT, 0, kTextAreaLimit);
      ::SendMessageW(control, EM_SETUNDOLIMIT, 0, 0);
      ::SendMessageW(control, EM_SETTARGETDEVICE, 0, 1);  // long lines scroll sideways
      break;
    }
    case ControlKind::StatusBar: {
      int right = -1;
      ::SendMessageW(control, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
      break;
    }
    default:
      break;
  }
  if (spec.kind != ControlKind::Page && spec.kind != ControlKind::StatusBar && !SubclassControl(control)) {
    ::DestroyWindow(control);
    return nullptr;
  }
  return control;
}

// Places every control for the current DPI. Both edges of a control are scaled, so that
// controls side by side at 96 DPI never overlap or part at another.
void Win32Ui::PlaceControls() {
  for (const ControlSpec& spec : kControlSpecs) {
    HWND control = handles_[static_cast<std::size_t>(spec.control)];
    if (control == nullptr) continue;
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    if (spec.kind == ControlKind::StatusBar) continue;  // it places itself
    const int left = Scale(spec.x);
    const int top = Scale(spec.y);
    const int width = Scale(spec.x + spec.width) - left;
    const int height = Scale(spec.y + spec.height) - top;
    if (spec.kind == ControlKind::Combo) {
      ::SetWindowPos(control, nullptr, left, top, width, height + Scale(kComboListHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE);
      // The closed box takes the given height: its selection field grows or shrinks to it.
      // (Wine reads the field's height back larger than it was set: correct from what shows.)
      LRESULT field = ::SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
      for (int attempt = 0; attempt < 3 && field != CB_ERR; ++attempt) {
        RECT box{};
        ::GetWindowRect(control, &box);
        const int difference = height - (box.bottom - box.top);
        if (difference == 0 || field + difference <= 0) break;
        field += difference;
        ::SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
      }
      continue;
    }
    ::SetWindowPos(control, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (spec.kind == ControlKind::List) {
      ::SendMessageW(control, LVM_SETCOLUMNWIDTH, 0, Scale(spec.width));
    }
  }
}

// The client area of the layout plus the status bar, centred on the screen the first time.
void Win32Ui::FitMainWindow(bool centre) {
  HWND status = handles_[static_cast<std::size_t>(Control::StatusBar)];
  int statusHeight = 0;
  if (status != nullptr) {
    ::SendMessageW(status, WM_SIZE, 0, 0);
    RECT bar{};
    ::GetWindowRect(status, &bar);
    statusHeight = bar.bottom - bar.top;
  }
  RECT frame{0, 0, Scale(kClientWidth), Scale(kClientHeight) + statusHeight};
  AdjustForDpi(frame, dpi_);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT window{};
  ::GetWindowRect(main_, &window);
  int x = window.left;
  int y = window.top;
  if (centre) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromWindow(main_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
      const RECT& work = monitor.rcWork;
      x = work.left + ((work.right - work.left) - width) / 2;
      y = work.top + ((work.bottom - work.top) - height) / 2;
    }
  }
  ::SetWindowPos(main_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (status != nullptr) ::SendMessageW(status, WM_SIZE, 0, 0);
}

// A new DPI (the window moved to another screen, or the user changed the scale).
void Win32Ui::ApplyDpi(UINT dpi) {
  if (dpi == 0 || dpi == dpi_) return;
  const Quiet quiet(*this);
  dpi_ = dpi;
  // The old font goes once every control has the new one.
  const UniqueFont old(font_.Release());
  font_.Reset(MessageFont(dpi_));
  PlaceControls();
  FitMainWindow(false);
  ::InvalidateRect(main_, nullptr, TRUE);
}

}  // namespace velu::win32
