// What a screen reader meets in the wizard window, under Wine: the user's keys and clicks reported
// to the wizard before they act, one focus event per arrival, « Suivant » the only default
// button, and the names and descriptions the wizard gives, through the controls' own objects.
#include "ui_support.h"

#include <oleacc.h>

#include <commctrl.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_ui_layout.h"

namespace velu::win32 {
namespace {

using platform::Control;
using platform::Event;
using platform::EventKind;
using test::Press;
using test::UiTest;

constexpr Control kAllControls[] = {
    Control::WelcomePage, Control::ActionPage, Control::TargetPage, Control::GroupPage, Control::FilePage,
    Control::ProgressPage, Control::ViewerPage, Control::LogPage, Control::WelcomeText, Control::AuthorSiteButton,
    Control::ApplicationSiteButton, Control::VersionCheckButton, Control::ScriptField, Control::ActionCombo,
    Control::RestartCheckBox, Control::GroupExplanation, Control::GroupCombo, Control::ContextMenuButton,
    Control::FileListHeading, Control::FileList, Control::AliasField, Control::ProgressHeading,
    Control::ProgressList, Control::ViewerText, Control::LogList, Control::ActionButton, Control::NextButton,
    Control::HelpButton, Control::BackButton, Control::CancelButton, Control::BrowseButton};

// The next event that is not None, within `timeoutMs`.
Event NextEvent(Win32Ui& ui, DWORD timeoutMs = 10000) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    const Event event = ui.WaitEvent(100);
    if (event.kind != EventKind::None) return event;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// The user's input comes to the wizard first

using UiInputTest = UiTest;

TEST_F(UiInputTest, AKeyIsReportedThenGoesToTheControlTheWizardFocused) {
  ShowInForeground();
  // Tab from the explanation the page is read from: the wizard moves the focus to « Suivant »
  // first, and Tab goes on from there.
  ShowOnly(Control::WelcomePage, {Control::NextButton, Control::HelpButton, Control::CancelButton});
  ui_.Focus(Control::WelcomeText);
  Press({VK_TAB});
  Event event = NextEvent(ui_);
  EXPECT_EQ(test::Describe(event), "key on " + std::to_string(static_cast<int>(Control::WelcomeText)));
  EXPECT_EQ(ui_.FocusedControl(), Control::WelcomeText) << "the key has not acted yet";
  ui_.Focus(Control::NextButton);
  EXPECT_TRUE(test::WaitUntil(ui_, [&] { return ui_.FocusedControl() == Control::HelpButton; }))
      << "focus on " << static_cast<int>(ui_.FocusedControl());

  // Space on the file list's heading: the wizard moves to the list, Space ticks its row.
  ShowOnly(Control::FilePage, {Control::NextButton});
  ui_.AddRow(Control::FileList, "Notepad.jkm, optionnel", 0);
  ui_.SelectRow(Control::FileList, 0);
  ui_.Focus(Control::FileListHeading);
  Press({VK_SPACE});
  event = NextEvent(ui_);
  EXPECT_EQ(test::Describe(event), "key on " + std::to_string(static_cast<int>(Control::FileListHeading)));
  EXPECT_FALSE(ui_.IsRowChecked(Control::FileList, 0));
  ui_.Focus(Control::FileList);
  EXPECT_TRUE(test::WaitUntil(ui_, [&] { return ui_.IsRowChecked(Control::FileList, 0); }));

  // Down on the group page's explanation: the combo changes once it has the focus.
  ShowOnly(Control::GroupPage, {Control::NextButton});
  for (const char* group : {"Jaws 2024", "Jaws 2020"}) ui_.AddRow(Control::GroupCombo, group, 0);
  ui_.SelectRow(Control::GroupCombo, 0);
  ui_.Focus(Control::GroupExplanation);
  Press({VK_DOWN});
  EXPECT_EQ(NextEvent(ui_).kind, EventKind::UserInput);
  ui_.Focus(Control::GroupCombo);
  EXPECT_TRUE(test::WaitUntil(ui_, [&] { return ui_.SelectedRow(Control::GroupCombo) == 1; }));
}

TEST_F(UiInputTest, ModifiersScreenReaderKeysAndShortcutsAreNoInput) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  ui_.Focus(Control::FileListHeading);
  // Ctrl silences a screen reader; Insert and Caps Lock are its own keys; a shortcut is the
  // wizard's command, reported as it always was.
  Press({VK_CONTROL});
  Press({VK_SHIFT});
  Press({VK_INSERT});
  Press({VK_MENU, 'S'});
  std::vector<std::string> seen;
  for (const Event& e : EventsBeforeMarker()) {
    if (e.kind != EventKind::ControlEvent || e.action != platform::ControlAction::Other) {
      seen.push_back(test::Describe(e));
    }
  }
  EXPECT_EQ(seen, std::vector<std::string>{"command " + std::to_string(static_cast<int>(platform::Command::Next))});
  EXPECT_EQ(ui_.FocusedControl(), Control::FileListHeading);
}

TEST_F(UiInputTest, ClicksAreReported) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  ui_.AddRow(Control::FileList, "Notepad.jss", 0);
  ui_.Focus(Control::FileListHeading);
  RECT list{};
  ::GetWindowRect(ui_.Handle(Control::FileList), &list);
  const auto click = [&](DWORD down, DWORD up) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_MOUSE;
      input.mi.dx = ((list.left + list.right) / 2) * 65535 / (width - 1);
      input.mi.dy = ((list.top + list.bottom) / 2) * 65535 / (height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = down | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = up | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(3, inputs, sizeof(INPUT));
  };
  const std::string heading = std::to_string(static_cast<int>(Control::FileListHeading));
  const auto seen = [&] {
    std::vector<std::string> out;
    for (const Event& e : EventsBeforeMarker()) {
      if (e.kind != EventKind::ControlEvent || e.action != platform::ControlAction::Other) {
        out.push_back(test::Describe(e));
      }
    }
    return out;
  };
  click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(seen(), std::vector<std::string>{"click on " + heading});
  ui_.Focus(Control::FileListHeading);
  click(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  EXPECT_EQ(seen(), (std::vector<std::string>{"click on " + heading, "right click"}));
}

// ---------------------------------------------------------------------------------------------
// One focus event per arrival

// The focus events of this process's wizard window as a screen reader receives them (a hook out
// of context: delivered while the window handles its messages), by control; "window" for the
// window itself.
class FocusEvents {
 public:
  explicit FocusEvents(Win32Ui& ui) : ui_(ui) {
    instance_ = this;
    hook_ = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, Callback,
                              ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  ~FocusEvents() {
    if (hook_ != nullptr) ::UnhookWinEvent(hook_);
    instance_ = nullptr;
  }
  FocusEvents(const FocusEvents&) = delete;
  FocusEvents& operator=(const FocusEvents&) = delete;
  bool Hooked() const { return hook_ != nullptr; }

  // What arrived since the last call, once the window has handled its messages.
  std::vector<std::string> Take() {
    test::WaitUntil(ui_, [] { return false; }, 200);
    std::vector<std::string> out;
    for (HWND window : seen_) {
      std::string name = window == ui_.MainWindow() ? "window" : "";
      for (Control c : kAllControls) {
        if (ui_.Handle(c) == window) name = std::to_string(static_cast<int>(c));
      }
      if (!name.empty()) out.push_back(name);  // the boxes' own controls are left out
    }
    seen_.clear();
    return out;
  }

 private:
  static void CALLBACK Callback(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
    if (instance_ != nullptr && object == OBJID_CLIENT) instance_->seen_.push_back(window);
  }
  static inline FocusEvents* instance_ = nullptr;
  Win32Ui& ui_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<HWND> seen_;
};

std::string Name(Control c) { return std::to_string(static_cast<int>(c)); }

// Closes the next message box of this process with OK, from another thread.
void AnswerBox(Win32Ui& ui) {
  std::thread helper([] {
    HWND box = test::WaitForWindow(L"#32770", 20000);
    if (box != nullptr) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  ui.ShowMessage("Attention", "Detection de l'utilisation de fonction sensible à la sécurité.",
                 platform::MessageButtons::Ok);
  helper.join();
}

using UiFocusEventTest = UiTest;

TEST_F(UiFocusEventTest, AfterABoxTheFocusComesBackToTheControlItCameFrom) {
  ShowInForeground();
  FocusEvents events(ui_);
  ASSERT_TRUE(events.Hooked());

  // The wizard opens a box on the page it leads to, that page's heading focused: once closed,
  // the heading again, once, and nothing else.
  ShowOnly(Control::ProgressPage, {Control::ActionButton, Control::BackButton});
  ui_.Focus(Control::ProgressHeading);
  EXPECT_EQ(events.Take(), std::vector<std::string>{Name(Control::ProgressHeading)});
  AnswerBox(ui_);
  EXPECT_EQ(events.Take(), std::vector<std::string>{Name(Control::ProgressHeading)});
  EXPECT_EQ(ui_.FocusedControl(), Control::ProgressHeading);

  // The end of a run: the focused action button is disabled before the final box, then the
  // focus goes to « Fermer ». The button is never announced again. Wine alone focuses the window
  // it activates when nothing in it has the focus (Windows leaves that to the window's own
  // WM_ACTIVATE, which here gives the focus to no control that cannot take it).
  ShowOnly(Control::ProgressPage, {Control::ActionButton, Control::CancelButton});
  ui_.Focus(Control::ActionButton);
  events.Take();
  ui_.SetEnabled(Control::ActionButton, false);
  AnswerBox(ui_);
  ui_.Focus(Control::CancelButton);
  const std::vector<std::string> heard = events.Take();
  const std::vector<std::string> windows = {"window", Name(Control::CancelButton)};
  const std::vector<std::string> straight = {Name(Control::CancelButton)};
  EXPECT_TRUE(heard == straight || heard == windows) << testing::PrintToString(heard);
  ui_.SetEnabled(Control::ActionButton, true);
}

TEST_F(UiFocusEventTest, ShowingTheWindowPutsNoFocusOnTheWindowItself) {
  FocusEvents events(ui_);
  ASSERT_TRUE(events.Hooked());
  ShowOnly(Control::WelcomePage, {Control::NextButton});
  ShowInForeground();
  ui_.Focus(Control::WelcomeText);
  EXPECT_EQ(events.Take(), std::vector<std::string>{Name(Control::WelcomeText)});
}

// ---------------------------------------------------------------------------------------------
// The default button

using UiDefaultButtonTest = UiTest;

// The push buttons that carry the default-button style, by control.
std::vector<Control> DefaultButtons(Win32Ui& ui) {
  std::vector<Control> out;
  for (const ControlSpec& spec : kControlSpecs) {
    if (spec.kind != ControlKind::Button && spec.kind != ControlKind::DefaultButton) continue;
    const LONG_PTR style = ::GetWindowLongPtrW(ui.Handle(spec.control), GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) out.push_back(spec.control);
  }
  return out;
}

TEST_F(UiDefaultButtonTest, SuivantAloneWhileShownAndEnabled) {
  ShowInForeground();
  ShowOnly(Control::WelcomePage, {Control::NextButton, Control::HelpButton, Control::CancelButton});
  const std::vector<Control> next = {Control::NextButton};
  EXPECT_EQ(DefaultButtons(ui_), next);
  // Tab over every button of the page and back: the dialog manager would move the style along.
  ui_.Focus(Control::NextButton);
  for (int i = 0; i < 10; ++i) {
    const Control at = MoveFocus({VK_TAB});
    EXPECT_EQ(DefaultButtons(ui_), next) << "focus on " << static_cast<int>(at);
  }
  for (int i = 0; i < 10; ++i) {
    const Control at = MoveFocus({VK_SHIFT, VK_TAB});
    EXPECT_EQ(DefaultButtons(ui_), next) << "focus on " << static_cast<int>(at);
  }
  // What the dialog manager asks of the window.
  EXPECT_EQ(::SendMessageW(ui_.MainWindow(), DM_GETDEFID, 0, 0),
            MAKELRESULT(ControlId(Control::NextButton), DC_HASDEFID));
  // Hidden (the progress page, the side pages) or disabled (after a run): no default button.
  ShowOnly(Control::ProgressPage, {Control::ActionButton, Control::BackButton});
  ui_.Focus(Control::ActionButton);
  EXPECT_EQ(DefaultButtons(ui_), std::vector<Control>{});
  EXPECT_EQ(::SendMessageW(ui_.MainWindow(), DM_GETDEFID, 0, 0), 0);
  MoveFocus({VK_TAB});
  EXPECT_EQ(DefaultButtons(ui_), std::vector<Control>{});
  ui_.SetVisible(Control::NextButton, true);
  EXPECT_EQ(DefaultButtons(ui_), next);
  ui_.SetEnabled(Control::NextButton, false);
  EXPECT_EQ(DefaultButtons(ui_), std::vector<Control>{});
  ui_.SetEnabled(Control::NextButton, true);
  EXPECT_EQ(DefaultButtons(ui_), next);
}

// ---------------------------------------------------------------------------------------------
// Names and descriptions

// The control's accessible object as a screen reader asks for it.
struct Accessible {
  IAccessible* object = nullptr;
  explicit Accessible(HWND window) {
    ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  }
  ~Accessible() {
    if (object != nullptr) object->Release();
  }
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;

  std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), LONG child = CHILDID_SELF) {
    if (object == nullptr) return "(no object)";
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = child;
    BSTR text = nullptr;
    const HRESULT result = (object->*get)(self, &text);
    std::string out = FAILED(result) ? "(failed)" : text != nullptr ? Narrow(text) : "";
    ::SysFreeString(text);
    return out;
  }
  std::string Name() { return Text(&IAccessible::get_accName); }
  std::string Description() { return Text(&IAccessible::get_accDescription); }
  LONG Role() {
    if (object == nullptr) return -1;
    VARIANT self, role;
    ::VariantInit(&self);
    ::VariantInit(&role);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (FAILED(object->get_accRole(self, &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
  }
};

// What the standard object of the window's class says, for comparison.
LONG StandardRole(HWND window) {
  IAccessible* standard = nullptr;
  if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard)))) {
    return -1;
  }
  VARIANT self, role;
  ::VariantInit(&self);
  ::VariantInit(&role);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  const LONG out = SUCCEEDED(standard->get_accRole(self, &role)) && role.vt == VT_I4 ? role.lVal : -1;
  standard->Release();
  return out;
}

using UiNameTest = UiTest;

TEST_F(UiNameTest, NamesAndDescriptionsAreOursTheRestIsTheControls) {
  ShowInForeground();
  ShowOnly(Control::ViewerPage, {Control::BackButton});
  ui_.SetText(Control::ViewerText, "Ce programme installe sur votre ordinateur des scripts");
  HWND viewer = ui_.Handle(Control::ViewerText);
  // The log's name, which the wizard's captions gave it, taken back: what it says by itself first.
  ui_.SetAccessibleName(Control::LogList, "");
  const std::string ownName = Accessible(viewer).Name();
  const LONG ownRole = StandardRole(viewer);

  struct Case {
    const char* what;
    Control control;
    const char* name;         // given; "" for none
    const char* description;  // given; "" for none
  };
  for (const Case& c : {Case{"the help", Control::ViewerText, "Aide", ""},
                        Case{"a file", Control::ViewerText, "Notepad.jss", ""},
                        Case{"the log", Control::LogList, "Log", ""},
                        Case{"the group combo", Control::GroupCombo, "",
                             "Des différences de comportements et de fonctionnalitées obligent parfois"},
                        Case{"« Suivant » on the welcome page", Control::NextButton, "",
                             "Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !"}}) {
    SCOPED_TRACE(c.what);
    HWND window = ui_.Handle(c.control);
    const std::string before = Accessible(window).Name();
    const LONG roleBefore = Accessible(window).Role();
    ui_.SetAccessibleName(c.control, c.name);
    ui_.SetAccessibleDescription(c.control, c.description);
    Accessible object(window);
    ASSERT_NE(object.object, nullptr);
    EXPECT_EQ(object.Name(), *c.name != '\0' ? std::string(c.name) : before);
    if (*c.description != '\0') {
      EXPECT_EQ(object.Description(), c.description);
    }
    // The rest is the control's own: its role, its window, a child's name.
    EXPECT_EQ(object.Role(), roleBefore);
    IOleWindow* ole = nullptr;
    HWND answered = nullptr;
    if (SUCCEEDED(object.object->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&ole)))) {
      ole->GetWindow(&answered);
      ole->Release();
    }
    EXPECT_EQ(answered, window);
    // No text of ours any more: what the control says by itself.
    ui_.SetAccessibleName(c.control, "");
    ui_.SetAccessibleDescription(c.control, "");
    EXPECT_EQ(Accessible(window).Name(), before);
  }
  EXPECT_EQ(Accessible(viewer).Name(), ownName);
  EXPECT_EQ(Accessible(viewer).Role(), ownRole);
}

}  // namespace
}  // namespace velu::win32
