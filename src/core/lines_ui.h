// A user interface with no window: it keeps what is written to the log and progress lists and
// the messages shown, answers message boxes from a queue, and is neutral everywhere else. For the
// author's tool and for tests that run the installer's logic without the wizard.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velu::core {

class LinesUi : public platform::Ui {
 public:
  std::vector<std::string> logLines, progressLines;
  std::vector<std::string> messages;             // title + ": " + text
  std::deque<platform::MessageAnswer> answers;  // in order; then Ok / Yes

  std::optional<int> BuildMainWindow() override { return std::nullopt; }
  bool BuildShortcutsAndMenu(const std::vector<platform::Shortcut>&) override { return true; }
  void ShowMainWindow() override {}
  void SetTitle(const std::string&) override {}
  std::string Title() override { return {}; }
  bool Exists(platform::Control) override { return false; }
  void SetText(platform::Control, const std::string&) override {}
  std::string Text(platform::Control) override { return {}; }
  void SetVisible(platform::Control, bool) override {}
  bool IsVisible(platform::Control) override { return false; }
  void SetEnabled(platform::Control, bool) override {}
  bool IsEnabled(platform::Control) override { return false; }
  void SetChecked(platform::Control, bool) override {}
  bool IsChecked(platform::Control) override { return false; }
  void ClearRows(platform::Control) override {}
  void AddRow(platform::Control, const std::string&, std::int64_t) override {}
  int RowCount(platform::Control) override { return 0; }
  int SelectedRow(platform::Control) override { return -1; }
  void SelectRow(platform::Control, int) override {}
  std::string RowText(platform::Control, int) override { return {}; }
  std::int64_t RowData(platform::Control, int) override { return -1; }
  void SetRowChecked(platform::Control, int, bool) override {}
  bool IsRowChecked(platform::Control, int) override { return false; }
  void AppendLine(platform::Control control, const std::string& text) override;
  int LineCount(platform::Control control) override;
  void RemoveFirstLine(platform::Control control) override;
  void ClearText(platform::Control control) override;
  void SetWordWrap(platform::Control, bool) override {}
  void MoveCaretToStart(platform::Control) override {}
  void Focus(platform::Control) override {}
  platform::Control FocusedControl() override { return platform::Control::None; }
  void SetStatusText(const std::string&) override {}
  void SetAccessibleName(platform::Control, const std::string&) override {}
  void SetAccessibleDescription(platform::Control, const std::string&) override {}
  platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                      platform::MessageButtons buttons) override;
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
  std::string AskText(const std::string&, const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  void ShowPopupMenu(const std::vector<platform::MenuItem>&, int, int) override {}
  // Nothing can happen in a user interface without a window: the loop ends at once.
  platform::Event WaitEvent(std::optional<std::uint32_t>) override {
    return {platform::EventKind::Close, {}, {}};
  }
  void Shutdown() override {}

 private:
  std::vector<std::string>* Lines(platform::Control control);
};

}  // namespace velu::core
