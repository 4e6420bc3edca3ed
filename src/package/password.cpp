/*
 * Unlocks a package's Protected files once the user enters the right password. AskPackagePassword
 * asks through the UI and passes the entry to PasswordMatches, which compares the MD5 hex digest
 * of its Windows-1252 bytes with the package's passwordHash. On success it sets package.unlocked
 * and rebuilds the file list if that page is showing.
 */
#include "package/password.h"

#include <algorithm>

#include "core/text.h"

namespace velu::package {

bool PasswordMatches(platform::Crypto& crypto, const std::string& passwordHash, const std::string& password) {
  // An empty entry matches only an empty stored hash, and no digest is computed for it.
  if (password.empty()) return passwordHash.empty();
  // The digest is taken over the Windows-1252 bytes; a character that code page cannot hold
  // cannot be part of the password.
  const auto bytes = text::Utf8ToCp1252(password);
  if (!bytes) return false;
  const std::string digest =
      crypto.Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  // An empty digest, meaning the system could not compute one, never matches, even when
  // passwordHash is empty.
  return !digest.empty() && digest == passwordHash;
}

void AskPackagePassword(Package& package, platform::Ui& ui, platform::Crypto& crypto,
                        platform::Clock& clock, FileListView& view, const core::Texts& texts) {
  const bool anyProtected = std::any_of(package.files.begin(), package.files.end(),
                                        [](const FileEntry& e) { return e.Has(file_flags::Protected); });
  if (!anyProtected || package.unlocked) return;

  const std::string entered =
      ui.AskText(std::string(texts(core::Text::PasswordTitle)), std::string(texts(core::Text::PasswordPrompt)),
                 std::string(texts(core::Text::DialogOk)), std::string(texts(core::Text::DialogCancel)));
  // A cancelled dialog returns "", which unlocks only a package whose passwordHash is empty.
  if (PasswordMatches(crypto, package.info.passwordHash, entered)) package.unlocked = true;

  if (!package.unlocked) {
    ui.ShowMessage(std::string(texts(core::Text::TitleError)), std::string(texts(core::Text::PasswordWrong)),
                   platform::MessageButtons::Ok);
    clock.Sleep(2000);
    return;  // nothing changed: the list keeps the user's choices
  }
  // The list is rebuilt only while the file page is on screen, and the rebuild drops its
  // selection.
  if (view.IsFilePageCurrent()) view.RefillFileList();
}

}  // namespace velu::package
