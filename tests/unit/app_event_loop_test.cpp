// The event loop: the focus countdown on the clock, the user's keys and clicks in it, idle
// waits, activation, routing.
#include <gtest/gtest.h>

#include "app/event_loop.h"
#include "support/fake_platform.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"

namespace velu::app {
namespace {

using platform::Control;
using platform::Event;
using platform::EventKind;
using platform::InputKind;

struct Loop {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  wizard::Wizard w{session};
  Loop() { fake.ui.BuildMainWindow(); }
  // Time passes, then the wait ends without an event.
  void Idle(std::uint64_t ms) {
    fake.clock.monotonicMs += ms;
    HandleEvent(w, {});
  }
  void Input(InputKind input) {
    Event event;
    event.kind = EventKind::UserInput;
    event.input = input;
    HandleEvent(w, event);
  }
  // A page shown with the focus on `now`, naming `pending` for later, as the page entries do;
  // the loop's turn that showed it ends.
  void Enter(Control page, Control now, Control pending) {
    wizard::ShowPage(w, page, wizard::button_sets::Middle, now);
    w.focus.pendingFocus = pending;
    HandleEvent(w, {EventKind::OtherWindow, {}, {}});
  }
  std::vector<Control>& focuses() { return fake.ui.focusHistory; }
};

TEST(AppEventLoop, FirstFocusAfterOnePointSixSecondsLaterOnesAfterPointEight) {
  Loop l;
  wizard::EnterWelcomePage(l.w);
  StartFocusCountdown(l.w, kFirstFocusDelayMs);
  l.Idle(1599);
  EXPECT_EQ(l.fake.ui.focused, Control::WelcomeText);
  l.Idle(1);
  EXPECT_EQ(l.fake.ui.focused, Control::NextButton);
  EXPECT_EQ(l.w.focus.pendingFocus, Control::None);

  // A later page: its entry's turn starts the countdown, real time runs it down whatever the
  // number of turns (events that are no input of the user's come and go meanwhile).
  l.Enter(Control::GroupPage, Control::GroupExplanation, Control::GroupCombo);
  for (int i = 0; i < 7; ++i) l.Idle(100);
  HandleEvent(l.w, {EventKind::ControlEvent, Control::GroupCombo, {}});
  l.Idle(99);
  EXPECT_EQ(l.fake.ui.focused, Control::GroupExplanation);
  l.Idle(1);
  EXPECT_EQ(l.fake.ui.focused, Control::GroupCombo);
  l.Idle(5000);
  EXPECT_EQ(l.focuses(), (std::vector<Control>{Control::WelcomeText, Control::NextButton,
                                               Control::GroupExplanation, Control::GroupCombo}));
}

TEST(AppEventLoop, WaitsForWhatIsLeftOfTheCountdownThenWithoutTimeOut) {
  Loop l;
  wizard::EnterWelcomePage(l.w);
  // One wait for the whole pause (the fake's clock moves by the wait's time-out); once the focus
  // has landed, an unbounded wait (which the fake answers with Close).
  RunEventLoop(l.w);
  EXPECT_EQ(l.fake.ui.waits, (std::vector<std::optional<std::uint32_t>>{kPageFocusDelayMs, std::nullopt}));
  EXPECT_EQ(l.fake.ui.focused, Control::NextButton);
  EXPECT_TRUE(l.w.quitRequested);

  // An event 300 ms into the pause: the next wait is for the rest of it.
  Loop busy;
  wizard::EnterWelcomePage(busy.w);
  busy.fake.ui.events = {{EventKind::ControlEvent, Control::ScriptField, {}}};
  busy.fake.ui.onWait = [&busy](test::RecordingUi& ui) {
    if (ui.waits.size() == 1) busy.fake.clock.monotonicMs += 300;
  };
  RunEventLoop(busy.w);
  EXPECT_EQ(busy.fake.ui.waits,
            (std::vector<std::optional<std::uint32_t>>{kPageFocusDelayMs, kPageFocusDelayMs - 300, std::nullopt}));
  EXPECT_EQ(busy.fake.ui.focused, Control::NextButton);

  EXPECT_EQ(NextWaitTimeout({}), std::nullopt);
  wizard::FocusState counting;
  counting.pendingFocus = Control::FileList;
  counting.focusCountdown = 123;
  EXPECT_EQ(NextWaitTimeout(counting), 123u);
}

// A key in the pause: the move is made at once, once, and the key acts on the page's control.
TEST(AppEventLoop, AKeyInThePauseMovesTheFocusAtOnceAndGoesToThePagesControl) {
  struct Case {
    Control page, now, pending;
  };
  for (const Case& c : {Case{Control::WelcomePage, Control::WelcomeText, Control::NextButton},
                        Case{Control::GroupPage, Control::GroupExplanation, Control::GroupCombo}}) {
    SCOPED_TRACE(static_cast<int>(c.page));
    Loop l;
    l.Enter(c.page, c.now, c.pending);
    l.Idle(50);
    // Tab (on from « Suivant »), Down (the group): then one more key.
    l.fake.ui.events = {{EventKind::UserInput, c.now, {}, {}, InputKind::Key},
                        {EventKind::UserInput, c.pending, {}, {}, InputKind::Key}};
    l.fake.ui.maxIdleWaits = 3;
    RunEventLoop(l.w);
    EXPECT_EQ(l.focuses(), (std::vector<Control>{c.now, c.pending}));
    EXPECT_EQ(l.fake.ui.keysDeliveredTo, (std::vector<Control>{c.pending, c.pending}));
    EXPECT_EQ(l.w.focus.pendingFocus, Control::None);
    // Nothing is pending any more: the loop waits without a time-out.
    EXPECT_EQ(l.fake.ui.waits.back(), std::nullopt);
  }
}

// A click, or the focus moved by the user (a screen reader's command, say), in the pause: the
// focus stays where the user left it, also when a key follows.
TEST(AppEventLoop, AClickOrAFocusTheUserMovedDropsTheMove) {
  {
    Loop l;
    l.Enter(Control::WelcomePage, Control::WelcomeText, Control::NextButton);
    l.Idle(100);
    l.Input(InputKind::Click);
    l.Idle(5000);
    EXPECT_EQ(l.focuses(), (std::vector<Control>{Control::WelcomeText}));
    EXPECT_EQ(NextWaitTimeout(l.w.focus), std::nullopt);
  }
  {
    Loop l;
    l.Enter(Control::WelcomePage, Control::WelcomeText, Control::NextButton);
    l.fake.ui.focused = Control::AuthorSiteButton;  // not by the program
    l.Idle(5000);
    EXPECT_EQ(l.fake.ui.focused, Control::AuthorSiteButton);
    EXPECT_EQ(l.focuses(), (std::vector<Control>{Control::WelcomeText}));
  }
  {
    Loop l;
    l.Enter(Control::GroupPage, Control::GroupExplanation, Control::GroupCombo);
    l.fake.ui.focused = Control::BackButton;
    l.Input(InputKind::Key);
    l.Idle(5000);
    EXPECT_EQ(l.fake.ui.focused, Control::BackButton);
    EXPECT_EQ(l.focuses(), (std::vector<Control>{Control::GroupExplanation}));
  }
  // The window not active when the time comes (nothing of ours has the focus): the move is made,
  // as before.
  {
    Loop l;
    l.Enter(Control::GroupPage, Control::GroupExplanation, Control::GroupCombo);
    l.fake.ui.focused = Control::None;
    l.Idle(kPageFocusDelayMs);
    EXPECT_EQ(l.fake.ui.focused, Control::GroupCombo);
  }
}

TEST(AppEventLoop, FocusGivenBackOnReactivation) {
  Loop l;
  l.w.focus.pageFocus = Control::ActionCombo;
  HandleEvent(l.w, {EventKind::Deactivated, Control::RestartCheckBox, {}});
  HandleEvent(l.w, {EventKind::Deactivated, Control::None, {}});  // keeps the last one
  l.fake.ui.Focus(Control::None);
  HandleEvent(l.w, {EventKind::Activated, {}, {}});
  EXPECT_EQ(l.fake.ui.focused, Control::RestartCheckBox);

  // Nothing known: the page's control.
  Loop fresh;
  fresh.w.focus.pageFocus = Control::VersionCombo;
  HandleEvent(fresh.w, {EventKind::Activated, {}, {}});
  EXPECT_EQ(fresh.fake.ui.focused, Control::VersionCombo);

  // A page change pending: activation leaves the focus alone.
  Loop pending;
  pending.w.focus.pendingFocus = Control::FileList;
  pending.w.focus.pageFocus = Control::FileList;
  pending.w.focus.rememberedFocus = Control::BackButton;
  pending.w.focus.focusCountdown = 10;
  pending.w.focus.countedAtMs = pending.fake.clock.monotonicMs;
  HandleEvent(pending.w, {EventKind::Activated, {}, {}});
  EXPECT_TRUE(pending.fake.ui.focusHistory.empty());

  // Left while the page's explanation was read, back after the focus moved on (or before): the
  // combo, not the explanation.
  for (const std::uint64_t awayMs : {0, 900}) {
    Loop away;
    away.Enter(Control::GroupPage, Control::GroupExplanation, Control::GroupCombo);
    away.w.focus.pageFocus = Control::GroupCombo;
    HandleEvent(away.w, {EventKind::Deactivated, Control::GroupExplanation, {}});
    away.Idle(awayMs);
    HandleEvent(away.w, {EventKind::Activated, {}, {}});
    away.Idle(kPageFocusDelayMs);
    EXPECT_EQ(away.fake.ui.focused, Control::GroupCombo) << awayMs;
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
  RunEventLoop(l.w);
  EXPECT_TRUE(l.w.quitRequested);
  EXPECT_EQ(l.fake.ui.events.size(), 1u);  // stopped at the cancel button

  Loop close;
  close.fake.ui.events = {{EventKind::Close, {}, {}}};
  close.fake.ui.maxIdleWaits = 0;
  RunEventLoop(close.w);
  EXPECT_TRUE(close.w.quitRequested);
  EXPECT_EQ(close.fake.ui.waits.size(), 1u);
}

}  // namespace
}  // namespace velu::app
