// The one seam between the installer and the operating system.
//
// Everything above this header is portable C++ that runs on the host against the fake platform
// (tests/support) and on Windows against the Win32 backend (platform/win32). Nothing here
// includes anything of ours, and no Windows type leaks through it.
//
// Conventions:
//  - Every string is UTF-8. The Win32 backend converts to UTF-16 at the call.
//  - Paths use Windows semantics: drive roots, "\" and "/" both separate, names compare without
//    regard to case. Folders returned here end with "\" where the comment says so.
//  - Calls report failure by their result (false, empty, nullopt); none throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velu::platform {

// ---------------------------------------------------------------------------------------------
// Files

enum class PathKind { Missing, File, Folder };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;  // bytes, for files only
};

struct FolderEntry {
  std::string name;  // as the file system spells it, no folder part
  bool isFolder = false;
};

// An open file, read only, other readers allowed. Closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;
  virtual std::uint64_t Size() const = 0;
  virtual bool Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  // Reads up to `length` bytes; returns the number read (0 at the end or on an error).
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t length) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual PathInfo Query(const std::string& path) = 0;
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;
  // Reads a whole file; false when it cannot be opened or read completely, or is larger than
  // `maxBytes`.
  virtual bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out,
                       std::uint64_t maxBytes = 0x7FFFFFFF) = 0;
  // Writes `data` as the whole content of `path`, safely: a temporary file beside the target
  // is written and flushed, then replaces the target. On any failure the old file (if any) is
  // left exactly as it was and the result is false.
  virtual bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) = 0;
  // Creates one folder whose parent exists. True when it was created.
  virtual bool CreateFolder(const std::string& path) = 0;
  // Copies a file over `to`, replacing it safely (same guarantee as WriteAll). The copy is an
  // ordinary file: it never takes the read-only attribute of `from` (a backup of a read-only
  // file must be replaceable by the next one); a read-only `to` is not replaced.
  virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // The entries of a folder in listing order ("." and ".." left out); empty when it is missing.
  virtual std::vector<FolderEntry> ListFolder(const std::string& path) = 0;
};

// ---------------------------------------------------------------------------------------------
// Registry (read only; HKEY_LOCAL_MACHINE is always read in the 64-bit view)

enum class RegistryRoot { LocalMachine, CurrentUser };

class Registry {
 public:
  virtual ~Registry() = default;
  // The name of the subkey at `index`, or nullopt when the key cannot be opened or the index is
  // past the last subkey.
  virtual std::optional<std::string> SubkeyName(RegistryRoot root, const std::string& keyPath,
                                                std::uint32_t index) = 0;
  // A value's text (trailing NUL characters dropped, the type not looked at), or nullopt when
  // the key or value is missing or unreadable.
  virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& keyPath,
                                                const std::string& valueName) = 0;
};

// ---------------------------------------------------------------------------------------------
// Shell: special folders, own paths, the default action

enum class SpecialFolderId { AppData, CommonAppData, Documents };

class Shell {
 public:
  virtual ~Shell() = default;
  // The folder with a final "\", or "" when Windows does not know it.
  virtual std::string SpecialFolder(SpecialFolderId id) = 0;
  virtual std::string TempFolder() = 0;      // with a final "\"
  virtual std::string ExecutablePath() = 0;  // full path of the running program
  virtual std::string CurrentFolder() = 0;   // without a final "\" (unless a root)
  // Opens a document or web address with the system's default action; false on failure.
  virtual bool OpenDefault(const std::string& target) = 0;
  // The user's display language (the language Windows shows its own texts in), as a Windows
  // language identifier: primary language in the low 10 bits (0x0C French), region above.
  virtual std::uint16_t DisplayLanguage() = 0;
  // The words of the program's command line after the program's own name, as Windows splits
  // them (quotes removed).
  virtual std::vector<std::string> Arguments() = 0;
};

// ---------------------------------------------------------------------------------------------
// Processes

struct ProcessEntry {
  std::uint32_t id = 0;
  std::string exeName;  // file part only, lower-cased
};

enum class WaitResult { Ended, TimedOut, Failed };

// A started program. Its handle is released when destroyed; the program itself goes on.
class Process {
 public:
  virtual ~Process() = default;
  virtual std::uint32_t Id() const = 0;
  virtual WaitResult Wait(std::uint32_t timeoutMs) = 0;
  // The exit code, or the value Windows reports for a program still running (259).
  virtual std::uint32_t ExitCode() = 0;
};

class Processes {
 public:
  virtual ~Processes() = default;
  virtual std::vector<ProcessEntry> Snapshot() = 0;
  // Folder of the process's executable with a final "\", or "" when it cannot be read.
  virtual std::string ImageFolder(std::uint32_t processId) = 0;
  // Starts `program` (an absolute path: nothing is searched for) with the command line
  // `"program" arguments`, in `workingFolder`. Hidden: no window, no console. nullptr on failure.
  virtual std::unique_ptr<Process> Start(const std::string& program, const std::string& arguments,
                                         const std::string& workingFolder, bool hidden) = 0;
};

// ---------------------------------------------------------------------------------------------
// Single instance

enum class MutexResult { Created, AlreadyExists, Failed };
enum class WindowShow { Hide, Minimize, Restore };

class Instance {
 public:
  virtual ~Instance() = default;
  // Creates the named mutex, held by this process until ReleaseMutex or the end of the process.
  virtual MutexResult CreateNamedMutex(const std::string& name) = 0;
  virtual void ReleaseMutex() = 0;
  // An opaque handle of the visible top-level window whose title is exactly `title`, or 0.
  virtual std::uintptr_t FindTopLevelWindow(const std::string& title) = 0;
  // Never waits for the program that owns the window, which may be busy.
  virtual void ShowTopLevelWindow(std::uintptr_t window, WindowShow how) = 0;
};

// ---------------------------------------------------------------------------------------------
// Network, sound, clock, digest

// Bounds of one download, set by the caller: a dead or trickling server must not hold the
// wizard, and a huge answer must not fill the disk. Past any of them the download fails.
struct DownloadLimits {
  std::uint32_t connectTimeoutMs = 15000;  // name resolution and connection
  std::uint32_t receiveTimeoutMs = 15000;  // each wait for data
  std::uint32_t totalTimeMs = 30000;       // the whole download
  std::uint64_t maxBytes = 64 * 1024;      // the body
};

class Network {
 public:
  virtual ~Network() = default;
  // HTTP/1.1 GET of `url` into the file `path`; false on any failure (HTTP status included) and
  // past any of `limits`. On failure nothing is written.
  virtual bool Download(const std::string& url, const std::string& path,
                        const DownloadLimits& limits) = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual bool Init() = 0;
  // Plays a whole WAV file held in memory once, asynchronously. The bytes must stay alive
  // until the next call (the backend keeps its own copy).
  virtual bool PlayWav(const std::uint8_t* data, std::size_t length) = 0;
  virtual void Shutdown() = 0;
};

// Local date and time as seconds since 1970-01-01 00:00:00, counted as if the local wall clock
// were UTC (the installer's dates are naive local times). Formatting lives in core/dates.h.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t LocalNow() = 0;
  // Milliseconds since a moment of the system's choice, never going back: delays are measured
  // with it.
  virtual std::uint64_t MonotonicMs() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

class Crypto {
 public:
  virtual ~Crypto() = default;
  // MD5 of the bytes as 32 lowercase hexadecimal digits; "" if the system cannot compute it.
  virtual std::string Md5Hex(const std::uint8_t* data, std::size_t length) = 0;
};

// ---------------------------------------------------------------------------------------------
// User interface: the main window, addressed by control and command names.

// The controls of the main window, in creation order. No control is numbered 0.
enum class Control : int {
  None = 0,
  // pages
  WelcomePage = 1, ActionPage, TargetPage, GroupPage, FilePage, ProgressPage, ViewerPage, LogPage,
  // welcome page
  ScriptLabel = 20, ScriptField, AuthorLabel, AuthorField, ContactLabel, ContactField,
  RecommendationLabel, RecommendationField, WelcomeText, AuthorSiteButton, ApplicationSiteButton,
  VersionCheckButton,
  // action page
  ActionPrompt = 40, ActionCombo, RestartCheckBox,
  // target page
  SharedFoldersCheckBox = 50, DestinationPrompt, VersionCombo, LanguageLabel, LanguageCombo,
  FolderLabel, FolderField, BrowseButton,
  // group page
  GroupExplanation = 60, GroupPrompt, GroupCombo,
  // file page
  ContextMenuButton = 70, FileListHeading, FileList, AliasLabel, AliasField,
  // progress page
  ProgressHeading = 80, ProgressList,
  // viewer page
  ViewerCaption = 90, ViewerNameField, ViewerText,
  // log page
  LogList = 100,
  // bottom buttons
  ActionButton = 110, NextButton, HelpButton, BackButton, CancelButton,
  StatusBar = 120,
};

enum class Command : int {
  None = 0,
  ShowLog = 1, Next, Back, Help, CheckAll, ShowContextMenu, ViewFile, EnterPassword,
  ToggleCompile, ToggleAssociation,
};

enum class EventKind {
  None,            // the wait ended without an event
  Close,           // the close box of the main window
  RightClick,      // right mouse button pressed in the main window (the file list included)
  ControlEvent,    // something happened to a control: see ControlAction
  CommandEvent,    // a menu item or a keyboard shortcut
  Activated,       // the main window became active
  Deactivated,     // the main window lost activation; `control` had the focus (None if none)
  OtherWindow,     // an event of another window: ignored by the loop
  UserInput,       // the user acts on the main window (`input`); `control` has the focus
};

// What the user did, reported before the window acts on it. A key is one that is not a
// shortcut and not a modifier alone (Shift, Ctrl, Alt, Windows, Insert, Caps Lock: a screen
// reader's own keys and the key that silences it); the focused control receives it only when
// WaitEvent is called next, so that the wizard may first move the focus. A click is a mouse
// button pressed in the window's client area; the window acts on it at once.
enum class InputKind { Key, Click };

// What happened to a control. The wizard acts on clicks (buttons, check boxes) and on a
// combo's selection change only: the focus merely moving never starts anything.
enum class ControlAction {
  Other,             // focus gained or lost, text typed, a list row checked, ...
  Clicked,           // a button pressed, a check box toggled (mouse, Space)
  SelectionChanged,  // a combo's selected row changed
};

struct Event {
  EventKind kind = EventKind::None;
  Control control = Control::None;
  Command command = Command::None;
  ControlAction action = ControlAction::Other;  // for ControlEvent
  InputKind input = InputKind::Key;             // for UserInput
};

// Keyboard shortcuts of the main window: taken before the focused control sees the key.
enum class Key { F1, F2, F10, A, B, N, P, S, Enter, Applications };
namespace modifiers {
inline constexpr int None = 0;
inline constexpr int Alt = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Shift = 4;
}  // namespace modifiers

struct Shortcut {
  Key key = Key::Enter;
  int modifiers = modifiers::None;  // bits of `modifiers`
  Command command = Command::None;
};

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MenuItem {
  Command command = Command::None;  // None: a separator
  std::string text;
  bool enabled = true;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Builds the main window hidden with every page and control: nullopt on success, otherwise the
  // fatal error code of what failed (0 the main window, 7 a page or control, 8 the status bar).
  virtual std::optional<int> BuildMainWindow() = 0;
  // Registers the wizard's keyboard shortcuts (the backend holds none of its own) and creates
  // the file context menu; false when it fails.
  virtual bool BuildShortcutsAndMenu(const std::vector<Shortcut>& shortcuts) = 0;
  virtual void ShowMainWindow() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() = 0;

  virtual bool Exists(Control control) = 0;
  // A list's text is its column's title.
  virtual void SetText(Control control, const std::string& text) = 0;
  virtual std::string Text(Control control) = 0;
  virtual void SetVisible(Control control, bool visible) = 0;
  virtual bool IsVisible(Control control) = 0;
  virtual void SetEnabled(Control control, bool enabled) = 0;
  virtual bool IsEnabled(Control control) = 0;
  virtual void SetChecked(Control control, bool checked) = 0;  // check boxes
  virtual bool IsChecked(Control control) = 0;

  // Combos and the file list: rows with a text and an integer of data.
  virtual void ClearRows(Control control) = 0;
  virtual void AddRow(Control control, const std::string& text, std::int64_t data) = 0;
  virtual int RowCount(Control control) = 0;
  virtual int SelectedRow(Control control) = 0;  // -1 when none
  virtual void SelectRow(Control control, int row) = 0;
  virtual std::string RowText(Control control, int row) = 0;
  virtual std::int64_t RowData(Control control, int row) = 0;
  virtual void SetRowChecked(Control control, int row, bool checked) = 0;  // file list
  virtual bool IsRowChecked(Control control, int row) = 0;

  // Text areas (progress list, log list, viewer text).
  virtual void AppendLine(Control control, const std::string& text) = 0;
  virtual int LineCount(Control control) = 0;
  virtual void RemoveFirstLine(Control control) = 0;
  virtual void ClearText(Control control) = 0;
  virtual void SetWordWrap(Control control, bool wrap) = 0;
  virtual void MoveCaretToStart(Control control) = 0;

  virtual void Focus(Control control) = 0;
  virtual Control FocusedControl() = 0;  // None when no control of ours has the focus
  virtual void SetStatusText(const std::string& text) = 0;

  // What a screen reader says of a control when it gets the focus: its name (a control named by
  // no label before it) and its description (read after the name and on the screen reader's
  // command). "" gives back what Windows would say by itself. Nothing that shows changes.
  virtual void SetAccessibleName(Control control, const std::string& name) = 0;
  virtual void SetAccessibleDescription(Control control, const std::string& description) = 0;

  // Modal dialogs: message boxes also work before the main window exists. The activation
  // changes a box, menu or dialog of ours causes never reach WaitEvent; when it closes, the
  // control that had the focus before it has it again (none, when that control was disabled
  // meanwhile: never the window itself). A box that leads elsewhere opens once the focus is
  // there, so that the focus comes back straight to the control meant.
  virtual MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                    MessageButtons buttons) = 0;
  // The folder chooser: the chosen folder with a final "\", or "" when cancelled.
  virtual std::string ChooseFolder(const std::string& title, const std::string& initial) = 0;
  // The one-line input dialog (unmasked), with its two buttons' captions: the text typed, or ""
  // when cancelled.
  virtual std::string AskText(const std::string& title, const std::string& prompt, const std::string& okCaption,
                              const std::string& cancelCaption) = 0;
  // Opens the popup menu at the main window's top-left corner plus (dx, dy); the chosen item
  // arrives later as a CommandEvent.
  virtual void ShowPopupMenu(const std::vector<MenuItem>& items, int dx, int dy) = 0;

  // Waits for one event; nullopt timeout waits until an event arrives.
  virtual Event WaitEvent(std::optional<std::uint32_t> timeoutMs) = 0;
  virtual void Shutdown() = 0;
};

// ---------------------------------------------------------------------------------------------
// Everything at once: what the program is given at start.

struct Platform {
  FileSystem& files;
  Registry& registry;
  Shell& shell;
  Processes& processes;
  Instance& instance;
  Network& network;
  Sound& sound;
  Clock& clock;
  Crypto& crypto;
  Ui& ui;
};

}  // namespace velu::platform
