// Walking the wizard as a user would: the whole program runs on the fake platform, and each step
// of a table is one thing the user does (a key of the shortcut table, a click, a row chosen in a
// combo) followed by what the user then finds once the focus has settled: the page, the bottom
// buttons that can be used, where the focus went and the title.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "core/log.h"
#include "support/fake_platform.h"
#include "session/choices.h"
#include "session/outcome.h"
#include "session/session.h"
#include "wizard/wizard.h"

namespace velu::test {

using platform::Control;

// What the user finds after a step.
struct Expect {
  Control page = Control::None;
  int buttons = 0;                  // core::buttons bits of the bottom buttons shown and enabled
  std::vector<Control> focusPath;   // the focus changes the step caused, in order
  std::string title;
};

struct Step {
  std::string what;  // for the failure message
  // Does what the user does to the window's controls and returns the event the window reports.
  std::function<platform::Event(RecordingUi&)> act;
  Expect expect;
  std::function<void(RecordingUi&)> check = nullptr;  // anything else to look at
};

// A key of the window's shortcut table, as the program registered it.
inline std::function<platform::Event(RecordingUi&)> Press(platform::Key key, int modifiers) {
  return [key, modifiers](RecordingUi& ui) {
    for (const platform::Shortcut& s : ui.shortcuts) {
      if (s.key == key && s.modifiers == modifiers)
        return platform::Event{platform::EventKind::CommandEvent, Control::None, s.command};
    }
    ADD_FAILURE() << "no shortcut registered for this key";
    return platform::Event{};
  };
}

inline const auto kAltS = Press(platform::Key::S, platform::modifiers::Alt);
inline const auto kAltP = Press(platform::Key::P, platform::modifiers::Alt);
inline const auto kEnter = Press(platform::Key::Enter, platform::modifiers::None);
inline const auto kF1 = Press(platform::Key::F1, platform::modifiers::None);
inline const auto kAltF1 = Press(platform::Key::F1, platform::modifiers::Alt);
inline const auto kAltF2 = Press(platform::Key::F2, platform::modifiers::Alt);
inline const auto kCtrlA = Press(platform::Key::A, platform::modifiers::Ctrl);
inline const auto kApplications = Press(platform::Key::Applications, platform::modifiers::None);
inline const auto kShiftF10 = Press(platform::Key::F10, platform::modifiers::Shift);

inline platform::Event ControlEvent(Control control, platform::ControlAction action) {
  return {platform::EventKind::ControlEvent, control, platform::Command::None, action};
}

// A button pressed or a check box toggled (its new state set first, as the window does).
inline std::function<platform::Event(RecordingUi&)> Click(Control control) {
  return [control](RecordingUi& ui) {
    if (control == Control::SharedFoldersCheckBox) ui.At(control).checked = !ui.At(control).checked;
    return ControlEvent(control, platform::ControlAction::Clicked);
  };
}
// Anything but a click: the focus moving onto the control, Escape on it, and the like.
inline std::function<platform::Event(RecordingUi&)> Touch(Control control) {
  return [control](RecordingUi&) { return ControlEvent(control, platform::ControlAction::Other); };
}
// A row chosen in a combo with the arrow keys.
inline std::function<platform::Event(RecordingUi&)> Choose(Control combo, int row) {
  return [combo, row](RecordingUi& ui) {
    ui.SelectRow(combo, row);
    return ControlEvent(combo, platform::ControlAction::SelectionChanged);
  };
}
// A row of the file list selected with the arrows, or toggled with Space.
inline std::function<platform::Event(RecordingUi&)> SelectFile(int row) {
  return [row](RecordingUi& ui) {
    ui.SelectRow(Control::FileList, row);
    return ControlEvent(Control::FileList, platform::ControlAction::Other);
  };
}
inline std::function<platform::Event(RecordingUi&)> SpaceOnFile(int row) {
  return [row](RecordingUi& ui) {
    ui.SelectRow(Control::FileList, row);
    ui.SetRowChecked(Control::FileList, row, !ui.IsRowChecked(Control::FileList, row));
    return ControlEvent(Control::FileList, platform::ControlAction::Other);
  };
}
inline std::function<platform::Event(RecordingUi&)> Type(Control field, std::string text) {
  return [field, text](RecordingUi& ui) {
    ui.SetText(field, text);
    return ControlEvent(field, platform::ControlAction::Other);
  };
}
// An item of the open popup menu.
inline std::function<platform::Event(RecordingUi&)> MenuChoice(platform::Command command) {
  return [command](RecordingUi&) {
    return platform::Event{platform::EventKind::CommandEvent, Control::None, command};
  };
}

// Operations that record the calls they get (and the choices each run was given), report a run
// that went well and, for the version check, what `onCheck` answers (the program goes on when
// there is none).
class FakeOperations final : public wizard::OperationsHooks {
 public:
  FakeOperations(session::Session& session, std::vector<std::string>& calls) : session_(session), calls_(calls) {}
  session::Outcome RunOperations(const session::Choices& choices, core::Questions&) override {
    calls_.push_back("run");
    if (runs != nullptr) runs->push_back(choices);
    session_.log.AddProgressLine("*** Début des opérations ");
    return {};
  }
  bool CheckForNewVersion(bool automatic, core::Questions&) override {
    calls_.push_back(automatic ? "check at start" : "check");
    return onCheck ? onCheck(session_) : false;
  }
  std::function<bool(session::Session&)> onCheck;
  std::vector<session::Choices>* runs = nullptr;

 private:
  session::Session& session_;
  std::vector<std::string>& calls_;
};

inline app::OperationsFactory MakeFakeOperations(std::vector<std::string>& calls,
                                                 std::function<bool(session::Session&)> onCheck = nullptr,
                                                 std::vector<session::Choices>* runs = nullptr) {
  return [&calls, onCheck, runs](session::Session& session) {
    auto operations = std::make_unique<FakeOperations>(session, calls);
    operations->onCheck = onCheck;
    operations->runs = runs;
    return std::unique_ptr<wizard::OperationsHooks>(std::move(operations));
  };
}

inline void CheckExpect(RecordingUi& ui, const Expect& e, std::size_t focusFrom) {
  for (Control page : {Control::WelcomePage, Control::ActionPage, Control::TargetPage, Control::GroupPage,
                       Control::FilePage, Control::ProgressPage, Control::ViewerPage, Control::LogPage})
    EXPECT_EQ(ui.At(page).visible, page == e.page) << "page " << static_cast<int>(page);
  struct Bit {
    Control button;
    int bit;
  };
  for (const Bit b : {Bit{Control::HelpButton, core::buttons::Help}, Bit{Control::NextButton, core::buttons::Next},
                      Bit{Control::ActionButton, core::buttons::Action}, Bit{Control::BackButton, core::buttons::Back},
                      Bit{Control::CancelButton, core::buttons::Cancel}})
    EXPECT_EQ(ui.At(b.button).visible && ui.At(b.button).enabled, (e.buttons & b.bit) != 0)
        << "button " << static_cast<int>(b.button);
  const std::vector<Control> path(ui.focusHistory.begin() + static_cast<std::ptrdiff_t>(focusFrom),
                                  ui.focusHistory.end());
  EXPECT_EQ(path, e.focusPath);
  EXPECT_EQ(ui.title, e.title);
  EXPECT_EQ(ui.statusText, "VeLu");
}

// Runs the program and plays `steps` once the first page's focus has landed; each step is
// checked when the program waits again without a time-out (the focus has settled). Returns
// the program's exit code.
inline int Walk(FakePlatform& fake, const Expect& first, const std::vector<Step>& steps,
                const app::OperationsFactory& operations = {}) {
  RecordingUi& ui = fake.ui;
  std::size_t next = 0;
  std::size_t checked = 0;
  std::size_t focusFrom = 0;
  bool firstChecked = false;
  auto checkStep = [&](std::size_t i) {
    SCOPED_TRACE("after step " + std::to_string(i + 1) + ": " + steps[i].what);
    CheckExpect(ui, steps[i].expect, focusFrom);
    if (steps[i].check) steps[i].check(ui);
    checked = i + 1;
  };
  ui.maxIdleWaits = 1000;  // a focus that never settles fails the walk instead of hanging it
  ui.onWait = [&](RecordingUi& u) {
    if (u.waits.back().has_value() || !u.events.empty()) return;  // the focus has not settled yet
    if (!firstChecked) {
      SCOPED_TRACE("the first page");
      CheckExpect(u, first, 0);
      firstChecked = true;
    } else if (next > checked) {
      checkStep(next - 1);
    }
    if (next < steps.size()) {
      focusFrom = u.focusHistory.size();
      u.events.push_back(steps[next].act(u));
      ++next;
    }
  };
  platform::Platform p = fake.Get();
  const int code = app::Main(p, operations);
  ui.onWait = nullptr;
  if (next > checked) checkStep(next - 1);  // a step that ended the program
  EXPECT_TRUE(firstChecked);
  EXPECT_EQ(checked, steps.size()) << "the walk stopped early";
  return code;
}

}  // namespace velu::test
