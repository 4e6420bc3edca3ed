// Shared pieces of the Wine tests of the start-up and the JAWS environment: the real Windows
// backend with a user interface that only records lines and messages, and a clock that records
// the pauses asked of it instead of sleeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace velu::wine_test {

class LinesUi final : public platform::Ui {
 public:
  std::vector<std::string> logLines, progressLines;
  std::vector<std::string> messages;  // title + ": " + text
  std::vector<platform::MessageAnswer> answers;  // given in order; Yes / Ok once exhausted

  std::optional<int> BuildMainWindow() override { return std::nullopt; }
  bool BuildShortcutsAndMenu() override { return true; }
  void ShowMainWindow() override {}
  void SetTitle(const std::string&) override {}
  std::string Title() override { return {}; }
  bool Exists(platform::Control) override { return true; }
  void SetText(platform::Control, const std::string&) override {}
  std::string Text(platform::Control) override { return {}; }
  void SetVisible(platform::Control, bool) override {}
  bool IsVisible(platform::Control) override { return true; }
  void SetEnabled(platform::Control, bool) override {}
  bool IsEnabled(platform::Control) override { return true; }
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
  void AppendLine(platform::Control control, const std::string& text) override {
    if (control == platform::Control::LogList) logLines.push_back(text);
    if (control == platform::Control::ProgressList) progressLines.push_back(text);
  }
  int LineCount(platform::Control control) override {
    return static_cast<int>(control == platform::Control::LogList ? logLines.size() : progressLines.size());
  }
  void RemoveFirstLine(platform::Control) override {}
  void ClearText(platform::Control) override {}
  void SetWordWrap(platform::Control, bool) override {}
  void MoveCaretToStart(platform::Control) override {}
  void Focus(platform::Control) override {}
  platform::Control FocusedControl() override { return platform::Control::None; }
  void SetStatusText(const std::string&) override {}
  platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                      platform::MessageButtons buttons) override {
    messages.push_back(title + ": " + text);
    if (next_ < answers.size()) return answers[next_++];
    return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok : platform::MessageAnswer::Yes;
  }
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
  std::string AskText(const std::string&, const std::string&) override { return {}; }
  void ShowPopupMenu(const std::vector<platform::MenuItem>&, int, int) override {}
  platform::Event WaitEvent(std::optional<std::uint32_t>) override { return {platform::EventKind::Close, {}, {}}; }
  void Shutdown() override {}

 private:
  std::size_t next_ = 0;
};

class RecordingClock final : public platform::Clock {
 public:
  std::vector<std::uint32_t> sleeps;
  std::int64_t LocalNow() override { return real_.LocalNow(); }
  void Sleep(std::uint32_t milliseconds) override { sleeps.push_back(milliseconds); }

 private:
  win32::Win32Clock real_;
};

// The real backend, with the recording user interface and clock in place of the real ones.
struct WineSystem {
  win32::Win32Platform backend;
  LinesUi ui;
  RecordingClock clock;
  platform::Platform Get() {
    platform::Platform real = backend.Get();
    return {real.files, real.registry, real.shell,  real.processes, real.instance,
            real.network, real.sound,  clock,       real.crypto,    ui};
  }
};

}  // namespace velu::wine_test
