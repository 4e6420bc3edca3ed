// The wizard: the run's session, the choices its pages write as the user leaves them, and what
// the wizard keeps to itself (the page shown, the focus, the marks the user left on the file
// list).
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "core/questions.h"
#include "platform/platform.h"
#include "session/choices.h"
#include "session/outcome.h"
#include "session/session.h"

namespace velu::wizard {

// Button sets of the pages (bits of core::buttons).
namespace button_sets {
inline constexpr int Welcome = 21;   // help, next, cancel
inline constexpr int Middle = 23;    // help, next, back, cancel
inline constexpr int Progress = 27;  // help, action, back, cancel
inline constexpr int BackOnly = 2;
inline constexpr int CancelOnly = 1;
}  // namespace button_sets

// The keyboard focus. The welcome and group pages focus first the explanation a screen reader
// should read and name the control to work with (`pendingFocus`), which gets the focus a moment
// later: `focusCountdown` milliseconds, counted on the clock from the end of the page's entry. A
// key the user presses in that moment moves the focus there at once (the key then acts on that
// control); a click, or the focus moved by the user in any other way, drops the move: once the
// user has acted, the program does not move the focus on its own. The control that had the focus
// when the window lost activation is given it back on return.
struct FocusState {
  platform::Control pendingFocus = platform::Control::None;
  std::int32_t focusCountdown = 0;      // milliseconds left; 0 while not yet counted
  std::uint64_t countedAtMs = 0;        // the clock when the countdown was last counted
  platform::Control shownFocus = platform::Control::None;  // focused when the countdown began
  platform::Control pageFocus = platform::Control::None;
  platform::Control rememberedFocus = platform::Control::None;
};

// What the user left on the file list, per package file. The ticks hold while the action and the
// group the list was built for stay the same (a change of either brings the defaults back); the
// two refusals of the file menu hold for the rest of the run.
struct FileMarks {
  std::optional<session::Action> action;
  int group = -1;
  std::map<int, bool> ticked;
  struct Refusals {
    bool compile = false;
    bool association = false;
  };
  std::map<int, Refusals> refused;
};

// What the wizard asks of the operations, which it does not see: the program's top provides it.
class OperationsHooks {
 public:
  virtual ~OperationsHooks() = default;
  // The action button: carries out the choices and says how it went.
  virtual session::Outcome RunOperations(const session::Choices& choices, core::Questions& questions) = 0;
  // The version check button (automatic false) or the start-up check (automatic true); true when
  // the program is to end.
  virtual bool CheckForNewVersion(bool automatic, core::Questions& questions) = 0;
};

struct Wizard {
  explicit Wizard(session::Session& s) : session(s), questions(s.sys.ui) {}
  Wizard(const Wizard&) = delete;
  Wizard& operator=(const Wizard&) = delete;

  session::Session& session;
  core::UiQuestions questions;  // the operations' questions, as message boxes
  session::Choices choices;     // as the pages left it

  platform::Control currentPage = platform::Control::None;
  platform::Control memPageInUse = platform::Control::None;  // the main page the user works on
  FocusState focus;
  FileMarks fileMarks;
  int aliasGroup = -1;  // the group whose aliases were last put into the alias field
  std::vector<std::string> languageCodes;  // the language combo's rows: their codes, by row data
  bool operationsDone = false;
  bool quitRequested = false;
  OperationsHooks* operations = nullptr;  // none in tests that only walk the pages

  platform::Ui& ui() { return session.sys.ui; }
};

}  // namespace velu::wizard
