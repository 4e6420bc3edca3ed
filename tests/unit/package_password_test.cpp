/*
 * Checks AskPackagePassword through the Ask fixture: a package with a password hash, one plain
 * entry, and one entry flagged either protected or only optional. Each attempt is answered by a
 * queued typed text, or by none for a cancelled dialog. The package must unlock only for the exact
 * text whose hash matches, or for an empty or cancelled entry when the hash is empty. A refusal
 * must show one error and pause 2000 ms once. No dialog appears without a protected entry or once
 * the package is unlocked, and the file list is refilled only when unlocking while its page is
 * current.
 */
#include <gtest/gtest.h>

#include "package/password.h"
#include "support/fake_platform.h"

namespace velu::package {
namespace {

// Counts refill requests and reports whichever page the test marks as current.
class CountingView final : public FileListView {
 public:
  bool onFilePage = false;
  int refills = 0;
  bool IsFilePageCurrent() override { return onFilePage; }
  void RefillFileList() override { ++refills; }
};

constexpr const char* kHashOfCle = "0258f09fc84fdf02184d56645f987661";  // "Clé" in Windows-1252

struct Ask {
  test::FakePlatform fake;
  CountingView view;
  Package package;

  explicit Ask(std::string hash, bool anyProtected = true) {
    package.info.passwordHash = std::move(hash);
    FileEntry plain, hidden;
    hidden.flags = anyProtected ? file_flags::Protected : file_flags::Optional;
    package.files = {plain, hidden};
  }
  void Run(std::optional<std::string> typed) {
    if (typed) fake.ui.textAnswers.push_back(*typed);  // none queued: the dialog was cancelled
    AskPackagePassword(package, fake.ui, fake.crypto, fake.clock, view, {});
  }
  // True only for exactly one "Erreur" message with the refusal text together with a single 2000
  // ms pause.
  bool Refused() const {
    return fake.ui.messages.size() == 1 && fake.ui.messages[0].title == "Erreur" &&
           fake.ui.messages[0].text == "Le mot de passe est Incorrect !" &&
           fake.clock.sleeps == std::vector<std::uint32_t>{2000};
  }
};

TEST(AskPackagePassword, UnlocksOnlyWithTheExactPassword) {
  struct Case {
    const char* hash;
    std::optional<std::string> typed;
    bool unlocks;
  } cases[] = {
      {kHashOfCle, "Cl\xC3\xA9", true},
      {kHashOfCle, "cl\xC3\xA9", false},        // case counts
      {kHashOfCle, "Cl\xC3\xA9 ", false},       // blanks count
      {kHashOfCle, " Cl\xC3\xA9", false},
      {kHashOfCle, "", false},
      {kHashOfCle, std::nullopt, false},        // cancelled
      {kHashOfCle, "Cl\xC3\xA9\xE2\x9C\x93", false},  // a character Windows-1252 lacks
      {"", "", true},
      {"", std::nullopt, true},
      {"", "x", false},
  };
  // Each case builds its own fixture, so the dialog, messages and pauses all belong to its single
  // attempt.
  for (const Case& c : cases) {
    Ask a(c.hash);
    a.Run(c.typed);
    EXPECT_EQ(a.package.unlocked, c.unlocks) << c.hash << " " << c.typed.value_or("<cancel>");
    // The same titled prompt is asked once in every case, even when the hash is empty.
    EXPECT_EQ(a.fake.ui.asks, (std::vector<std::pair<std::string, std::string>>{
                                  {"Protection des fichiers", "Saisissez le mot de passe"}}));
    if (c.unlocks) {
      EXPECT_TRUE(a.fake.ui.messages.empty());
      EXPECT_TRUE(a.fake.clock.sleeps.empty());
    } else {
      EXPECT_TRUE(a.Refused()) << c.typed.value_or("<cancel>");
    }
  }
}

TEST(AskPackagePassword, DoesNothingWithoutProtectedFilesOrOnceUnlocked) {
  Ask none(kHashOfCle, false);
  none.Run("anything");
  EXPECT_TRUE(none.fake.ui.asks.empty());
  EXPECT_FALSE(none.package.unlocked);

  Ask twice(kHashOfCle);
  twice.Run("Cl\xC3\xA9");
  // The second run must not ask again, so a wrong text cannot lock the package again.
  twice.Run("wrong");
  EXPECT_EQ(twice.fake.ui.asks.size(), 1u);
  EXPECT_TRUE(twice.package.unlocked);
}

TEST(AskPackagePassword, RefillsTheFileListOnlyWhenUnlockedOnTheFilePage) {
  Ask onPage(kHashOfCle);
  onPage.view.onFilePage = true;
  onPage.Run("wrong");
  EXPECT_EQ(onPage.view.refills, 0);  // a refused entry leaves the user's choices alone
  onPage.Run("Cl\xC3\xA9");
  EXPECT_EQ(onPage.view.refills, 1);

  Ask elsewhere(kHashOfCle);
  // Unlocking while the file page is not current must leave the list alone.
  elsewhere.Run("Cl\xC3\xA9");
  EXPECT_TRUE(elsewhere.package.unlocked);
  EXPECT_EQ(elsewhere.view.refills, 0);
}

}  // namespace
}  // namespace velu::package
