#include "wizard/navigation.h"

#include <array>
#include <string>

#include "session/sensitive_scan.h"
#include "wizard/file_list.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using core::Text;

using platform::Control;

namespace {

bool OneGroup(const Wizard& w) { return w.session.package.groups.size() <= 1; }

// The warning opens on the page the user goes on to: closing the box gives the focus straight
// back to what that page focused (its explanation, or the file list).
void WarnAboutSharedSettings(Wizard& w) {
  const jaws::JawsInstallation* target = session::ChosenEntry(w.session, w.choices.target);
  if (target == nullptr || target->kind != jaws::InstallationKind::SharedSettings) return;
  w.ui().ShowMessage(std::string(w.session.texts(core::Text::TitleInfo)),
                     std::string(w.session.texts(core::Text::SharedSettingsWarning)), platform::MessageButtons::Ok);
}

void FillProgressPage(Wizard& w, Arrival) {
  if (w.operationsDone) return;
  const session::ActionRow* action = session::ActionRowOf(w.choices.action);
  w.ui().SetText(Control::ActionButton, action != nullptr ? std::string(w.session.texts(action->buttonCaption)) : "");
  WriteSummary(w);
}

// The scan's warning opens on the page it warns about, its text focused: closing the box gives
// the focus straight back there, never for a moment to the file page's list.
void ScanOnProgressPage(Wizard& w) {
  if (!w.operationsDone) session::ScanSensitiveFunctions(w.session, w.choices, w.questions);
}

constexpr int kMiddle = button_sets::Middle;

// The immediate focus on a label (the welcome text, the group explanation) makes a screen
// reader read the page's explanation first; the pending focus then moves to the control to work
// with. The file and progress pages focus their list at once: its heading is its label, which a
// screen reader says as the list's name (a stop on the heading first would have it said twice).
const std::array<PageDescription, 6> kPageTable = {{
    {Control::WelcomePage, button_sets::Welcome, Control::WelcomeText, Control::NextButton, Control::NextButton,
     Control::WelcomeText, 1, [](Wizard& w, Arrival) { FillWelcomePage(w); }, nullptr, nullptr, nullptr, nullptr},
    {Control::ActionPage, kMiddle, Control::ActionCombo, Control::ActionCombo, Control::None, Control::None, 3,
     nullptr, nullptr,
     [](Wizard& w, bool) {
       ReadActionPage(w);
       return true;
     },
     nullptr, nullptr},
    // Reached by Next, a copy preselects the chosen-folder entry.
    {Control::TargetPage, kMiddle, Control::VersionCombo, Control::VersionCombo, Control::None, Control::None, 4,
     [](Wizard& w, Arrival arrival) { SetDestinationPrompt(w, arrival == Arrival::Next); }, nullptr,
     [](Wizard& w, bool) {
       ReadTarget(w);
       return true;
     },
     nullptr, WarnAboutSharedSettings},
    // With one group only, the page is passed by: its group is the one chosen.
    {Control::GroupPage, kMiddle, Control::GroupExplanation, Control::GroupCombo, Control::GroupCombo,
     Control::GroupExplanation, 5, [](Wizard& w, Arrival) { FillGroupCombo(w); }, nullptr,
     [](Wizard& w, bool next) {
       if (next) w.choices.group = SelectedGroup(w);
       return true;
     },
     OneGroup, nullptr},
    {Control::FilePage, kMiddle, Control::FileList, Control::FileList, Control::None, Control::None, 6,
     [](Wizard& w, Arrival) { FillFilePage(w); }, nullptr, LeaveFilePage, nullptr, nullptr},
    // Once the operations ran, there is no way back.
    {Control::ProgressPage, button_sets::Progress, Control::ProgressList, Control::ProgressList, Control::None,
     Control::None, 7, FillProgressPage, ScanOnProgressPage,
     [](Wizard& w, bool) { return !w.operationsDone; }, nullptr, nullptr},
}};

void Enter(Wizard& w, const PageDescription& page, Arrival arrival) {
  if (page.fill != nullptr) page.fill(w, arrival);
  ShowPage(w, page.page, w.operationsDone ? button_sets::CancelOnly : page.buttons, page.focusNow);
  if (page.shown != nullptr) page.shown(w);
  w.focus.pageFocus = page.pageFocus;
  w.focus.pendingFocus = page.pendingFocus;
  w.memPageInUse = page.page;
}

std::ptrdiff_t IndexOf(Control page) {
  for (std::size_t i = 0; i < kPageTable.size(); ++i) {
    if (kPageTable[i].page == page) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace

std::span<const PageDescription> Pages() { return kPageTable; }

const PageDescription* FindPage(Control page) {
  const std::ptrdiff_t i = IndexOf(page);
  return i >= 0 ? &kPageTable[static_cast<std::size_t>(i)] : nullptr;
}

void EnterPage(Wizard& w, Control page, Arrival arrival) {
  if (const PageDescription* description = FindPage(page)) Enter(w, *description, arrival);
}

void EnterWelcomePage(Wizard& w) { Enter(w, kPageTable.front(), Arrival::Return); }

void GoNext(Wizard& w) {
  const std::ptrdiff_t current = IndexOf(w.currentPage);
  if (current < 0 || static_cast<std::size_t>(current) + 1 >= kPageTable.size()) return;  // viewer, log, last
  const PageDescription& leaving = kPageTable[static_cast<std::size_t>(current)];
  if (leaving.leave != nullptr && !leaving.leave(w, true)) return;
  for (std::size_t i = static_cast<std::size_t>(current) + 1; i < kPageTable.size(); ++i) {
    const PageDescription& page = kPageTable[i];
    if (page.skip != nullptr && page.skip(w) && i + 1 < kPageTable.size()) {
      if (page.fill != nullptr) page.fill(w, Arrival::Next);
      if (page.leave != nullptr) page.leave(w, true);
      continue;
    }
    Enter(w, page, Arrival::Next);
    break;
  }
  if (leaving.onward != nullptr) leaving.onward(w);
}

void GoBack(Wizard& w) {
  const std::ptrdiff_t current = IndexOf(w.currentPage);
  if (current < 0) {  // the viewer and log pages
    ReturnToPageInUse(w);
    return;
  }
  if (current == 0) return;
  const PageDescription& leaving = kPageTable[static_cast<std::size_t>(current)];
  if (leaving.leave != nullptr && !leaving.leave(w, false)) return;
  for (std::ptrdiff_t i = current - 1; i >= 0; --i) {
    const PageDescription& page = kPageTable[static_cast<std::size_t>(i)];
    if (page.skip != nullptr && page.skip(w) && i > 0) continue;
    Enter(w, page, Arrival::Back);
    break;
  }
}

void ReturnToPageInUse(Wizard& w) {
  const PageDescription* page = FindPage(w.memPageInUse);
  Enter(w, page != nullptr ? *page : kPageTable.front(), Arrival::Return);
  w.ui().SetTitle(w.session.texts(core::Text::WindowTitle, w.session.package.info.applicationName));
}

void ShowLog(Wizard& w) {
  LogPages pages(w);
  w.session.log.ShowLogPage(pages);
}

}  // namespace velu::wizard
