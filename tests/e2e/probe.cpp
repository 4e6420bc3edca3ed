// e2e_probe.dll: loaded by e2e_inspector into a program under test, to read what only the
// program itself can read: its open popup menu (menus are not shared between processes under
// Wine) and whether each control's text fits the control (fonts are not shared either).
//
// Each export takes one buffer in the program's memory: its first 8 bytes hold the handle to
// look at; the answer is written from byte 16 on as UTF-16 text, one line a row, fields
// separated by tabs, ending with a NUL. The buffer is kProbeBufferBytes long.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr std::size_t kProbeBufferBytes = 1 << 20;
constexpr std::size_t kAnswerOffset = 16;

void Answer(void* buffer, const std::wstring& text) {
  const std::size_t room = (kProbeBufferBytes - kAnswerOffset) / sizeof(wchar_t) - 1;
  const std::size_t length = text.size() < room ? text.size() : room;
  auto* out = reinterpret_cast<wchar_t*>(static_cast<char*>(buffer) + kAnswerOffset);
  std::wmemcpy(out, text.data(), length);
  out[length] = L'\0';
}

template <typename Handle>
Handle Input(void* buffer) {
  return reinterpret_cast<Handle>(*static_cast<UINT_PTR*>(buffer));
}

std::wstring Number(long long value) { return std::to_wstring(value); }

// How much room the text of a control needs, against what it has: statics wrap their words,
// buttons and check boxes keep one line.
std::wstring Measure(HWND control) {
  wchar_t className[64] = {};
  ::GetClassNameW(control, className, 64);
  const LONG style = static_cast<LONG>(::GetWindowLongPtrW(control, GWL_STYLE));
  const bool isStatic = ::lstrcmpiW(className, L"Static") == 0;
  const bool isButton = ::lstrcmpiW(className, L"Button") == 0;
  if (!isStatic && !isButton) return {};
  const int length = ::GetWindowTextLengthW(control);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), length + 1)));
  RECT client{};
  ::GetClientRect(control, &client);
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT need{0, 0, client.right, 0};
  UINT format = DT_CALCRECT | DT_EXPANDTABS;
  if (isStatic) format |= DT_WORDBREAK;
  else format |= DT_SINGLELINE;
  if (isStatic && (style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, format);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  int extra = 0;
  if (isButton) {
    // The frame and focus rectangle of a push button; the box of a check box.
    const LONG kind = style & BS_TYPEMASK;
    const bool check = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
                       kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
    extra = check ? ::GetSystemMetrics(SM_CXMENUCHECK) + 4 : 2 * ::GetSystemMetrics(SM_CXEDGE) + 4;
  }
  return Number(reinterpret_cast<UINT_PTR>(control)) + L"\t" + Number(need.right + extra) + L"\t" +
         Number(need.bottom) + L"\t" + Number(client.right) + L"\t" + Number(client.bottom) + L"\n";
}

BOOL CALLBACK MeasureChild(HWND control, LPARAM parameter) {
  *reinterpret_cast<std::wstring*>(parameter) += Measure(control);
  return TRUE;
}

}  // namespace

// The items of a popup menu: id, separator (0/1), greyed (0/1), highlighted (0/1), text.
extern "C" __declspec(dllexport) DWORD WINAPI ReadMenu(void* buffer) {
  HMENU menu = Input<HMENU>(buffer);
  std::wstring out;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 256;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) continue;
    const bool separator = (item.fType & MFT_SEPARATOR) != 0;
    out += Number(item.wID) + L"\t" + (separator ? L"1" : L"0") + L"\t" +
           ((item.fState & MF_GRAYED) != 0 && !separator ? L"1" : L"0") + L"\t" +
           ((item.fState & MFS_HILITE) != 0 ? L"1" : L"0") + L"\t" + text + L"\n";
  }
  Answer(buffer, out);
  return count < 0 ? 0 : static_cast<DWORD>(count);
}

// Every static, button and check box under a window: handle, width and height its text needs,
// width and height it has.
extern "C" __declspec(dllexport) DWORD WINAPI MeasureTexts(void* buffer) {
  std::wstring out;
  ::EnumChildWindows(Input<HWND>(buffer), MeasureChild, reinterpret_cast<LPARAM>(&out));
  Answer(buffer, out);
  return 1;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
