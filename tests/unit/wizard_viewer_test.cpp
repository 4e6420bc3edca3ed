// The viewer page: help for the page in use, and package files read straight from the package.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "app_package_builder.h"
#include "support/fake_platform.h"
#include "wizard/dispatch.h"
#include "wizard/help_text.h"
#include "wizard/navigation.h"
#include "wizard/viewer.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {
namespace {

using platform::Command;
using platform::Control;

// True when `part` occurs anywhere in `text`; an empty `part` always counts as found, since find
// returns 0 for it.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// For French and English, checks that the page help and the welcome help are assembled from
// numbered sections, the maker notice and the licence text, and spot-checks the sections'
// contents.
TEST(Help, EachPageHasItsSectionAndTheWelcomePageTheLicence) {
  struct Language {
    core::Texts texts;
    const char* maker;
    std::array<const char*, 5> headings;  // the action, target, group, file and progress pages
    const char* licenceTitle;
    const char* copyright;
    std::array<const char*, 3> removal;  // the removal as it works: lines and aliases go, files stay
  };
  const Language languages[] = {
      {{core::Language::French},
       "\r\n\r\nVeLu, © 2026 l'équipe VeLu.",
       {" Page des Opérations\r\n", " Page du dossier\r\n", " Page des groupes de fichiers\r\n",
        " La page des fichiers :\r\n", " La page d'installation :\r\n"},
       "Licence d'utilisation de VeLu\r\n",
       "Copyright © 2026 l'équipe VeLu\r\n",
       {"4. Retirer l'association du Default.JSS", "ConfigNames.ini", "restent en place"}},
      {{core::Language::English},
       "\r\n\r\nVeLu, © 2026 The VeLu team.",
       {" Action page\r\n", " Destination page\r\n", " Script group page\r\n", " File page\r\n",
        " Installation page\r\n"},
       "Licence of VeLu\r\n",
       "Copyright (c) 2026 The VeLu team",
       {"4. Remove the package's code from Default.JSS", "ConfigNames.ini", "stay where they are"}},
  };
  const Control pages[] = {Control::ActionPage, Control::TargetPage, Control::GroupPage, Control::FilePage,
                           Control::ProgressPage};
  for (const Language& l : languages) {
    const std::string maker = l.maker;
    EXPECT_EQ(MakerNotice(l.texts), maker);
    for (std::size_t k = 0; k < std::size(pages); ++k) {
      const std::string help = HelpFor(l.texts, pages[k], "VeLu");
      // Page k reads section k + 3, so ActionPage (k = 0) gets section 3, FilePage (k = 3) section
      // 6 and ProgressPage (k = 4) section 7; the help is exactly that section followed by the
      // maker notice.
      EXPECT_EQ(help, std::string(HelpSection(l.texts, static_cast<int>(k) + 3)) + maker);
      // rfind with a start position of 0 only matches at the beginning, so this is a starts-with
      // test on the heading.
      EXPECT_EQ(help.rfind(l.headings[k], 0), 0u) << l.headings[k];
    }
    // Sections 0 and 8 come back empty, which bounds the numbered sections to 1..7: 1 for the
    // welcome page, 2 for the description page and 3..7 for the five pages above.
    EXPECT_TRUE(HelpSection(l.texts, 0).empty() && HelpSection(l.texts, 8).empty());

    const std::string licence(LicenceText(l.texts));
    // The licence must open with a CRLF, a rule of exactly 63 dashes and another CRLF.
    EXPECT_EQ(licence.rfind("\r\n" + std::string(63, '-') + "\r\n", 0), 0u);
    EXPECT_TRUE(Contains(licence, "MIT"));
    const std::string welcome = HelpFor(l.texts, Control::WelcomePage, "VeLu");
    EXPECT_EQ(welcome.rfind(std::string(HelpSection(l.texts, 1)), 0), 0u);
    // The welcome help may not keep a raw %1 placeholder.
    EXPECT_FALSE(Contains(welcome, "%1"));
    EXPECT_TRUE(Contains(welcome, l.licenceTitle));
    EXPECT_TRUE(Contains(welcome, l.copyright));
    // The maker notice must sit at the very end: the distance from its last occurrence to the end
    // of the text equals its own length.
    EXPECT_EQ(welcome.size() - welcome.rfind(maker), maker.size());
    const std::string operations(HelpSection(l.texts, 3));
    for (const char* part : l.removal) EXPECT_TRUE(Contains(operations, part)) << part;
  }
  const core::Texts french;
  EXPECT_EQ(HelpSection(french, 2), " Page de description\r\n");
  // The French licence has clauses 1 to 7, each starting a line as "N. ".
  for (int clause = 1; clause <= 7; ++clause)
    EXPECT_TRUE(Contains(std::string(LicenceText(french)), "\r\n" + std::to_string(clause) + ". ")) << clause;
  // The English licence is the MIT License's own text, its three paragraphs whole.
  const std::string english(LicenceText(core::Texts{core::Language::English}));
  for (const char* paragraph :
       {"Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
        "associated documentation files (the \"Software\"), to deal in the Software without restriction, "
        "including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, "
        "and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so, "
        "subject to the following conditions:\r\n",
        "The above copyright notice and this permission notice shall be included in all copies or substantial "
        "portions of the Software.\r\n",
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
        "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO "
        "EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER "
        "IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR "
        "THE USE OR OTHER DEALINGS IN THE SOFTWARE.\r\n"})
    EXPECT_TRUE(Contains(english, paragraph)) << paragraph;
}

// A package in the fake executable: a text in Windows-1252, a binary file and an empty one.
struct Viewer {
  test::FakePlatform fake;
  // Members are built in declaration order, so the session gets an already built fake platform and
  // the wizard an already built session; reordering them would hand out unbuilt objects.
  session::Session session{fake.Get()};
  Wizard w{session};
  test::RecordingUi& ui = fake.ui;
  Viewer() {
    ui.BuildMainWindow();
    test::PackageBuilder b;
    b.info.applicationName = "Bloc-notes";
    b.groups = {{"2024", "notepad"}};
    // 0xE9 is the Windows-1252 byte the viewer must show as "Café"; the zero byte is appended as
    // its own string because a literal would stop at it, so "tail" lies past the first zero.
    b.files = {{"Lisez-moi.txt", "%JawsScriptPath%\\", 0, 0, 0, "Caf\xE9\r\n{\\rtf1 pas de mise en forme}\r\n"},
               {"Notepad.jsb", "%JawsScriptPath%\\", 0, 0, 0, std::string("JSB\x01\x02", 5) + std::string(1, '\0') + "tail"},
               {"Vide.jss", "%JawsScriptPath%\\", 0, 0, 0, ""}};
    fake.files.AddFile(fake.shell.executable, b.Build());
    EXPECT_EQ(package::ScanPackage(session.package, fake.files, session.log, fake.shell.executable),
              package::ScanResult::Ok);
    // Brings the wizard onto the file page as the earlier pages would: action combo filled and
    // read, group combo filled, then the file page entered.
    FillActionCombo(w);
    ReadActionPage(w);
    FillGroupCombo(w);
    EnterPage(w, Control::FilePage);
    ui.SetTitle("VeLu pour Bloc-notes");
  }
  // Chooses "Visualiser" for the row of `name`.
  void View(const std::string& name) {
    // Selects each row whose text starts with `name`, so a later match replaces an earlier one;
    // with no match the selection stays as it was.
    for (int row = 0; row < ui.RowCount(Control::FileList); ++row) {
      if (ui.RowText(Control::FileList, row).rfind(name, 0) == 0) ui.SelectRow(Control::FileList, row);
    }
    OnCommand(w, Command::ViewFile);
  }
};

// A fresh fixture per case; the binary file stops at its zero byte ("tail" never shows), and the
// empty file opens with an empty text and no message box.
TEST(FileViewer, ShowsTheFileTextUpToItsFirstZeroByte) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"Lisez-moi.txt", "Café\r\n{\\rtf1 pas de mise en forme}\r\n"},
      {"Notepad.jsb", "JSB\x01\x02"},
      {"Vide.jss", ""},
  };
  for (const Case& c : cases) {
    Viewer v;
    v.View(c.name);
    EXPECT_EQ(v.w.currentPage, Control::ViewerPage) << c.name;
    EXPECT_EQ(v.ui.Text(Control::ViewerText), c.text);
    EXPECT_EQ(v.ui.Text(Control::ViewerNameField), c.name);
    EXPECT_EQ(v.ui.Text(Control::ViewerCaption), "Fichier interne :");
    EXPECT_EQ(v.ui.title, "VeLu - Visualisation de fichier");
    EXPECT_EQ(v.ui.focused, Control::ViewerText);
    EXPECT_EQ(v.w.focus.pageFocus, Control::ViewerText);
    // The page in use stays the file page, which is what Back returns to.
    EXPECT_EQ(v.w.memPageInUse, Control::FilePage);
    EXPECT_TRUE(v.ui.messages.empty());
  }
}

// Three failures of the same view: the executable cannot be read, it is gone, or the row index is
// past the list. Each gives one error box and leaves the file page, its title and the row's check
// mark as they were.
TEST(FileViewer, UnreadableFileSaysSoAndReturnsToThePageInUse) {
  struct Case {
    const char* what;
    std::function<void(Viewer&)> spoil;
  };
  const Case cases[] = {
      {"executable unreadable", [](Viewer& v) { v.fake.files.FailRead(v.fake.shell.executable); }},
      {"executable gone", [](Viewer& v) { v.fake.files.Remove(v.fake.shell.executable); }},
      {"an index past the list", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Viewer v;
    // Row 0 is selected and unchecked first so that the last check can show the failed view left
    // the user's mark alone.
    v.ui.SelectRow(Control::FileList, 0);
    v.ui.SetRowChecked(Control::FileList, 0, false);
    if (c.spoil) {
      c.spoil(v);
      OnCommand(v.w, Command::ViewFile);
    } else {
      // The package holds three files, rows 0 to 2, so index 3 is one past the end.
      ShowFile(v.w, 3);
    }
    ASSERT_EQ(v.ui.messages.size(), 1u);
    EXPECT_EQ(v.ui.messages[0].title, "Erreur");
    EXPECT_EQ(v.ui.messages[0].text, "Impossible d'accéder au fichier !");
    EXPECT_EQ(v.w.currentPage, Control::FilePage);
    EXPECT_EQ(v.ui.title, "VeLu pour Bloc-notes");
    EXPECT_FALSE(v.ui.IsRowChecked(Control::FileList, 0));  // the user's mark still there
  }
}

// The log is opened before Help, yet the help shown and the page Back returns to are both the file
// page's, so the log never becomes the page in use.
TEST(Help, LeavesThePageInUseAndBackReturnsToIt) {
  Viewer v;
  OnCommand(v.w, Command::ShowLog);
  OnCommand(v.w, Command::Help);
  // Default-constructed texts, which the French checks above also use.
  EXPECT_EQ(v.ui.Text(Control::ViewerText), HelpFor({}, Control::FilePage, "VeLu"));
  EXPECT_EQ(v.ui.title, "VeLu - Aide ");
  EXPECT_EQ(v.ui.Text(Control::ViewerCaption), "Source");
  EXPECT_EQ(v.ui.Text(Control::ViewerNameField), "Aide logicielle");
  for (Control hidden : {Control::NextButton, Control::HelpButton, Control::CancelButton, Control::ActionButton})
    EXPECT_FALSE(v.ui.IsVisible(hidden));
  // Next does nothing here; Back returns to the file page, not to the log.
  OnCommand(v.w, Command::Next);
  // Next is not one of the viewer's buttons, so the command leaves the page unchanged.
  EXPECT_EQ(v.w.currentPage, Control::ViewerPage);
  OnCommand(v.w, Command::Back);
  EXPECT_EQ(v.w.currentPage, Control::FilePage);
  EXPECT_EQ(v.ui.title, "VeLu pour Bloc-notes");
}

}  // namespace
}  // namespace velu::wizard
