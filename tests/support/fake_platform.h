// The fake platform: everything the installer asks of Windows, in memory, scriptable and
// inspectable, so that the whole program runs in host tests.
//
//   FakePlatform fake;
//   fake.files.AddFile("C:\\x\\Default.Jss", "...");
//   fake.files.FailWrite("C:\\x\\Default.Jss");
//   platform::Platform p = fake.Get();
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velu::test {

// Windows path semantics: "\" and "/" alike, case-insensitive, repeated separators collapsed,
// drive roots ("C:") always exist as folders for the drives declared (C: by default).
class FakeFileSystem final : public platform::FileSystem {
 public:
  FakeFileSystem();

  // --- set-up
  void AddDrive(const std::string& root);  // e.g. "D:" or "\\\\server\\share"
  // Adds a file (and every missing folder above it).
  void AddFile(const std::string& path, const std::string& bytes);
  void AddFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
  void AddFolder(const std::string& path);  // and its parents
  void Remove(const std::string& path);
  // The read-only attribute, as Windows keeps it: a read-only file is neither written over nor
  // deleted, and a copy of it is an ordinary file.
  void SetReadOnly(const std::string& path, bool readOnly = true);

  // --- injected failures (until cleared)
  void FailWrite(const std::string& path, bool fail = true);   // WriteAll / CopyFile onto it
  void FailRead(const std::string& path, bool fail = true);    // OpenRead / ReadAll / copy from
  void FailCreateFolder(const std::string& path, bool fail = true);
  void FailDelete(const std::string& path, bool fail = true);
  void SetDiskFull(bool full) { diskFull_ = full; }             // every write and copy fails
  // Reads of this file return nothing past `offset` (a failing medium).
  void TruncateReadsAt(const std::string& path, std::uint64_t offset);

  // --- inspection
  bool Exists(const std::string& path) const;
  bool IsFolder(const std::string& path) const;
  std::optional<std::string> Content(const std::string& path) const;
  int writes() const { return writes_; }  // successful WriteAll + CopyFile calls
  std::vector<std::string> Files() const;  // every file's path as first spelled
  bool IsReadOnly(const std::string& path) const;
  // Every path the program handed to the file system (looked at, read, written, created,
  // copied from or to, deleted, listed), as given, in order.
  const std::vector<std::string>& accessed() const { return accessed_; }

  // --- platform::FileSystem
  platform::PathInfo Query(const std::string& path) override;
  std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override;
  bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out,
               std::uint64_t maxBytes) override;
  bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) override;
  bool CreateFolder(const std::string& path) override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  std::vector<platform::FolderEntry> ListFolder(const std::string& path) override;

  static std::string Key(const std::string& path);  // the normalised, lower-cased form

 private:
  struct Node {
    std::string spelling;  // the path as first given
    bool folder = false;
    std::string bytes;
    bool readOnly = false;
  };
  bool ParentExists(const std::string& key) const;
  static std::string ParentKey(const std::string& key);

  std::map<std::string, Node> nodes_;
  std::set<std::string> failWrite_, failRead_, failCreate_, failDelete_;
  std::map<std::string, std::uint64_t> truncateAt_;
  bool diskFull_ = false;
  int writes_ = 0;
  std::vector<std::string> accessed_;
  friend class FakeInputFile;
};

class FakeRegistry final : public platform::Registry {
 public:
  void AddKey(platform::RegistryRoot root, const std::string& keyPath);
  void SetValue(platform::RegistryRoot root, const std::string& keyPath, const std::string& name,
                const std::string& value);
  std::optional<std::string> SubkeyName(platform::RegistryRoot root, const std::string& keyPath,
                                        std::uint32_t index) override;
  std::optional<std::string> ReadString(platform::RegistryRoot root, const std::string& keyPath,
                                        const std::string& valueName) override;

 private:
  struct Key {
    std::vector<std::string> subkeys;  // in creation order, as spelled
    std::map<std::string, std::string> values;  // lower-cased name -> text
  };
  static std::string Id(platform::RegistryRoot root, const std::string& keyPath);
  std::map<std::string, Key> keys_;
};

class FakeShell final : public platform::Shell {
 public:
  std::string appData = "C:\\Users\\u\\AppData\\Roaming\\";
  std::string commonAppData = "C:\\ProgramData\\";
  std::string documents = "C:\\Users\\u\\Documents\\";
  std::string temp = "C:\\Users\\u\\AppData\\Local\\Temp\\";
  std::string executable = "C:\\Users\\u\\Downloads\\Setup.exe";
  std::string current = "C:\\Users\\u\\Downloads";
  bool openSucceeds = true;
  std::vector<std::string> opened;
  std::uint16_t displayLanguage = 0x040C;  // French (France)
  std::vector<std::string> arguments;

  std::string SpecialFolder(platform::SpecialFolderId id) override;
  std::string TempFolder() override { return temp; }
  std::string ExecutablePath() override { return executable; }
  std::string CurrentFolder() override { return current; }
  bool OpenDefault(const std::string& target) override;
  std::uint16_t DisplayLanguage() override { return displayLanguage; }
  std::vector<std::string> Arguments() override { return arguments; }
};

// What a started program does, by its path (case-insensitive).
struct FakeProgram {
  bool startFails = false;
  platform::WaitResult wait = platform::WaitResult::Ended;
  std::uint32_t exitCode = 0;
  std::function<void()> onStart;  // e.g. write the .jsb file
};

struct StartedProgram {
  std::string program, arguments, workingFolder;
  bool hidden = false;
  std::uint32_t id = 0;
  std::optional<std::uint32_t> waitedMs;  // the time-out of the last wait, if any
};

class FakeProcesses final : public platform::Processes {
 public:
  explicit FakeProcesses(FakeFileSystem& files) : files_(files) {}

  void AddRunning(std::uint32_t id, const std::string& exeName, const std::string& imageFolder = "");
  void SetProgram(const std::string& path, FakeProgram program);
  const std::vector<StartedProgram>& started() const { return started_; }

  std::vector<platform::ProcessEntry> Snapshot() override;
  std::string ImageFolder(std::uint32_t processId) override;
  std::unique_ptr<platform::Process> Start(const std::string& program, const std::string& arguments,
                                           const std::string& workingFolder, bool hidden) override;

 private:
  FakeFileSystem& files_;
  std::vector<platform::ProcessEntry> running_;
  std::map<std::uint32_t, std::string> imageFolders_;
  std::map<std::string, FakeProgram> programs_;
  std::vector<StartedProgram> started_;
  std::uint32_t nextId_ = 5000;
  friend class FakeProcess;
};

class FakeInstance final : public platform::Instance {
 public:
  bool mutexExists = false;
  bool mutexFails = false;
  bool mutexHeld = false;
  std::map<std::string, std::uintptr_t> windows;  // title -> handle
  std::vector<std::pair<std::uintptr_t, platform::WindowShow>> shows;

  platform::MutexResult CreateNamedMutex(const std::string& name) override;
  void ReleaseMutex() override { mutexHeld = false; }
  std::uintptr_t FindTopLevelWindow(const std::string& title) override;
  void ShowTopLevelWindow(std::uintptr_t window, platform::WindowShow how) override;
};

class FakeNetwork final : public platform::Network {
 public:
  explicit FakeNetwork(FakeFileSystem& files) : files_(files) {}
  std::map<std::string, std::string> documents;  // url -> content; others fail
  std::vector<std::string> downloads;
  std::vector<platform::DownloadLimits> limits;  // as given with each download

  // A document longer than the limit's byte bound fails, as the real client does.
  bool Download(const std::string& url, const std::string& path,
                const platform::DownloadLimits& limits) override;

 private:
  FakeFileSystem& files_;
};

class FakeSound final : public platform::Sound {
 public:
  bool initSucceeds = true;
  bool playSucceeds = true;
  int inits = 0;
  std::vector<std::string> played;  // the WAV bytes of each play

  bool Init() override;
  bool PlayWav(const std::uint8_t* data, std::size_t length) override;
  void Shutdown() override {}
};

class FakeClock final : public platform::Clock {
 public:
  std::int64_t now = 1733760300;  // 2024-12-09 16:05:00
  std::uint64_t monotonicMs = 1000;  // advanced by Sleep and by the user interface's idle waits
  std::vector<std::uint32_t> sleeps;
  std::int64_t LocalNow() override { return now; }
  std::uint64_t MonotonicMs() override { return monotonicMs; }
  void Sleep(std::uint32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    monotonicMs += milliseconds;
  }
};

class FakeCrypto final : public platform::Crypto {
 public:
  std::string Md5Hex(const std::uint8_t* data, std::size_t length) override;
};

// A user interface that remembers everything it is told and answers from queues.
class RecordingUi final : public platform::Ui {
 public:
  struct Row {
    std::string text;
    std::int64_t data = 0;
    bool checked = false;
  };
  struct ControlState {
    std::string text;
    std::string accessibleName, accessibleDescription;
    bool visible = true, enabled = true, checked = false, wordWrap = false;
    std::vector<Row> rows;
    int selected = -1;
    std::vector<std::string> lines;  // text areas
  };
  struct Message {
    std::string title, text;
    platform::MessageButtons buttons;
    platform::Control focusBefore = platform::Control::None;  // focused when the box opened
  };

  // --- set-up
  std::optional<int> buildFailure;  // the fatal code BuildMainWindow reports
  bool shortcutsFail = false;
  std::deque<platform::MessageAnswer> answers;  // message boxes; empty queue: Ok / Yes
  std::deque<std::string> textAnswers;          // AskText; empty queue: ""
  std::deque<std::string> folderAnswers;        // ChooseFolder; empty queue: ""
  std::deque<platform::Event> events;           // WaitEvent
  // WaitEvent with an empty queue answers None while a time-out is given, and Close for an
  // unbounded wait (so that a test's loop ends); after this many None answers in a row, Close.
  int maxIdleWaits = 100000;
  // Called at each WaitEvent before the queue is looked at (lets a test react to the state).
  std::function<void(RecordingUi&)> onWait;
  // When set, an idle wait with a time-out lets that much time pass on this clock.
  FakeClock* clock = nullptr;

  // --- inspection
  bool built = false, shown = false, shortcutsBuilt = false;
  std::vector<platform::Shortcut> shortcuts;  // as registered
  std::string title = "VeLu";
  std::string statusText;
  platform::Control focused = platform::Control::None;
  // Every focus change, in order. As in the window, hiding or disabling the focused control or
  // the page holding it takes the focus away (Windows gives it to the window itself, a stop a
  // screen reader reads out): that shows here as Control::None.
  std::vector<platform::Control> focusHistory;
  std::vector<Message> messages;
  std::vector<std::pair<std::string, std::string>> asks;  // AskText (title, prompt)
  std::vector<std::pair<std::string, std::string>> askCaptions;  // AskText (OK, Cancel)
  std::vector<std::vector<platform::MenuItem>> menus;
  std::vector<std::pair<int, int>> menuOffsets;              // where each menu opened
  std::vector<std::pair<std::string, std::string>> folderAsks;  // ChooseFolder (title, initial)
  std::vector<std::optional<std::uint32_t>> waits;  // the time-out of every WaitEvent
  // Where each key reported as UserInput went: the control focused at the next WaitEvent, as
  // the window delivers it.
  std::vector<platform::Control> keysDeliveredTo;
  std::map<platform::Control, ControlState> controls;

  ControlState& At(platform::Control c) { return controls[c]; }
  std::string Lines(platform::Control c);  // a text area's lines joined with "\n"

  // --- platform::Ui
  std::optional<int> BuildMainWindow() override;
  bool BuildShortcutsAndMenu(const std::vector<platform::Shortcut>& shortcuts) override;
  void ShowMainWindow() override { shown = true; }
  void SetTitle(const std::string& t) override { title = t; }
  std::string Title() override { return title; }
  bool Exists(platform::Control control) override;
  void SetText(platform::Control control, const std::string& text) override;
  std::string Text(platform::Control control) override;
  void SetVisible(platform::Control control, bool visible) override;
  bool IsVisible(platform::Control control) override { return At(control).visible; }
  void SetEnabled(platform::Control control, bool enabled) override;
  bool IsEnabled(platform::Control control) override { return At(control).enabled; }
  void SetChecked(platform::Control control, bool checked) override { At(control).checked = checked; }
  bool IsChecked(platform::Control control) override { return At(control).checked; }
  void ClearRows(platform::Control control) override;
  void AddRow(platform::Control control, const std::string& text, std::int64_t data) override;
  int RowCount(platform::Control control) override;
  int SelectedRow(platform::Control control) override { return At(control).selected; }
  void SelectRow(platform::Control control, int row) override;
  std::string RowText(platform::Control control, int row) override;
  std::int64_t RowData(platform::Control control, int row) override;
  void SetRowChecked(platform::Control control, int row, bool checked) override;
  bool IsRowChecked(platform::Control control, int row) override;
  void AppendLine(platform::Control control, const std::string& text) override;
  int LineCount(platform::Control control) override;
  void RemoveFirstLine(platform::Control control) override;
  void ClearText(platform::Control control) override { At(control).lines.clear(); }
  void SetWordWrap(platform::Control control, bool wrap) override { At(control).wordWrap = wrap; }
  void MoveCaretToStart(platform::Control) override {}
  void Focus(platform::Control control) override;
  platform::Control FocusedControl() override { return focused; }
  void SetStatusText(const std::string& text) override { statusText = text; }
  void SetAccessibleName(platform::Control control, const std::string& name) override {
    At(control).accessibleName = name;
  }
  void SetAccessibleDescription(platform::Control control, const std::string& description) override {
    At(control).accessibleDescription = description;
  }
  platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                      platform::MessageButtons buttons) override;
  std::string ChooseFolder(const std::string& title, const std::string& initial) override;
  std::string AskText(const std::string& title, const std::string& prompt, const std::string& okCaption,
                      const std::string& cancelCaption) override;
  void ShowPopupMenu(const std::vector<platform::MenuItem>& items, int dx, int dy) override;
  platform::Event WaitEvent(std::optional<std::uint32_t> timeoutMs) override;
  void Shutdown() override {}

 private:
  int idleWaits_ = 0;
  bool keyHeld_ = false;
};

// All of it together.
class FakePlatform {
 public:
  FakeFileSystem files;
  FakeRegistry registry;
  FakeShell shell;
  FakeProcesses processes{files};
  FakeInstance instance;
  FakeNetwork network{files};
  FakeSound sound;
  FakeClock clock;
  FakeCrypto crypto;
  RecordingUi ui;

  FakePlatform() { ui.clock = &clock; }
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  platform::Platform Get() {
    return {files, registry, shell, processes, instance, network, sound, clock, crypto, ui};
  }
};

}  // namespace velu::test
