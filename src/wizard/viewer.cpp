#include "wizard/viewer.h"

#include <algorithm>

#include "core/text.h"
#include "package/extraction.h"
#include "wizard/help_text.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using core::Text;
using platform::Control;

namespace {

// The viewer page with only the back button, its text focused and read from the top. No label
// comes before the text (the name field does), so a screen reader hears `textName` as its name.
void ShowViewer(Wizard& w, const std::string& caption, const std::string& name,
                const std::string& textName, const std::string& text) {
  platform::Ui& ui = w.ui();
  ui.SetText(Control::ViewerCaption, caption);
  ui.SetText(Control::ViewerNameField, name);
  ui.SetText(Control::ViewerText, text);
  ui.SetAccessibleName(Control::ViewerText, textName);
  ui.MoveCaretToStart(Control::ViewerText);
  ShowPage(w, Control::ViewerPage, button_sets::BackOnly, Control::ViewerText);
  w.focus.pageFocus = Control::ViewerText;
}

}  // namespace

std::string HelpFor(const core::Texts& texts, Control pageInUse, const std::string& programName) {
  const PageDescription* page = FindPage(pageInUse);
  if (page == nullptr) page = &Pages().front();
  std::string help(HelpSection(texts, page->helpSection));
  if (page == &Pages().front()) help += core::FillPlaceholders(LicenceText(texts), {programName});
  return help + std::string(MakerNotice(texts));
}

void ShowHelp(Wizard& w) {
  const core::Texts& t = w.session.texts;
  w.ui().SetTitle(std::string(t(Text::WindowTitleHelp)));
  ShowViewer(w, std::string(t(Text::ViewerCaptionHelp)), std::string(t(Text::ViewerNameHelp)),
             std::string(t(Text::AccessibleNameHelp)), HelpFor(t, w.memPageInUse, "VeLu"));
}

void ShowFile(Wizard& w, int fileIndex) {
  platform::Ui& ui = w.ui();
  package::Package& package = w.session.package;
  ui.SetText(Control::ViewerText, "");
  if (fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < package.files.size()) {
    const package::FileEntry& file = package.files[static_cast<std::size_t>(fileIndex)];
    ui.SetTitle(std::string(w.session.texts(Text::WindowTitleViewer)));
    if (const auto bytes = package::FileBytes(package, w.session.sys.files, w.session.log, file)) {
      // The file's Windows-1252 text, up to its first zero byte (a compiled script shows its
      // readable head only).
      const std::string head(bytes->begin(), std::find(bytes->begin(), bytes->end(), std::uint8_t{0}));
      ShowViewer(w, std::string(w.session.texts(Text::ViewerCaptionFile)), file.name, file.name, text::Cp1252ToUtf8(head));
      return;
    }
  }
  ui.ShowMessage(std::string(w.session.texts(Text::TitleError)), std::string(w.session.texts(Text::ViewerFileError)),
                 platform::MessageButtons::Ok);
  ReturnToPageInUse(w);
}

}  // namespace velu::wizard
