#include "core/log.h"

#include <string>

namespace velu::core {

using platform::Control;

void Log::AddLogLine(std::string_view text) {
  if (ui_.LineCount(Control::LogList) > kMaxLines) ui_.RemoveFirstLine(Control::LogList);
  ui_.AppendLine(Control::LogList, std::string(text));
}

void Log::AddProgressLine(std::string_view text) {
  ui_.AppendLine(Control::ProgressList, std::string(text));
}

void Log::ClearProgress() { ui_.ClearText(Control::ProgressList); }

void Log::ShowLogPage(Pages& pages) {
  pages.ShowPage(Control::LogPage, buttons::Back, Control::LogList);
  pages.SetPageFocus(Control::LogList);
  ui_.SetTitle(std::string(texts(Text::WindowTitleLog)));
}

void Log::ReportError(Pages& pages, std::string_view text) {
  AddLogLine(text);
  // The focus goes to the log, whose last line is the error: the control that had it is on a
  // page now hidden, and a screen reader would be left on the window itself.
  pages.ShowPage(Control::LogPage, buttons::Cancel, Control::LogList);
  pages.SetPageFocus(Control::LogList);
}

}  // namespace velu::core
