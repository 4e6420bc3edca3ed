// The event loop: focus countdown, idle waits, activation, routing.
#include <gtest/gtest.h>

#include "app/event_loop.h"
#include "support/fake_platform.h"
#include "wizard/wizard_pages.h"

namespace velu::app {
namespace {

using platform::Control;
using platform::Event;
using platform::EventKind;

struct Loop {
  test::FakePlatform fake;
  wizard::Installer installer{fake.Get()};
  Loop() { fake.ui.BuildMainWindow(); }
  void Idle(int turns) {
    for (int i = 0; i < turns; ++i) HandleEvent(installer, {});
  }
};

TEST(AppEventLoop, FirstFocusAfterHundredIdleTurnsLaterOnesAfterFiftyOne) {
  Loop l;
  wizard::EnterWelcomePage(l.installer);
  l.installer.focus.focusCountdown = kFirstFocusTicks;
  EXPECT_EQ(l.fake.ui.focused, Control::WelcomeText);
  l.Idle(99);
  EXPECT_EQ(l.fake.ui.focused, Control::WelcomeText);
  l.Idle(1);
  EXPECT_EQ(l.fake.ui.focused, Control::NextButton);
  EXPECT_EQ(l.installer.focus.pendingFocus, Control::None);

  // A later page entry: ShowPage clears the countdown, the page names its control.
  wizard::ShowPage(l.installer, Control::GroupPage, wizard::button_sets::Middle);
  l.fake.ui.Focus(Control::GroupExplanation);
  l.installer.focus.pendingFocus = Control::GroupCombo;
  l.Idle(50);
  EXPECT_EQ(l.fake.ui.focused, Control::GroupExplanation);
  l.Idle(1);
  EXPECT_EQ(l.fake.ui.focused, Control::GroupCombo);
  l.Idle(200);
  EXPECT_EQ(l.fake.ui.focusHistory.back(), Control::GroupCombo);
  EXPECT_EQ(l.fake.ui.focusHistory.size(), 4u);
}

TEST(AppEventLoop, WaitsWithoutTimeOutOnceTheFocusHasLanded) {
  Loop l;
  wizard::EnterWelcomePage(l.installer);
  // Each 1 ms wait without an event is one idle turn; the unbounded wait gets Close.
  RunEventLoop(l.installer);
  const auto& waits = l.fake.ui.waits;
  ASSERT_EQ(waits.size(), 52u);
  for (std::size_t i = 0; i + 1 < waits.size(); ++i) EXPECT_EQ(waits[i], 1u) << i;
  EXPECT_EQ(waits.back(), std::nullopt);
  EXPECT_EQ(l.fake.ui.focused, Control::NextButton);
  EXPECT_TRUE(l.installer.quitRequested);

  EXPECT_EQ(NextWaitTimeout({}), std::nullopt);
  EXPECT_EQ(NextWaitTimeout({Control::FileList, 0, {}, {}}), 1u);
  EXPECT_EQ(NextWaitTimeout({Control::None, 3, {}, {}}), 1u);
}

TEST(AppEventLoop, FocusGivenBackOnReactivation) {
  Loop l;
  l.installer.focus.pageFocus = Control::ActionCombo;
  HandleEvent(l.installer, {EventKind::Deactivated, Control::RestartCheckBox, {}});
  HandleEvent(l.installer, {EventKind::Deactivated, Control::None, {}});  // keeps the last one
  l.fake.ui.Focus(Control::None);
  HandleEvent(l.installer, {EventKind::Activated, {}, {}});
  EXPECT_EQ(l.fake.ui.focused, Control::RestartCheckBox);

  // Nothing known: the page's control.
  Loop fresh;
  fresh.installer.focus.pageFocus = Control::VersionCombo;
  HandleEvent(fresh.installer, {EventKind::Activated, {}, {}});
  EXPECT_EQ(fresh.fake.ui.focused, Control::VersionCombo);

  // A page change pending: activation leaves the focus alone.
  Loop pending;
  pending.installer.focus = {Control::FileList, 10, Control::FileList, Control::BackButton};
  HandleEvent(pending.installer, {EventKind::Activated, {}, {}});
  EXPECT_TRUE(pending.fake.ui.focusHistory.empty());

  // Left while the page's heading was read, back after the focus moved on (or before): the
  // list, not the heading.
  for (const int idleWhileAway : {0, 51}) {
    Loop away;
    wizard::ShowPage(away.installer, Control::FilePage, wizard::button_sets::Middle);
    away.fake.ui.Focus(Control::FileListHeading);
    away.installer.focus.pageFocus = away.installer.focus.pendingFocus = Control::FileList;
    HandleEvent(away.installer, {EventKind::Deactivated, Control::FileListHeading, {}});
    away.Idle(idleWhileAway);
    HandleEvent(away.installer, {EventKind::Activated, {}, {}});
    away.Idle(51);
    EXPECT_EQ(away.fake.ui.focused, Control::FileList) << idleWhileAway;
  }
}

TEST(AppEventLoop, RoutesEventsAndEndsOnCloseOrCancel) {
  Loop l;
  l.fake.ui.events = {{EventKind::OtherWindow, {}, {}},
                      {EventKind::RightClick, {}, {}},
                      {EventKind::CommandEvent, {}, platform::Command::Help},
                      {EventKind::ControlEvent, Control::NextButton, {}},
                      {EventKind::ControlEvent, Control::CancelButton, {}, platform::ControlAction::Clicked},
                      {EventKind::Close, {}, {}}};
  RunEventLoop(l.installer);
  EXPECT_TRUE(l.installer.quitRequested);
  EXPECT_EQ(l.fake.ui.events.size(), 1u);  // stopped at the cancel button

  Loop close;
  close.fake.ui.events = {{EventKind::Close, {}, {}}};
  close.fake.ui.maxIdleWaits = 0;
  RunEventLoop(close.installer);
  EXPECT_TRUE(close.installer.quitRequested);
  EXPECT_EQ(close.fake.ui.waits.size(), 1u);
}

}  // namespace
}  // namespace velu::app
