/*
 * Holds the wizard window's whole layout as one constant table and looks entries up in it. The
 * eight pages share one rectangle at (10, 10), 580 by 415. Each control names its page as parent
 * and is placed relative to it, so the script label at (0, 135) on the welcome page sits at (10,
 * 145) in the client area. Entries with parent None (the pages, the bottom row and the status bar)
 * are placed in the client area directly. The next and action buttons take the same rectangle at
 * (480, 425), and the status bar's entry carries no size at all.
 */
#include "platform/win32/win32_ui_layout.h"

namespace velu::win32 {

using platform::Control;
using K = ControlKind;
using namespace layout;

// No caption here: every text the user reads comes from the wizard (core/texts.h), set once the
// language is known.
const std::array<ControlSpec, kControlCount> kControlSpecs = {{
    // The eight pages, stacked in one place.
    {Control::WelcomePage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::ActionPage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::TargetPage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::GroupPage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::FilePage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::ProgressPage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::ViewerPage, Control::None, K::Page, 10, 10, 580, 415, 0},
    {Control::LogPage, Control::None, K::Page, 10, 10, 580, 415, 0},

    {Control::ScriptLabel, Control::WelcomePage, K::Label, 0, 135, 145, 24, kRight},
    {Control::ScriptField, Control::WelcomePage, K::Field, 145, 135, 430, 24, kReadOnly | kBorderless},
    {Control::AuthorLabel, Control::WelcomePage, K::Label, 0, 162, 145, 24, kRight},
    {Control::AuthorField, Control::WelcomePage, K::Field, 145, 162, 430, 24, kReadOnly | kBorderless},
    {Control::ContactLabel, Control::WelcomePage, K::Label, 0, 189, 145, 24, kRight},
    {Control::ContactField, Control::WelcomePage, K::Field, 145, 189, 430, 24, kReadOnly | kBorderless},
    {Control::RecommendationLabel, Control::WelcomePage, K::Label, 0, 216, 145, 24, kRight},
    {Control::RecommendationField, Control::WelcomePage, K::Field, 145, 216, 430, 24, kReadOnly | kBorderless},
    {Control::WelcomeText, Control::WelcomePage, K::Label, 0, 0, 580, 108, kCentre},
    {Control::AuthorSiteButton, Control::WelcomePage, K::Button, 0, 307, 193, 27, 0},
    {Control::ApplicationSiteButton, Control::WelcomePage, K::Button, 387, 307, 193, 27, 0},
    {Control::VersionCheckButton, Control::WelcomePage, K::Button, 0, 361, 580, 27, 0},

    {Control::ActionPrompt, Control::ActionPage, K::Label, 0, 0, 580, 27, 0},
    {Control::ActionCombo, Control::ActionPage, K::Combo, 0, 27, 580, 24, 0},
    {Control::RestartCheckBox, Control::ActionPage, K::CheckBox, 0, 81, 580, 27, 0},

    {Control::SharedFoldersCheckBox, Control::TargetPage, K::CheckBox, 0, 0, 580, 27, 0},
    {Control::DestinationPrompt, Control::TargetPage, K::Label, 0, 27, 580, 27, 0},
    {Control::VersionCombo, Control::TargetPage, K::Combo, 0, 54, 580, 24, 0},
    {Control::LanguageLabel, Control::TargetPage, K::Label, 0, 81, 580, 27, 0},
    {Control::LanguageCombo, Control::TargetPage, K::Combo, 0, 108, 580, 24, 0},
    {Control::FolderLabel, Control::TargetPage, K::Label, 0, 135, 580, 27, 0},
    {Control::FolderField, Control::TargetPage, K::Field, 0, 162, 430, 24, kReadOnly},
    {Control::BrowseButton, Control::TargetPage, K::Button, 440, 162, 135, 24, 0},

    {Control::GroupExplanation, Control::GroupPage, K::Label, 0, 0, 580, 81, 0},
    {Control::GroupPrompt, Control::GroupPage, K::Label, 0, 108, 580, 24, 0},
    {Control::GroupCombo, Control::GroupPage, K::Combo, 0, 135, 580, 24, 0},

    {Control::ContextMenuButton, Control::FilePage, K::Button, 145, 0, 290, 24, 0},
    // 22 high, not 24: the list begins at 54 and the heading must not run into it.
    {Control::FileListHeading, Control::FilePage, K::Label, 0, 32, 580, 22, 0},
    {Control::FileList, Control::FilePage, K::List, 0, 54, 580, 270, 0},
    {Control::AliasLabel, Control::FilePage, K::Label, 0, 324, 290, 24, kRight},
    {Control::AliasField, Control::FilePage, K::Field, 290, 324, 290, 24, 0},

    {Control::ProgressHeading, Control::ProgressPage, K::Label, 0, 0, 580, 27, 0},
    {Control::ProgressList, Control::ProgressPage, K::TextArea, 0, 27, 580, 361, 0},

    {Control::ViewerCaption, Control::ViewerPage, K::Label, 0, 0, 100, 27, kRight},
    {Control::ViewerNameField, Control::ViewerPage, K::Field, 100, 0, 480, 27, kReadOnly},
    {Control::ViewerText, Control::ViewerPage, K::TextArea, 0, 27, 580, 388, 0},

    {Control::LogList, Control::LogPage, K::TextArea, 0, 0, 580, 388, 0},

    // The bottom row; the next and the action buttons share one place.
    {Control::ActionButton, Control::None, K::Button, 480, 425, 110, 25, 0},
    {Control::NextButton, Control::None, K::DefaultButton, 480, 425, 110, 25, 0},
    {Control::HelpButton, Control::None, K::Button, 10, 425, 110, 25, 0},
    {Control::BackButton, Control::None, K::Button, 330, 425, 110, 25, 0},
    {Control::CancelButton, Control::None, K::Button, 170, 425, 110, 25, 0},

    {Control::StatusBar, Control::None, K::StatusBar, 0, 0, 0, 0, 0},
}};

// Scans the table in order and returns a pointer into it, valid for the program's life because the
// table is a namespace-scope constant. A nullptr means the control has no entry, which
// Win32Ui::IsTextArea treats as not a text area. Control::None appears only as a parent, so it has
// no entry of its own.
const ControlSpec* FindSpec(Control control) {
  // A linear scan is enough for the table's 51 entries; if a control were listed twice, the first
  // entry would win.
  for (const ControlSpec& spec : kControlSpecs) {
    // The address of the table's own element is returned, not a copy, so callers read the constant
    // table itself.
    if (spec.control == control) return &spec;
  }
  return nullptr;
}

}  // namespace velu::win32
