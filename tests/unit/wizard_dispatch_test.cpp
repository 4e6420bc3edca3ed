// Control events: what acts on a click, what on a combo's selection change, what never acts.
#include <gtest/gtest.h>

#include <functional>

#include "jaws_fake_layout.h"
#include "wizard/dispatch.h"
#include "wizard/file_list.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"
#include "wizard_walk.h"

namespace velu::wizard {
namespace {

using platform::Control;
using platform::ControlAction;

// The wizard on its file page, with operations that record their calls.
struct Dispatch {
  // Declared before `session` and `w` because members are built in declaration order: `session` is
  // built from `fake.Get()`, and `w` is built from `session`.
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  Wizard w{session};
  // Shortcut to the fake's recording window, so cases can select rows, tick boxes and read what
  // was shown or asked.
  test::RecordingUi& ui = fake.ui;
  std::vector<std::string> calls;
  // Owns the recording hooks; `w.operations` holds only a raw pointer into them.
  std::unique_ptr<OperationsHooks> operations;
  // Puts the wizard in the state a user would leave it in on reaching the file page, filling each
  // page's controls in page order before entering the file page.
  Dispatch() {
    ui.BuildMainWindow();
    session.package.info.applicationName = "Bloc-notes";
    session.package.info.authorSite = "https://scripts.example.org/";
    session.package.info.applicationSite = "www.example.org";
    // Two groups, so the group page exists and Back from the file page lands on it.
    session.package.groups = {{"2024", "notepad"}, {"2020", "notepad"}};
    session.package.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, 0, 0, package::file_flags::Compile}};
    // JAWS 2024 has French user and shared settings, while 2020 has English user settings and no
    // shared ones. Ticking the shared-folders box therefore adds exactly one row, taking the
    // version list from 3 rows (2024, 2020, chosen folder) to the 4 the case expects.
    test::AddJawsVersion(fake, {"2024", {"fra"}, {"fra"}});
    test::AddJawsVersion(fake, {"2020", {"enu"}, {}});
    jaws::DiscoverInstallations(session.installations, fake.registry, fake.files, fake.shell);
    // The chosen-folder entry goes last, after the discovered installations.
    session.installations.push_back(jaws::ChosenFolderEntry());
    FillVersionCombo(w);
    FillActionCombo(w);
    ReadActionPage(w);
    FillGroupCombo(w);
    EnterPage(w, Control::FilePage);
    // `MakeFakeOperations(calls)` gives a factory, applied here to the session; its hooks append
    // "run" or "check" to `calls`.
    operations = test::MakeFakeOperations(calls)(session);
    w.operations = operations.get();
  }
};

// Every control is sent every kind of event, and its step must run for its own kind only.
TEST(WizardDispatch, ControlsActOnlyOnTheirOwnKindOfEvent) {
  struct Case {
    Control control;
    ControlAction acting;
    std::function<void(Dispatch&)> before;      // what the user changed on the control first
    // Must be true only when the step ran, and false on an untouched fixture.
    std::function<bool(Dispatch&)> ran;         // whether the control's step ran
  };
  // Builds a check that the wizard moved to `page`, used for the buttons that navigate.
  auto onPage = [](Control page) { return [page](Dispatch& d) { return d.w.currentPage == page; }; };
  const Case cases[] = {
      {Control::HelpButton, ControlAction::Clicked, nullptr, onPage(Control::ViewerPage)},
      {Control::NextButton, ControlAction::Clicked, nullptr, onPage(Control::ProgressPage)},
      {Control::BackButton, ControlAction::Clicked, nullptr, onPage(Control::GroupPage)},
      {Control::CancelButton, ControlAction::Clicked, nullptr, [](Dispatch& d) { return d.w.quitRequested; }},
      {Control::ActionButton, ControlAction::Clicked, nullptr,
       [](Dispatch& d) { return d.calls == std::vector<std::string>{"run"}; }},
      {Control::VersionCheckButton, ControlAction::Clicked, nullptr,
       [](Dispatch& d) { return d.calls == std::vector<std::string>{"check"}; }},
      {Control::AuthorSiteButton, ControlAction::Clicked, nullptr,
       [](Dispatch& d) { return d.fake.shell.opened == std::vector<std::string>{"https://scripts.example.org/"}; }},
      {Control::ApplicationSiteButton, ControlAction::Clicked, nullptr,
       [](Dispatch& d) { return d.fake.shell.opened == std::vector<std::string>{"https://www.example.org"}; }},
      {Control::SharedFoldersCheckBox, ControlAction::Clicked,
       [](Dispatch& d) { d.ui.SetChecked(Control::SharedFoldersCheckBox, true); },
       [](Dispatch& d) { return d.ui.RowCount(Control::VersionCombo) == 4; }},
      {Control::VersionCombo, ControlAction::SelectionChanged,
       [](Dispatch& d) { d.ui.SelectRow(Control::VersionCombo, 1); },
       [](Dispatch& d) { return d.ui.Text(Control::LanguageCombo) == "Américain"; }},
      {Control::BrowseButton, ControlAction::Clicked, nullptr, [](Dispatch& d) { return d.ui.folderAsks.size() == 1; }},
      {Control::ContextMenuButton, ControlAction::Clicked, nullptr, [](Dispatch& d) { return d.ui.menus.size() == 1; }},
      // Controls without a step: nothing, whatever happens to them.
      {Control::FileList, ControlAction::Other, nullptr, [](Dispatch& d) { return d.w.currentPage != Control::FilePage; }},
      {Control::AliasField, ControlAction::Other, nullptr, [](Dispatch& d) { return d.w.currentPage != Control::FilePage; }},
  };
  // Each case is tried with all three event kinds, including the one that acts.
  for (const Case& c : cases) {
    for (const ControlAction action : {ControlAction::Other, ControlAction::Clicked, ControlAction::SelectionChanged}) {
      SCOPED_TRACE("control " + std::to_string(static_cast<int>(c.control)) + ", action " +
                   std::to_string(static_cast<int>(action)));
      // A fresh fixture per try, so a step that ran in one try cannot leak into the next.
      Dispatch d;
      // The change is made even for the kinds that must not act, so a row selected or a box ticked
      // alone must not trigger the step; only the event does.
      if (c.before) c.before(d);
      OnGadgetEvent(d.w, c.control, action);
      // The file list and alias field are listed with `Other` but must never act, even on that
      // kind.
      const bool acting = action == c.acting && c.control != Control::FileList && c.control != Control::AliasField;
      EXPECT_EQ(c.ran(d), acting);
      // Whatever did not act must leave every trace empty: the page, the quit flag, operation
      // calls, opened sites, menus and folder dialogs.
      if (!acting) {
        EXPECT_EQ(d.w.currentPage, Control::FilePage);
        EXPECT_FALSE(d.w.quitRequested);
        EXPECT_TRUE(d.calls.empty() && d.fake.shell.opened.empty() && d.ui.menus.empty() && d.ui.folderAsks.empty());
      }
    }
  }
}

// Only web and mail addresses are handed to the shell; anything else is logged instead.
TEST(WizardDispatch, SiteButtonsOpenOnlyWebAndMailAddresses) {
  struct Case {
    const char* site;
    const char* opened;  // nullptr: nothing opened, a log line instead
  };
  const Case cases[] = {
      {"https://scripts.example.org/", "https://scripts.example.org/"},
      {"  www.example.org ", "https://www.example.org"},
      {"mailto:elise.martin@example.org", "mailto:elise.martin@example.org"},
      {"C:\\Windows\\System32\\calc.exe", nullptr},
      {"\\\\serveur\\partage", nullptr},
      {"file:///C:/Windows/notepad.exe", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    Dispatch d;
    d.session.package.info.authorSite = c.site;
    OnGadgetEvent(d.w, Control::AuthorSiteButton, ControlAction::Clicked);
    if (c.opened != nullptr) {
      EXPECT_EQ(d.fake.shell.opened, std::vector<std::string>{c.opened});
    } else {
      EXPECT_TRUE(d.fake.shell.opened.empty());
      // The log's last line names the refused text exactly as the package gave it, untrimmed.
      EXPECT_EQ(d.ui.At(Control::LogList).lines.back(), std::string("! Not a web address, not opened : ") + c.site);
    }
  }
}

// A second click on the action button starts nothing, and a wizard without operations reacts to
// neither operation button.
TEST(WizardDispatch, OperationsRunOnceAndNeedNotExist) {
  Dispatch d;
  // The action button belongs to the progress page, so the test goes there first.
  EnterPage(d.w, Control::ProgressPage);
  OnGadgetEvent(d.w, Control::ActionButton, ControlAction::Clicked);
  OnGadgetEvent(d.w, Control::ActionButton, ControlAction::Clicked);
  EXPECT_EQ(d.calls, std::vector<std::string>{"run"});

  Dispatch none;
  // Without hooks the click must neither mark the operations done nor leave the progress page.
  none.w.operations = nullptr;
  EnterPage(none.w, Control::ProgressPage);
  OnGadgetEvent(none.w, Control::ActionButton, ControlAction::Clicked);
  OnGadgetEvent(none.w, Control::VersionCheckButton, ControlAction::Clicked);
  EXPECT_FALSE(none.w.operationsDone);
  EXPECT_EQ(none.w.currentPage, Control::ProgressPage);
}

}  // namespace
}  // namespace velu::wizard
