// The package password: reveals the files marked Protected once the user has given it.
#pragma once

#include "core/texts.h"
#include "package/package.h"
#include "platform/platform.h"

namespace velu::package {

// What the password dialog needs of the wizard: whether the file page is on screen, and
// rebuilding its list (no file kept selected) so that unlocked files show at once.
class FileListView {
 public:
  virtual ~FileListView() = default;
  virtual bool IsFilePageCurrent() = 0;
  virtual void RefillFileList() = 0;
};

// Handler of the EnterPassword command. Does nothing when no file is protected or the package
// is already unlocked; otherwise asks for the password and sets `package.unlocked` when its MD5
// (over its Windows-1252 bytes) is the package's passwordHash, or when both are empty. A wrong
// entry shows the error box, then pauses two seconds.
void AskPackagePassword(Package& package, platform::Ui& ui, platform::Crypto& crypto,
                        platform::Clock& clock, FileListView& view, const core::Texts& texts);

// True when `password` (UTF-8) unlocks a package whose digest is `passwordHash`.
bool PasswordMatches(platform::Crypto& crypto, const std::string& passwordHash, const std::string& password);

}  // namespace velu::package
