// The text areas (progress list, log list, viewer text): Rich Edit controls in plain-text mode,
// written to by streaming, so that no text is ever taken for rich text. A paragraph is one
// line of the wizard's; the controls hold "\r" between paragraphs and none after the last.
#include "platform/win32/win32_ui.h"

#include <commctrl.h>
#include <richedit.h>

#include <cstring>

#include "platform/win32/win32_ui_layout.h"

namespace velu::win32 {

using platform::Control;

namespace {

struct StreamSource {
  const std::wstring* text;
  std::size_t doneBytes;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const std::size_t total = source->text->size() * sizeof(wchar_t);
  std::size_t count = total - source->doneBytes;
  if (count > static_cast<std::size_t>(wanted)) count = static_cast<std::size_t>(wanted);
  std::memcpy(buffer, reinterpret_cast<const char*>(source->text->data()) + source->doneBytes, count);
  source->doneBytes += count;
  *given = static_cast<LONG>(count);
  return 0;
}

// The wizard's lines as paragraphs: "\r\n", "\n" and "\r" all end a line.
std::wstring Paragraphs(const std::string& text, int* lines) {
  const std::wstring wide = Widen(text);
  std::wstring out;
  out.reserve(wide.size());
  int count = 1;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
    if (wide[i] == L'\n' || wide[i] == L'\r') {
      out += L'\r';
      ++count;
    } else {
      out += wide[i];
    }
  }
  if (lines != nullptr) *lines = count;
  return out;
}

// The position just after the first paragraph mark, or -1 when there is none.
LONG EndOfFirstParagraph(HWND area) {
  const auto length = static_cast<LONG>(::SendMessageW(area, WM_GETTEXTLENGTH, 0, 0));
  for (LONG chunk = 1024, from = 0; from < length; from += chunk, chunk *= 2) {
    const LONG to = from + chunk < length ? from + chunk : length;
    std::wstring part(static_cast<std::size_t>(to - from) + 1, L'\0');
    TEXTRANGEW range{};
    range.chrg.cpMin = from;
    range.chrg.cpMax = to;
    range.lpstrText = part.data();
    const LRESULT copied = ::SendMessageW(area, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    for (LRESULT i = 0; i < copied; ++i) {
      if (part[static_cast<std::size_t>(i)] == L'\r') return from + static_cast<LONG>(i) + 1;
    }
  }
  return -1;
}

}  // namespace

bool Win32Ui::IsTextArea(Control control) const {
  const ControlSpec* spec = FindSpec(control);
  return spec != nullptr && spec->kind == ControlKind::TextArea && Handle(control) != nullptr;
}

// Streams plain text in: over the whole content, or after its end. The reader's caret and
// selection stay where they were.
void Win32Ui::InsertPlainText(HWND area, const std::wstring& text, bool atEnd) {
  CHARRANGE kept{};
  ::SendMessageW(area, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  if (atEnd) {
    CHARRANGE end{-1, -1};
    ::SendMessageW(area, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  }
  StreamSource source{&text, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadSource;
  ::SendMessageW(area, EM_STREAMIN, SF_TEXT | SF_UNICODE | (atEnd ? SFF_SELECTION : 0),
                 reinterpret_cast<LPARAM>(&stream));
  if (!atEnd) kept = CHARRANGE{0, 0};
  ::SendMessageW(area, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
}

void Win32Ui::AppendLine(Control control, const std::string& text) {
  if (!IsTextArea(control)) return;
  const Quiet quiet(*this);
  int added = 0;
  std::wstring paragraphs = Paragraphs(text, &added);
  int& lines = lines_[static_cast<std::size_t>(control)];
  if (lines > 0) paragraphs.insert(paragraphs.begin(), L'\r');
  InsertPlainText(Handle(control), paragraphs, true);
  lines += added;
}

int Win32Ui::LineCount(Control control) {
  return IsTextArea(control) ? lines_[static_cast<std::size_t>(control)] : 0;
}

void Win32Ui::RemoveFirstLine(Control control) {
  if (!IsTextArea(control)) return;
  int& lines = lines_[static_cast<std::size_t>(control)];
  if (lines <= 1) {
    ClearText(control);
    return;
  }
  const Quiet quiet(*this);
  HWND area = Handle(control);
  const LONG end = EndOfFirstParagraph(area);
  if (end < 0) return;
  CHARRANGE kept{};
  ::SendMessageW(area, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  CHARRANGE first{0, end};
  ::SendMessageW(area, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
  const std::wstring nothing;
  StreamSource source{&nothing, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadSource;
  ::SendMessageW(area, EM_STREAMIN, SF_TEXT | SF_UNICODE | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
  kept.cpMin = kept.cpMin > end ? kept.cpMin - end : 0;
  kept.cpMax = kept.cpMax > end ? kept.cpMax - end : 0;
  ::SendMessageW(area, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  --lines;
}

void Win32Ui::ClearText(Control control) {
  if (!IsTextArea(control)) return;
  const Quiet quiet(*this);
  InsertPlainText(Handle(control), std::wstring(), false);
  lines_[static_cast<std::size_t>(control)] = 0;
}

void Win32Ui::SetWordWrap(Control control, bool wrap) {
  if (!IsTextArea(control)) return;
  const Quiet quiet(*this);
  // A target width of 0 wraps at the window's width; 1 never wraps.
  ::SendMessageW(Handle(control), EM_SETTARGETDEVICE, 0, wrap ? 0 : 1);
}

void Win32Ui::MoveCaretToStart(Control control) {
  if (!IsTextArea(control)) return;
  const Quiet quiet(*this);
  HWND area = Handle(control);
  CHARRANGE start{0, 0};
  ::SendMessageW(area, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
  ::SendMessageW(area, EM_SCROLLCARET, 0, 0);
}

}  // namespace velu::win32
