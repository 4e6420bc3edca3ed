// The pages start-up fills: welcome page, version and language combos.
#include <gtest/gtest.h>

#include "jaws_fake_layout.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {
namespace {

using platform::Control;

// Fixture whose members are built in declaration order: the session takes the fake platform's
// handle and the wizard takes the session, so reordering these fields would hand each an unbuilt
// object. The main window is built first so that every control exists before a page is entered.
struct Pages {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  Wizard w{session};
  Pages() { fake.ui.BuildMainWindow(); }
  std::string Line(int n) {
    const std::string text = fake.ui.At(Control::WelcomeText).text;
    const std::size_t lf = text.find('\n');
    return n == 0 ? text.substr(0, lf) : text.substr(lf + 1);
  }
  // Texts of the control's rows in their displayed order.
  std::vector<std::string> Rows(Control c) {
    std::vector<std::string> rows;
    for (const auto& r : fake.ui.At(c).rows) rows.push_back(r.text);
    return rows;
  }
};

TEST(WelcomePage, TextFromThePackage) {
  Pages p;
  package::PackageInfo& info = p.session.package.info;
  info.scriptVersion = "2.0";
  info.author = "A";
  info.applicationName = "App";
  // Blank-only version and comments count as absent in the welcome text: no "version" after App
  // and no comments line appear below.
  info.applicationVersion = "   ";
  info.comments = "  ";
  EnterWelcomePage(p.w);
  EXPECT_EQ(p.Line(0), "Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !");
  EXPECT_EQ(p.Line(1),
            "Cet assistant va vous guider durant l'installation des scripts, version 2.0, de A, permétant "
            "l'amélioration de l'accéssibilité de l'application App.");
  // Unlike the welcome text, the script field keeps the blank version as given, hence the trailing
  // spaces.
  EXPECT_EQ(p.fake.ui.At(Control::ScriptField).text, "2.0 pour App    ");
  EXPECT_EQ(p.fake.ui.At(Control::RecommendationField).text, "");
  // With no flags and no sites, each of the three buttons is both hidden and disabled.
  for (Control c : {Control::VersionCheckButton, Control::AuthorSiteButton, Control::ApplicationSiteButton})
    EXPECT_FALSE(p.fake.ui.At(c).visible || p.fake.ui.At(c).enabled);

  // Second entry of the same page: Certified turns "de A" into "certifiés par A", and
  // OfferVersionCheck shows the version-check button. Only authorSite is set, so the
  // application-site button stays hidden.
  info.packageFlags = package::package_flags::Certified | package::package_flags::OfferVersionCheck;
  info.applicationVersion = "11";
  info.recommendedJaws = "2024";
  info.recommendedWith = "Windows 11";
  info.comments = "Merci";
  info.authorSite = "https://example.org/";
  info.contact = "a@example.org";
  EnterWelcomePage(p.w);
  EXPECT_EQ(p.Line(1),
            "Cet assistant va vous guider durant l'installation des scripts, version 2.0, certifiés par A, "
            "permétant l'amélioration de l'accéssibilité de l'application App version 11. Recommandé pour "
            "Jaws 2024 avec Windows 11.\nCommentaires : Merci");
  EXPECT_EQ(p.fake.ui.At(Control::RecommendationField).text, " pour Jaws 2024 avec Windows 11");
  EXPECT_EQ(p.fake.ui.At(Control::ContactField).text, "a@example.org");
  EXPECT_TRUE(p.fake.ui.At(Control::VersionCheckButton).visible);
  EXPECT_TRUE(p.fake.ui.At(Control::AuthorSiteButton).enabled);
  EXPECT_FALSE(p.fake.ui.At(Control::ApplicationSiteButton).visible);
}

TEST(WelcomePage, ShowPageSetsButtonsAndFocusState) {
  Pages p;
  // Preset to a non-zero value so the test proves that entering the page resets it.
  p.w.focus.focusCountdown = 7;
  EnterWelcomePage(p.w);
  test::RecordingUi& ui = p.fake.ui;
  EXPECT_TRUE(ui.At(Control::WelcomePage).visible);
  for (Control page : {Control::ActionPage, Control::LogPage}) EXPECT_FALSE(ui.At(page).visible);
  for (Control shown : {Control::HelpButton, Control::NextButton, Control::CancelButton})
    EXPECT_TRUE(ui.At(shown).visible && ui.At(shown).enabled);
  for (Control hidden : {Control::BackButton, Control::ActionButton})
    EXPECT_FALSE(ui.At(hidden).visible || ui.At(hidden).enabled);
  EXPECT_EQ(ui.statusText, "VeLu");
  // Keyboard focus lands on the text now, while the Next button is kept as the pending focus.
  EXPECT_EQ(ui.focused, Control::WelcomeText);
  EXPECT_EQ(p.w.focus.focusCountdown, 0);
  EXPECT_EQ(p.w.focus.pendingFocus, Control::NextButton);
  EXPECT_EQ(p.w.focus.pageFocus, Control::NextButton);
  EXPECT_EQ(p.w.memPageInUse, Control::WelcomePage);
  EXPECT_EQ(p.w.currentPage, Control::WelcomePage);
}

TEST(WelcomePage, LogPageLeavesThePageInUse) {
  Pages p;
  EnterWelcomePage(p.w);
  LogPages pages(p.w);
  p.session.log.ShowLogPage(pages);
  EXPECT_EQ(p.w.currentPage, Control::LogPage);
  // The log page becomes current, but memPageInUse still names the page the log was opened from.
  EXPECT_EQ(p.w.memPageInUse, Control::WelcomePage);
  EXPECT_EQ(p.w.focus.pageFocus, Control::LogList);
  EXPECT_EQ(p.w.focus.pendingFocus, Control::None);
  EXPECT_TRUE(p.fake.ui.At(Control::BackButton).visible);
  EXPECT_FALSE(p.fake.ui.At(Control::NextButton).visible);
}

// Each AddJawsVersion gives a version, its user languages, then its shared languages. The list
// becomes 0 user 2024, 1 shared 2024, 2 shared 2020, 3 user 10.0 and 4 the chosen folder; 2020 has
// no user entry and 10.0 no shared one.
struct Versions : Pages {
  Versions() {
    test::AddJawsVersion(fake, {"2024", {"ENU", "fra"}, {"deu", "enu", "fra"}});
    test::AddJawsVersion(fake, {"2020", {}, {"fra"}});  // shared settings only
    test::AddJawsVersion(fake, {"10.0", {"esn"}, {}});
    jaws::DiscoverInstallations(session.installations, fake.registry, fake.files, fake.shell);
    session.installations.push_back(jaws::ChosenFolderEntry());
  }
};

TEST(VersionCombo, SharedEntriesOnlyWhenAskedForAndSelectionKept) {
  Versions v;
  // Unchecked shared box: only user entries plus the folder choice. Row data maps each row back to
  // its installation index, so row 1 gives 3.
  FillVersionCombo(v.w);
  EXPECT_EQ(v.Rows(Control::VersionCombo),
            (std::vector<std::string>{"Mes paramètres de jaws 2024", "Mes paramètres de jaws 10.0", "Choix d'un dossier"}));
  EXPECT_EQ(v.fake.ui.RowData(Control::VersionCombo, 1), 3);  // index in the installation list
  // Codes are matched regardless of case (ENU is named), and French is preselected when present.
  EXPECT_EQ(v.Rows(Control::LanguageCombo), (std::vector<std::string>{"Américain", "Français"}));
  EXPECT_EQ(v.fake.ui.Text(Control::LanguageCombo), "Français");
  ReadTarget(v.w);
  EXPECT_EQ(v.w.choices.target, (session::Target{0, "fra", ""}));

  v.fake.ui.SetChecked(Control::SharedFoldersCheckBox, true);
  v.fake.ui.SelectRow(Control::VersionCombo, 1);
  // With shared entries, user 10.0 moves from row 1 to row 3 and stays selected.
  FillVersionCombo(v.w);  // the shown entry stays selected
  EXPECT_EQ(v.Rows(Control::VersionCombo).size(), 5u);
  EXPECT_EQ(v.fake.ui.Text(Control::VersionCombo), "Mes paramètres de jaws 10.0");

  v.fake.ui.SelectRow(Control::VersionCombo, 2);  // "Paramètres partagés de jaws 2020"
  ASSERT_EQ(v.fake.ui.Text(Control::VersionCombo), "Paramètres partagés de jaws 2020");
  v.fake.ui.SetChecked(Control::SharedFoldersCheckBox, false);
  // The selected shared entry is no longer listed, so the selection falls back to row 0.
  FillVersionCombo(v.w);
  EXPECT_EQ(v.fake.ui.SelectedRow(Control::VersionCombo), 0);
}

TEST(VersionCombo, RunningEntryPreselectedOnFirstFill) {
  Versions v;
  v.session.installations[3].running = true;
  FillVersionCombo(v.w);
  // A running installation is preselected even though it is not first in the list.
  EXPECT_EQ(v.fake.ui.Text(Control::VersionCombo), "Mes paramètres de jaws 10.0");
  // Other codes show as their lower-case letters; no French, so row 0.
  EXPECT_EQ(v.Rows(Control::LanguageCombo), std::vector<std::string>{"esn"});
  EXPECT_EQ(v.fake.ui.SelectedRow(Control::LanguageCombo), 0);
}

TEST(VersionCombo, LanguageKeptAcrossVersionsAndChosenFolderEnablesTheFolder) {
  Versions v;
  v.fake.ui.SetChecked(Control::SharedFoldersCheckBox, true);
  FillVersionCombo(v.w);
  v.fake.ui.SelectRow(Control::LanguageCombo, 0);  // Américain
  v.fake.ui.SelectRow(Control::VersionCombo, 1);   // shared 2024: deu, enu, fra
  // The chosen language survives the version change because enu exists in shared 2024 too. The
  // code deu has no name, so it shows as itself.
  RefreshLanguageAndFolder(v.w);
  EXPECT_EQ(v.Rows(Control::LanguageCombo), (std::vector<std::string>{"deu", "Américain", "Français"}));
  EXPECT_EQ(v.fake.ui.Text(Control::LanguageCombo), "Américain");
  ReadTarget(v.w);
  EXPECT_EQ(v.w.choices.target, (session::Target{1, "enu", ""}));
  // User 2024 has no deu, so the language falls back to French.
  v.fake.ui.SelectRow(Control::LanguageCombo, 0);  // deu: the user settings have none
  v.fake.ui.SelectRow(Control::VersionCombo, 0);
  RefreshLanguageAndFolder(v.w);
  EXPECT_EQ(v.fake.ui.Text(Control::LanguageCombo), "Français");
  EXPECT_TRUE(v.fake.ui.IsEnabled(Control::LanguageCombo));
  EXPECT_FALSE(v.fake.ui.IsEnabled(Control::FolderField));

  // The folder choice swaps the controls: folder ones enabled, language ones disabled.
  v.fake.ui.SelectRow(Control::VersionCombo, 4);  // "Choix d'un dossier"
  RefreshLanguageAndFolder(v.w);
  for (Control c : {Control::FolderLabel, Control::FolderField, Control::BrowseButton})
    EXPECT_TRUE(v.fake.ui.IsEnabled(c));
  EXPECT_FALSE(v.fake.ui.IsEnabled(Control::LanguageLabel));
  EXPECT_FALSE(v.fake.ui.IsEnabled(Control::LanguageCombo));
}

}  // namespace
}  // namespace velu::wizard
