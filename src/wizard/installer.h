// Everything the installer holds for the whole run, in one object passed by reference: the
// package, the JAWS installations and what the user chose, the wizard's page and focus state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/macros.h"
#include "jaws/installation.h"
#include "merge/backup.h"
#include "package/package.h"
#include "platform/platform.h"

namespace velu::wizard {

// The chosen action (bits; the operations test single ones).
namespace action_flags {
inline constexpr int BackupFirst = 0x02;
inline constexpr int CopyToFolder = 0x10;
inline constexpr int Install = 0x20;
inline constexpr int InstallAfterBackup = 0x22;
inline constexpr int RemoveAssociation = 0x80;
}  // namespace action_flags

// Button sets of the pages (bits of core::buttons).
namespace button_sets {
inline constexpr int Welcome = 21;   // help, next, cancel
inline constexpr int Middle = 23;    // help, next, back, cancel
inline constexpr int Progress = 27;  // help, action, back, cancel
inline constexpr int BackOnly = 2;
inline constexpr int CancelOnly = 1;
}  // namespace button_sets

// The keyboard focus. The welcome and group pages focus first the explanation a screen reader
// should read and name the control to work with (`pendingFocus`), which gets the focus a moment
// later: `focusCountdown` milliseconds, counted on the clock from the end of the page's entry. A
// key the user presses in that moment moves the focus there at once (the key then acts on that
// control); a click, or the focus moved by the user in any other way, drops the move: once the
// user has acted, the program does not move the focus on its own. The control that had the focus
// when the window lost activation is given it back on return.
struct FocusState {
  platform::Control pendingFocus = platform::Control::None;
  std::int32_t focusCountdown = 0;      // milliseconds left; 0 while not yet counted
  std::uint64_t countedAtMs = 0;        // the clock when the countdown was last counted
  platform::Control shownFocus = platform::Control::None;  // focused when the countdown began
  platform::Control pageFocus = platform::Control::None;
  platform::Control rememberedFocus = platform::Control::None;
};

// The check marks the user left on the file list, per package file. They hold while the action
// and the group the list was built for stay the same; a change of either brings the defaults back.
struct FileMarks {
  int actionFlags = -1;
  int group = -1;
  std::map<int, bool> checked;  // package file index -> check mark
};

// What the wizard asks of the operations, which sit above it: the program's top sets it.
class OperationsHooks {
 public:
  virtual ~OperationsHooks() = default;
  // The action button: carries out the chosen action and leaves the wizard in its final state.
  virtual void RunOperations() = 0;
  // The version check button (automatic false) or the start-up check (automatic true).
  virtual void CheckForNewVersion(bool automatic) = 0;
};

struct Installer {
  explicit Installer(const platform::Platform& p) : sys(p), log(p.ui) {}
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  platform::Platform sys;  // the operating system seam
  core::Log log;

  std::string executablePath;
  std::string windowsLanguage;
  core::FolderBases bases;
  package::Package package;

  std::vector<jaws::JawsInstallation> installations;
  int selectedInstallation = -1;   // index in `installations`, -1 before the target page
  std::string runningJawsVersion;  // major version of the running JAWS, "" when none runs
  int selectedGroup = 0;
  int actionFlags = 0;
  FileMarks fileMarks;
  int aliasGroup = -1;  // the group whose aliases were last put into the alias field

  platform::Control currentPage = platform::Control::None;
  platform::Control memPageInUse = platform::Control::None;
  FocusState focus;
  bool operationsDone = false;
  merge::BackupRun backupsWritten;  // what the operations saved under "Bak\" in this run
  bool quitRequested = false;
  OperationsHooks* operations = nullptr;  // none in tests that only walk the pages

  // The selected installation, or nullptr when none is chosen (or the index is stale).
  jaws::JawsInstallation* SelectedInstallation() {
    if (selectedInstallation < 0 ||
        static_cast<std::size_t>(selectedInstallation) >= installations.size())
      return nullptr;
    return &installations[static_cast<std::size_t>(selectedInstallation)];
  }
};

}  // namespace velu::wizard
