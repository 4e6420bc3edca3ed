// The user interface. For now only the message boxes are real: the wizard window lands later
// and replaces this class's window part (BuildMainWindow creates nothing yet, and the first
// event wait reports a close so that a start-up reaching the event loop ends cleanly).
#pragma once

#include "platform/platform.h"

namespace velu::win32 {

class Win32Ui final : public platform::Ui {
 public:
  std::optional<int> BuildMainWindow() override;
  bool BuildShortcutsAndMenu(const std::vector<platform::Shortcut>& shortcuts) override;
  void ShowMainWindow() override;
  void SetTitle(const std::string& title) override;
  std::string Title() override;

  bool Exists(platform::Control control) override;
  void SetText(platform::Control control, const std::string& text) override;
  std::string Text(platform::Control control) override;
  void SetVisible(platform::Control control, bool visible) override;
  bool IsVisible(platform::Control control) override;
  void SetEnabled(platform::Control control, bool enabled) override;
  bool IsEnabled(platform::Control control) override;
  void SetChecked(platform::Control control, bool checked) override;
  bool IsChecked(platform::Control control) override;

  void ClearRows(platform::Control control) override;
  void AddRow(platform::Control control, const std::string& text, std::int64_t data) override;
  int RowCount(platform::Control control) override;
  int SelectedRow(platform::Control control) override;
  void SelectRow(platform::Control control, int row) override;
  std::string RowText(platform::Control control, int row) override;
  std::int64_t RowData(platform::Control control, int row) override;
  void SetRowChecked(platform::Control control, int row, bool checked) override;
  bool IsRowChecked(platform::Control control, int row) override;

  void AppendLine(platform::Control control, const std::string& text) override;
  int LineCount(platform::Control control) override;
  void RemoveFirstLine(platform::Control control) override;
  void ClearText(platform::Control control) override;
  void SetWordWrap(platform::Control control, bool wrap) override;
  void MoveCaretToStart(platform::Control control) override;

  void Focus(platform::Control control) override;
  platform::Control FocusedControl() override;
  void SetStatusText(const std::string& text) override;

  platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                      platform::MessageButtons buttons) override;
  std::string ChooseFolder(const std::string& title, const std::string& initial) override;
  std::string AskText(const std::string& title, const std::string& prompt) override;
  void ShowPopupMenu(const std::vector<platform::MenuItem>& items, int dx, int dy) override;

  platform::Event WaitEvent(std::optional<std::uint32_t> timeoutMs) override;
  void Shutdown() override;

 private:
  void* mainWindow_ = nullptr;  // HWND of the main window, once there is one
};

}  // namespace velu::win32
