// What a screen reader meets while the sample pack is walked by keyboard on the fake platform:
// each page's explanation as the description of the control the focus moves to, a name for the
// texts no label names, the focus never taken away by a page or button being hidden (a stop on
// the window itself), and keys pressed before the focus has moved.
#include <gtest/gtest.h>

#include <map>

#include "app_example_installer.h"
#include "jaws_fake_layout.h"
#include "wizard_walk.h"

namespace velu::test {
namespace {

using platform::Command;
using platform::Event;
using platform::EventKind;
namespace bt = core::buttons;

constexpr int kWelcome = bt::Help | bt::Next | bt::Cancel;
constexpr int kMiddle = bt::Help | bt::Next | bt::Back | bt::Cancel;
constexpr int kProgress = bt::Help | bt::Action | bt::Back | bt::Cancel;
const std::string kTitle = "VeLu pour Bloc-notes";
const std::string kGroupExplanation =
    "Des différences de comportements et de fonctionnalitées obligent parfois l'auteur à concevoir des "
    "groupes de scripts spécifiques à des versions de JAWS.\nSi aucune version de groupe de script ne "
    "correspondent à la version de votre logiciel JAWS, vous pouvez essayé de sélectionner celle "
    "imédiatement inférieure.";

// The controls that carry a description, with it.
std::map<Control, std::string> Described(RecordingUi& ui) {
  std::map<Control, std::string> out;
  for (const auto& [control, state] : ui.controls) {
    if (!state.accessibleDescription.empty()) out[control] = state.accessibleDescription;
  }
  return out;
}

// A key that changes the page, then at once a key that is no shortcut (Space, Down, Tab...), as
// the window reports them: the second comes before the page's focus has moved.
std::function<Event(RecordingUi&)> ThenKey(std::function<Event(RecordingUi&)> first) {
  return [first](RecordingUi& ui) {
    ui.events.push_back(first(ui));
    Event key;
    key.kind = EventKind::UserInput;
    key.input = platform::InputKind::Key;
    ui.events.push_back(key);
    return Event{EventKind::OtherWindow, Control::None, Command::None};
  };
}

// The user has tabbed to a control, then presses a key of the shortcut table.
std::function<Event(RecordingUi&)> From(Control control, std::function<Event(RecordingUi&)> key) {
  return [control, key](RecordingUi& ui) {
    ui.Focus(control);
    return key(ui);
  };
}

TEST(ScreenReader, ExplanationsNamesAndArrivalsThroughTheWholeWizard) {
  FakePlatform fake;
  AddJawsVersion(fake, {"2024", {"fra"}, {"fra"}});
  AddJawsVersion(fake, {"2020", {"fra"}, {"fra"}});
  fake.processes.AddRunning(412, "jfw.exe", ProgramFolder("2024"));
  fake.files.AddFile(fake.shell.executable, ExampleInstaller());
  const Expect welcome{Control::WelcomePage, kWelcome, {Control::WelcomeText, Control::NextButton}, kTitle};
  const Expect group{Control::GroupPage, kMiddle, {Control::GroupExplanation, Control::GroupCombo}, kTitle};
  // The file list at once: its label, the heading, is its name (a stop on the heading would have
  // it said twice).
  const Expect file{Control::FilePage, kMiddle, {Control::FileList}, kTitle};
  const Expect viewerHelp{Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Aide "};
  const auto described = [](std::map<Control, std::string> expected) {
    return [expected](RecordingUi& ui) { EXPECT_EQ(Described(ui), expected); };
  };

  const std::vector<Step> steps = {
      // The welcome text describes « Suivant »; the log is named from the start.
      {"Escape on the script field", Touch(Control::ScriptField), {Control::WelcomePage, kWelcome, {}, kTitle},
       [](RecordingUi& ui) {
         EXPECT_EQ(Described(ui), (std::map<Control, std::string>{
                                      {Control::NextButton, ui.Text(Control::WelcomeText)}}));
         EXPECT_EQ(ui.At(Control::LogList).accessibleName, "Log");
       }},
      {"Alt+S", kAltS, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}, described({})},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}, described({})},
      {"Alt+S", kAltS, group, described({{Control::GroupCombo, kGroupExplanation}})},
      {"Alt+P", kAltP, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}, described({})},
      // Down at once: the focus goes to the group combo once, and the key with it.
      {"Alt+S then Down", ThenKey(kAltS), group,
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.keysDeliveredTo, std::vector<Control>{Control::GroupCombo});
         EXPECT_EQ(ui.waits.back(), std::nullopt);  // nothing pending any more
       }},
      {"Enter", kEnter, file, described({})},
      // F1 from « Suivant », which the help page hides: straight to the help, named « Aide ».
      {"Tab to « Suivant », F1", From(Control::NextButton, kF1),
       {Control::ViewerPage, bt::Back, {Control::NextButton, Control::ViewerText}, "VeLu - Aide "},
       [](RecordingUi& ui) { EXPECT_EQ(ui.At(Control::ViewerText).accessibleName, "Aide"); }},
      {"Alt+P", kAltP, file},
      {"« Visualiser » on the first row", MenuChoice(Command::ViewFile),
       {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Visualisation de fichier"},
       [](RecordingUi& ui) { EXPECT_EQ(ui.At(Control::ViewerText).accessibleName, "Notepad.jkm"); }},
      {"F1 from the file", kF1, viewerHelp,
       [](RecordingUi& ui) { EXPECT_EQ(ui.At(Control::ViewerText).accessibleName, "Aide"); }},
      {"Alt+P", kAltP, file},
      {"Alt+F1", kAltF1, {Control::LogPage, bt::Back, {Control::LogList}, "VeLu - Log"}},
      {"Alt+P", kAltP, file},
      // The « Attention » box opens on the progress page, its text focused, where the focus
      // comes back.
      {"Alt+S", kAltS, {Control::ProgressPage, kProgress, {Control::ProgressList}, kTitle},
       [](RecordingUi& ui) {
         ASSERT_EQ(ui.messages.size(), 1u);
         EXPECT_EQ(ui.messages[0].title, "Attention");
         EXPECT_EQ(ui.messages[0].focusBefore, Control::ProgressList);
         EXPECT_EQ(Described(ui), (std::map<Control, std::string>{}));
       }},
      // Back from the action button, which the file page hides: straight to the list.
      {"Tab to « Installer », Alt+P", From(Control::ActionButton, kAltP),
       {Control::FilePage, kMiddle, {Control::ActionButton, Control::FileList}, kTitle}},
      {"Alt+P", kAltP, {Control::GroupPage, kMiddle, {Control::GroupExplanation, Control::GroupCombo}, kTitle}},
      {"Alt+P", kAltP, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Alt+P", kAltP, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}},
      {"Alt+P", kAltP, welcome,
       [](RecordingUi& ui) {
         EXPECT_EQ(Described(ui), (std::map<Control, std::string>{
                                      {Control::NextButton, ui.Text(Control::WelcomeText)}}));
       }},
  };
  Walk(fake, welcome, steps);
}

}  // namespace
}  // namespace velu::test
