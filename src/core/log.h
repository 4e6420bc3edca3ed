// The two running records shown in the wizard: the log list (technical trace, log page) and the
// progress list (what one run of operations did, progress page).
//
// Line conventions: "*** " a run begins, "* " a section, "- " an item, "! " an error, one
// leading blank a result or detail, an empty line between sections.
#pragma once

#include <string_view>

#include "core/texts.h"
#include "platform/platform.h"

namespace velu::core {

// Bottom button sets (bits): which buttons a page shows.
namespace buttons {
inline constexpr int Cancel = 1;
inline constexpr int Back = 2;
inline constexpr int Next = 4;
inline constexpr int Action = 8;
inline constexpr int Help = 16;
}  // namespace buttons

// Page switching belongs to the wizard; the log page reaches it through this.
class Pages {
 public:
  virtual ~Pages() = default;
  // Shows the page with the buttons of the set, `focusNow` focused (None: the focus is left).
  virtual void ShowPage(platform::Control page, int buttonSet, platform::Control focusNow) = 0;
  virtual void SetPageFocus(platform::Control control) = 0;
};

class Log {
 public:
  // The log list keeps its newest lines: past this many, the oldest goes before each append.
  static constexpr int kMaxLines = 1000;

  explicit Log(platform::Ui& ui) : ui_(ui) {}

  // The language of the user's lines (the progress list, the pages): the log list's own lines
  // are the author's support's and stay in English and French as written.
  Texts texts;

  void AddLogLine(std::string_view text);
  void AddProgressLine(std::string_view text);
  void ClearProgress();

  // The log page with only the back button, the log list focused, title "VeLu - Log".
  void ShowLogPage(Pages& pages);
  // Logs `text`, then shows the log page with only the cancel button, the log list focused (the
  // title kept).
  void ReportError(Pages& pages, std::string_view text);

 private:
  platform::Ui& ui_;
};

}  // namespace velu::core
