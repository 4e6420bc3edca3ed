// What velupack needs of the platform seam to run the installer's own reader and extraction:
// files on the machine it runs on, and a user interface that only keeps the log lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velu::velupack {

// The whole file; false when it cannot be opened or read to its end.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Paths are UTF-8, in the host's own syntax.
class HostFileSystem final : public platform::FileSystem {
 public:
  platform::PathInfo Query(const std::string& path) override;
  std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override;
  bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t maxBytes) override;
  bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) override;
  bool CreateFolder(const std::string& path) override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  std::vector<platform::FolderEntry> ListFolder(const std::string& path) override;
};

// Keeps the lines the reader writes to the log list; everything else is ignored.
class LogOnlyUi final : public platform::Ui {
 public:
  std::vector<std::string> logLines, progressLines;

  std::optional<int> BuildMainWindow() override { return std::nullopt; }
  bool BuildShortcutsAndMenu() override { return true; }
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
  std::int64_t RowData(platform::Control, int) override { return 0; }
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
  platform::MessageAnswer ShowMessage(const std::string&, const std::string&, platform::MessageButtons) override {
    return platform::MessageAnswer::Ok;
  }
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
  std::string AskText(const std::string&, const std::string&) override { return {}; }
  void ShowPopupMenu(const std::vector<platform::MenuItem>&, int, int) override {}
  platform::Event WaitEvent(std::optional<std::uint32_t>) override { return {platform::EventKind::Close}; }
  void Shutdown() override {}

 private:
  std::vector<std::string>* Lines(platform::Control control);
};

}  // namespace velu::velupack
