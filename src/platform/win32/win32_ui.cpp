#include "platform/win32/win32_ui.h"

#include "platform/win32/win32_base.h"

namespace velu::win32 {

using platform::Control;

// The wizard window lands later: building it succeeds without creating anything.
std::optional<int> Win32Ui::BuildMainWindow() { return std::nullopt; }
bool Win32Ui::BuildShortcutsAndMenu(const std::vector<platform::Shortcut>&) { return true; }
void Win32Ui::ShowMainWindow() {}
void Win32Ui::SetTitle(const std::string&) {}
std::string Win32Ui::Title() { return {}; }

bool Win32Ui::Exists(Control) { return false; }
void Win32Ui::SetText(Control, const std::string&) {}
std::string Win32Ui::Text(Control) { return {}; }
void Win32Ui::SetVisible(Control, bool) {}
bool Win32Ui::IsVisible(Control) { return false; }
void Win32Ui::SetEnabled(Control, bool) {}
bool Win32Ui::IsEnabled(Control) { return false; }
void Win32Ui::SetChecked(Control, bool) {}
bool Win32Ui::IsChecked(Control) { return false; }

void Win32Ui::ClearRows(Control) {}
void Win32Ui::AddRow(Control, const std::string&, std::int64_t) {}
int Win32Ui::RowCount(Control) { return 0; }
int Win32Ui::SelectedRow(Control) { return -1; }
void Win32Ui::SelectRow(Control, int) {}
std::string Win32Ui::RowText(Control, int) { return {}; }
std::int64_t Win32Ui::RowData(Control, int) { return 0; }
void Win32Ui::SetRowChecked(Control, int, bool) {}
bool Win32Ui::IsRowChecked(Control, int) { return false; }

void Win32Ui::AppendLine(Control, const std::string&) {}
int Win32Ui::LineCount(Control) { return 0; }
void Win32Ui::RemoveFirstLine(Control) {}
void Win32Ui::ClearText(Control) {}
void Win32Ui::SetWordWrap(Control, bool) {}
void Win32Ui::MoveCaretToStart(Control) {}

void Win32Ui::Focus(Control) {}
Control Win32Ui::FocusedControl() { return Control::None; }
void Win32Ui::SetStatusText(const std::string&) {}

platform::MessageAnswer Win32Ui::ShowMessage(const std::string& title, const std::string& text,
                                             platform::MessageButtons buttons) {
  const bool yesNo = buttons == platform::MessageButtons::YesNo;
  const UINT style = (yesNo ? MB_YESNO : MB_OK) | MB_SETFOREGROUND;
  const int answer = ::MessageBoxW(static_cast<HWND>(mainWindow_), Widen(text).c_str(),
                                   Widen(title).c_str(), style);
  if (!yesNo) return platform::MessageAnswer::Ok;
  // A box that could not be shown is no consent.
  return answer == IDYES ? platform::MessageAnswer::Yes : platform::MessageAnswer::No;
}

std::string Win32Ui::ChooseFolder(const std::string&, const std::string&) { return {}; }
std::string Win32Ui::AskText(const std::string&, const std::string&) { return {}; }
void Win32Ui::ShowPopupMenu(const std::vector<platform::MenuItem>&, int, int) {}

platform::Event Win32Ui::WaitEvent(std::optional<std::uint32_t>) {
  platform::Event event;
  event.kind = platform::EventKind::Close;
  return event;
}

void Win32Ui::Shutdown() {}

}  // namespace velu::win32
