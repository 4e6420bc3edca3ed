// The wizard window under Wine: how it is built, that it answers the wizard as the fake
// platform does, its keyboard, its text areas and its modal parts.
#include "ui_support.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "core/log.h"
#include "platform/win32/win32_ui_layout.h"
#include "support/fake_platform.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

using platform::Command;
using platform::Control;
using platform::EventKind;
using test::Press;
using test::UiTest;

// Maps the window's screen rectangle into the parent's client coordinates, both corners at once: a
// control at screen (110, 120) in a parent whose client area starts at (100, 100) gives left 10,
// top 20.
RECT RectIn(HWND window, HWND parent) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Class names longer than 63 characters are cut; the classes compared here are all shorter.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

using UiBuildTest = UiTest;

TEST_F(UiBuildTest, HiddenFixedSizeWindowWithEveryControlInCreationOrder) {
  // Built in SetUp, but not shown yet.
  HWND main = ui_.MainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(::IsWindowVisible(main));
  EXPECT_EQ(ui_.Title(), "VeLu");
  const LONG_PTR style = ::GetWindowLongPtrW(main, GWL_STYLE);
  // The system menu, which carries the close box, stays; a thick frame or minimize and maximize
  // boxes would let the size change.
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);

  // Layout numbers are in 96-dpi units and MulDiv rounds: at 144 dpi, 600 becomes 900, and at 96
  // dpi it stays 600.
  const auto scale = [&](int pixels) { return ::MulDiv(pixels, static_cast<int>(ui_.Dpi()), 96); };
  RECT client{};
  ::GetClientRect(main, &client);
  RECT status = RectIn(ui_.Handle(Control::StatusBar), main);
  EXPECT_EQ(client.right, scale(600));
  EXPECT_EQ(status.top, scale(480)) << "the status bar lies below the 600 x 480 area";
  EXPECT_EQ(status.bottom, client.bottom);

  // Each parent's children come in the order of the layout, which is the Tab order.
  for (const ControlSpec& spec : kControlSpecs) {
    HWND control = ui_.Handle(spec.control);
    ASSERT_NE(control, nullptr) << static_cast<int>(spec.control);
    // Dialog keys send WM_COMMAND with IDOK for Enter and IDCANCEL for Escape. No control may
    // carry those ids, or such a message would read as that control's click.
    const int id = ::GetDlgCtrlID(control);
    EXPECT_NE(id, IDOK);
    EXPECT_NE(id, IDCANCEL);
    // Control::None as parent means a direct child of the main window.
    HWND parent = spec.parent == Control::None ? main : ui_.Handle(spec.parent);
    EXPECT_EQ(::GetParent(control), parent) << id;
    // Every control is created visible; ShowOnly hides pages later.
    EXPECT_TRUE(ui_.IsVisible(spec.control)) << "created visible: " << id;
  }
  const std::vector<Control> welcomeOrder = {
      Control::ScriptLabel, Control::ScriptField, Control::AuthorLabel, Control::AuthorField,
      Control::ContactLabel, Control::ContactField, Control::RecommendationLabel,
      Control::RecommendationField, Control::WelcomeText, Control::AuthorSiteButton,
      Control::ApplicationSiteButton, Control::VersionCheckButton};
  std::vector<Control> found;
  // GW_CHILD, then GW_HWNDNEXT, walks the children in z-order, which for controls added one after
  // another is creation order. An id minus kControlIdBase gives back the Control value.
  for (HWND c = ::GetWindow(ui_.Handle(Control::WelcomePage), GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    found.push_back(static_cast<Control>(::GetDlgCtrlID(c) - kControlIdBase));
  }
  EXPECT_EQ(found, welcomeOrder);

  // Places at the window's DPI, both edges scaled.
  struct Place {
    Control control;
    int x, y, width, height;
  };
  // Each edge is scaled from a 96-dpi sum, right as scale(x + width), so each edge is rounded once
  // rather than width and left being rounded separately.
  for (const Place& p : std::vector<Place>{{Control::WelcomePage, 10, 10, 580, 415},
                                           {Control::AuthorField, 145, 162, 430, 24},
                                           {Control::BrowseButton, 440, 162, 135, 24},
                                           {Control::FileList, 0, 54, 580, 270},
                                           {Control::ViewerText, 0, 27, 580, 388},
                                           {Control::NextButton, 480, 425, 110, 25},
                                           {Control::ActionButton, 480, 425, 110, 25},
                                           // a combo's closed box has the height given
                                           {Control::VersionCombo, 0, 54, 580, 24}}) {
    HWND control = ui_.Handle(p.control);
    const RECT r = RectIn(control, ::GetParent(control));
    EXPECT_EQ(r.left, scale(p.x)) << static_cast<int>(p.control);
    EXPECT_EQ(r.top, scale(p.y)) << static_cast<int>(p.control);
    EXPECT_EQ(r.right, scale(p.x + p.width)) << static_cast<int>(p.control);
    EXPECT_EQ(r.bottom, scale(p.y + p.height)) << static_cast<int>(p.control);
  }
}

TEST_F(UiBuildTest, ControlsOfEachKind) {
  struct Expected {
    Control control;
    const wchar_t* className;
    bool tabStop;
    const char* text;
  };
  // Each entry gives the class, the tab stop and the caption that SetControlTexts set in SetUp.
  for (const Expected& e : std::vector<Expected>{
           {Control::ScriptLabel, L"Static", false, "Script "},
           {Control::ScriptField, L"Edit", true, ""},
           {Control::AuthorSiteButton, L"Button", true, "Site de l'auteur"},
           {Control::RestartCheckBox, L"Button", true, "Redémarer Jaws en fin d'opération"},
           {Control::SharedFoldersCheckBox, L"Button", true,
            "Ajouter les dossier des \"paramètres partagés\" à la liste"},
           {Control::ActionCombo, L"ComboBox", true, ""},
           {Control::FileList, L"SysListView32", true, ""},
           {Control::LogList, L"richedit50w", true, ""},
           {Control::NextButton, L"Button", true, "&Suivant"},
           {Control::BackButton, L"Button", true, "&Précédent"},
       }) {
    HWND control = ui_.Handle(e.control);
    // Compared without regard to case, so "richedit50w" matches however the class name is spelled.
    EXPECT_EQ(::lstrcmpiW(ClassOf(control).c_str(), e.className), 0) << static_cast<int>(e.control);
    EXPECT_EQ((::GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0, e.tabStop)
        << static_cast<int>(e.control);
    EXPECT_EQ(ui_.Text(e.control), e.text);
  }
  const auto style = [&](Control c) { return ::GetWindowLongPtrW(ui_.Handle(c), GWL_STYLE); };
  EXPECT_EQ(style(Control::RestartCheckBox) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_EQ(style(Control::NextButton) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The low two bits hold the combo type, and CBS_DROPDOWNLIST is 3.
  EXPECT_EQ(style(Control::ActionCombo) & 3, CBS_DROPDOWNLIST);
  EXPECT_NE(style(Control::FolderField) & ES_READONLY, 0);
  EXPECT_EQ(style(Control::AliasField) & ES_READONLY, 0);
  // The script field has no sunken edge, while the alias field has one.
  EXPECT_EQ(::GetWindowLongPtrW(ui_.Handle(Control::ScriptField), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_NE(::GetWindowLongPtrW(ui_.Handle(Control::AliasField), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_NE(style(Control::LogList) & ES_READONLY, 0);
  // The file list: check boxes, one column "Résumé".
  HWND list = ui_.Handle(Control::FileList);
  // The list's rows carry check boxes.
  EXPECT_NE(::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES, 0);
  wchar_t title[32] = {};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = title;
  column.cchTextMax = 32;
  ASSERT_TRUE(::SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(std::wstring(title), L"Résumé");
  // There is no second column, so reading column 1 fails.
  EXPECT_FALSE(::SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
  // The list's text is its column's title.
  ui_.SetText(Control::FileList, "File");
  // The column's title follows the list's text.
  ASSERT_TRUE(::SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(std::wstring(title), L"File");
}

// ---------------------------------------------------------------------------------------------
// The wizard is tested on the host against the fake platform's RecordingUi: the window must
// answer every call as it does.

struct Step {
  const char* what;
  std::function<std::string(platform::Ui&)> run;  // the answer, or "" for a call without one
};

// Walks from row -1 to RowCount inclusive, one index past each end: three rows give five entries,
// so both implementations must agree on out-of-range rows too. File list rows also add their check
// mark.
std::string Rows(platform::Ui& ui, Control c) {
  std::string out = std::to_string(ui.RowCount(c)) + " rows, selected " + std::to_string(ui.SelectedRow(c));
  for (int row = -1; row <= ui.RowCount(c); ++row) {
    out += " | " + ui.RowText(c, row) + " " + std::to_string(ui.RowData(c, row));
    if (c == Control::FileList) out += ui.IsRowChecked(c, row) ? " [x]" : " [ ]";
  }
  return out;
}

// One list serves both runs, and each step works on what the steps before it left, such as the
// three combo rows added first.
const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"combo filled", [](platform::Ui& ui) {
         ui.AddRow(Control::VersionCombo, "Jaws 2024 (en cours)", 4);
         ui.AddRow(Control::VersionCombo, "Mes paramètres de jaws 2020", 7);
         ui.AddRow(Control::VersionCombo, "Choix d'un dossier", 9);
         return Rows(ui, Control::VersionCombo) + " text " + ui.Text(Control::VersionCombo);
       }},
      {"combo selected", [](platform::Ui& ui) {
         ui.SelectRow(Control::VersionCombo, 1);
         return Rows(ui, Control::VersionCombo) + " text " + ui.Text(Control::VersionCombo);
       }},
      {"combo selection out of range", [](platform::Ui& ui) {
         // Row 3 is one past the last of three rows.
         ui.SelectRow(Control::VersionCombo, 3);
         return Rows(ui, Control::VersionCombo) + " text " + ui.Text(Control::VersionCombo);
       }},
      {"combo emptied", [](platform::Ui& ui) {
         // A row is selected before the rows are cleared, so the answers that follow cover a
         // selection that no longer exists.
         ui.SelectRow(Control::VersionCombo, 2);
         ui.ClearRows(Control::VersionCombo);
         return Rows(ui, Control::VersionCombo) + " text " + ui.Text(Control::VersionCombo);
       }},
      {"list filled", [](platform::Ui& ui) {
         ui.AddRow(Control::FileList, "Notepad.jss, A compiler en premier", 0);
         ui.AddRow(Control::FileList, "Notepad.jkm, optionnel", 4);
         ui.AddRow(Control::FileList, "Notepad.jsm", 1);
         return Rows(ui, Control::FileList);
       }},
      {"list checked and selected", [](platform::Ui& ui) {
         ui.SetRowChecked(Control::FileList, 0, true);
         ui.SetRowChecked(Control::FileList, 2, true);
         // Row 2 ends unchecked after being checked, and row 5 does not exist among three rows.
         ui.SetRowChecked(Control::FileList, 2, false);
         ui.SetRowChecked(Control::FileList, 5, true);
         ui.SelectRow(Control::FileList, 2);
         return Rows(ui, Control::FileList);
       }},
      {"list selection out of range", [](platform::Ui& ui) {
         // A negative index other than -1.
         ui.SelectRow(Control::FileList, -4);
         return Rows(ui, Control::FileList);
       }},
      {"check boxes", [](platform::Ui& ui) {
         ui.SetChecked(Control::RestartCheckBox, true);
         std::string out = ui.IsChecked(Control::RestartCheckBox) ? "on" : "off";
         ui.SetChecked(Control::RestartCheckBox, false);
         return out + (ui.IsChecked(Control::RestartCheckBox) ? " on" : " off");
       }},
      {"visible and enabled", [](platform::Ui& ui) {
         std::string out;
         // For each control, records its state at the start, after hiding and disabling it, and
         // after showing and enabling it, as "ve", "--" and so on.
         for (Control c : {Control::ActionPage, Control::BackButton, Control::AliasField}) {
           out += ui.IsVisible(c) ? "v" : "-";
           out += ui.IsEnabled(c) ? "e " : "- ";
           ui.SetVisible(c, false);
           ui.SetEnabled(c, false);
           out += ui.IsVisible(c) ? "v" : "-";
           out += ui.IsEnabled(c) ? "e " : "- ";
           ui.SetVisible(c, true);
           ui.SetEnabled(c, true);
           out += ui.IsVisible(c) ? "v" : "-";
           out += ui.IsEnabled(c) ? "e | " : "- | ";
         }
         return out;
       }},
      {"texts", [](platform::Ui& ui) {
         ui.SetText(Control::AliasField, "notepad;bloc-notes");
         ui.SetText(Control::ActionButton, "Copier");
         ui.SetText(Control::DestinationPrompt, "Sélectionner la version de JAWS");
         return ui.Text(Control::AliasField) + "|" + ui.Text(Control::ActionButton) + "|" +
                ui.Text(Control::DestinationPrompt);
       }},
      {"text area lines", [](platform::Ui& ui) {
         std::string out;
         ui.AppendLine(Control::ProgressList, "* Installation");
         out += std::to_string(ui.LineCount(Control::ProgressList));
         // One call with an embedded CRLF, to compare how each side counts it.
         ui.AppendLine(Control::ProgressList, "- Notepad.jss\r\n- Notepad.jsm");
         out += " " + std::to_string(ui.LineCount(Control::ProgressList));
         ui.AppendLine(Control::ProgressList, "");
         out += " " + std::to_string(ui.LineCount(Control::ProgressList));
         ui.RemoveFirstLine(Control::ProgressList);
         out += " " + std::to_string(ui.LineCount(Control::ProgressList));
         ui.ClearText(Control::ProgressList);
         out += " " + std::to_string(ui.LineCount(Control::ProgressList));
         // A single empty line is removed twice, so the last removal acts on an empty area.
         ui.AppendLine(Control::ProgressList, "");
         out += " " + std::to_string(ui.LineCount(Control::ProgressList));
         ui.RemoveFirstLine(Control::ProgressList);
         ui.RemoveFirstLine(Control::ProgressList);
         return out + " " + std::to_string(ui.LineCount(Control::ProgressList));
       }},
      {"focus", [](platform::Ui& ui) {
         // Labels too take the focus, so that a screen reader reads a page's explanation first.
         std::string out;
         for (Control c : {Control::AliasField, Control::FileList, Control::WelcomeText,
                           Control::FileListHeading, Control::LogList}) {
           ui.Focus(c);
           out += std::to_string(static_cast<int>(ui.FocusedControl())) + " ";
         }
         return out;
       }},
      {"title", [](platform::Ui& ui) {
         // The title ends with a space, which the answer must keep.
         ui.SetTitle("VeLu - Aide ");
         return ui.Title();
       }},
  };
  return steps;
}

TEST_F(UiTest, AnswersAsTheFakePlatform) {
  ShowInForeground();  // the focus goes to controls of a shown window only
  // The fake is built the same way before the steps run.
  velu::test::RecordingUi fake;
  ASSERT_FALSE(fake.BuildMainWindow().has_value());
  for (const Step& step : Steps()) {
    // Each step runs on the window, then on the fake. Both see the same calls in the same order,
    // so their states stay in step.
    EXPECT_EQ(step.run(ui_), step.run(fake)) << step.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Text areas

std::wstring AreaText(HWND area) {
  // Codepage 1200 is UTF-16, so the count is in wide characters; GTL_PRECISE asks for the exact
  // count.
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const LRESULT chars = ::SendMessageW(area, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  // One extra character for the terminating null that EM_GETTEXTEX writes.
  std::wstring text(static_cast<std::size_t>(chars) + 1, L'\0');
  GETTEXTEX get{};
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_DEFAULT;
  get.codepage = 1200;
  const LRESULT copied = ::SendMessageW(area, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                        reinterpret_cast<LPARAM>(text.data()));
  // Trimmed to the characters copied, which drops the null.
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

// Rich Edit ends paragraphs with \r, and \n is ignored. Starting from one empty entry, "a\rb"
// gives {"a", "b"}, and a final \r adds an empty entry.
std::vector<std::wstring> Paragraphs(HWND area) {
  std::vector<std::wstring> out(1);
  for (wchar_t c : AreaText(area)) {
    if (c == L'\r') {
      out.emplace_back();
    } else if (c != L'\n') {
      out.back() += c;
    }
  }
  return out;
}

TEST_F(UiTest, TheLogKeepsItsNewest1001Lines) {
  // Lines as long as the log's paths: far more than Rich Edit's own limit of 32,767 characters.
  const std::string path = " C:\\Users\\Élise\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\fra\\";
  // With over 70 characters of path on each line, 1001 lines hold more than twice the 32,767
  // characters.
  core::Log log(ui_);
  for (int i = 0; i < 1500; ++i) log.AddLogLine("ligne " + std::to_string(i) + path);
  EXPECT_EQ(ui_.LineCount(Control::LogList), 1001);
  const std::vector<std::wstring> lines = Paragraphs(ui_.Handle(Control::LogList));
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines.front(), Widen("ligne 499" + path));
  EXPECT_EQ(lines.back(), Widen("ligne 1499" + path));
  // Wine streams text in past the limit; Windows holds to it: it must leave room for the log.
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const LRESULT held = ::SendMessageW(ui_.Handle(Control::LogList), EM_GETTEXTLENGTHEX,
                                      reinterpret_cast<WPARAM>(&length), 0);
  EXPECT_GT(held, 32767);
  // The limit must be at least ten times the text held.
  EXPECT_GE(::SendMessageW(ui_.Handle(Control::LogList), EM_GETLIMITTEXT, 0, 0), 10 * held);
}

TEST_F(UiTest, TextAreasHoldPlainText) {
  HWND viewer = ui_.Handle(Control::ViewerText);
  // Text shaped like RTF, with a tab, quotes and a newline; the area must keep it as written
  // rather than read it as formatting.
  const std::string rtf = "{\\rtf1\\ansi {\\b gras}}\n; Script\t\"x\"";
  ui_.ClearText(Control::ViewerText);
  ui_.AppendLine(Control::ViewerText, rtf);
  EXPECT_EQ(ui_.Text(Control::ViewerText), rtf);
  // The \n splits it into two lines.
  EXPECT_EQ(ui_.LineCount(Control::ViewerText), 2);
  ui_.SetText(Control::ViewerText, "{\\rtf1 x}");
  EXPECT_EQ(ui_.Text(Control::ViewerText), "{\\rtf1 x}");

  // The viewer wraps long lines at its width; the log does not.
  const std::string longLine(3000, 'm');
  ui_.ShowMainWindow();
  ui_.SetText(Control::ViewerText, longLine);
  ui_.SetWordWrap(Control::ViewerText, true);
  // 3000 characters with no space wrap to more than five lines at the viewer's width, and stay on
  // one line without wrapping.
  EXPECT_GT(::SendMessageW(viewer, EM_GETLINECOUNT, 0, 0), 5);
  ui_.SetWordWrap(Control::ViewerText, false);
  EXPECT_EQ(::SendMessageW(viewer, EM_GETLINECOUNT, 0, 0), 1);
  ui_.AppendLine(Control::LogList, longLine);
  // The log, given the same line, keeps it on one line.
  EXPECT_EQ(::SendMessageW(ui_.Handle(Control::LogList), EM_GETLINECOUNT, 0, 0), 1);

  // The reader's place stays where it is while lines come and go.
  ui_.ClearText(Control::ProgressList);
  for (const char* line : {"un", "deux", "trois"}) ui_.AppendLine(Control::ProgressList, line);
  HWND progress = ui_.Handle(Control::ProgressList);
  // Offsets count one character per paragraph end, so "un" and its \r fill 0 to 2 and offset 5
  // lies after "de". Removing those three characters moves the caret to 2, still after "de".
  CHARRANGE caret{5, 5};  // in "deux"
  ::SendMessageW(progress, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  ui_.AppendLine(Control::ProgressList, "quatre");
  ui_.RemoveFirstLine(Control::ProgressList);
  ::SendMessageW(progress, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(caret.cpMin, 2);
  // Text joins the lines with \n.
  EXPECT_EQ(ui_.Text(Control::ProgressList), "deux\ntrois\nquatre");
  ui_.MoveCaretToStart(Control::ProgressList);
  ::SendMessageW(progress, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(caret.cpMin, 0);
}

TEST_F(UiTest, ASelectedRowIsTheFocusedOneAndInView) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  // 100 rows, more than the list shows at once, so row 70 needs scrolling.
  for (int i = 0; i < 100; ++i) ui_.AddRow(Control::FileList, "Fichier" + std::to_string(i) + ".jss", i);
  HWND list = ui_.Handle(Control::FileList);
  // Selecting 70 and then 3 checks scrolling down and back up.
  for (int row : {70, 3}) {
    ui_.SelectRow(Control::FileList, row);
    // The selected row is also the focused item.
    EXPECT_EQ(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), row);
    const auto top = static_cast<int>(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const auto shown = static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // The row must lie between the top index and the last row one page shows.
    EXPECT_TRUE(row >= top && row < top + shown) << row << " not in " << top << "+" << shown;
  }
  // Space then toggles the row selected, and the change is reported.
  ui_.Focus(Control::FileList);
  Press({VK_SPACE});
  // No action remains once focus moves and reported user input are left out.
  EXPECT_EQ(ActionsBeforeMarker(), std::vector<std::string>{});
  // Row 3, selected last, is the one toggled, not row 70.
  EXPECT_TRUE(ui_.IsRowChecked(Control::FileList, 3));
  EXPECT_FALSE(ui_.IsRowChecked(Control::FileList, 70));
}

// ---------------------------------------------------------------------------------------------
// The keyboard

struct KeyCase {
  const char* what;
  Control focus;
  std::vector<WORD> keys;
  std::vector<std::string> actions;  // what the window reports, the focus moving left out
};

// The same form Describe gives to command events.
std::string CommandText(Command c) { return "command " + std::to_string(static_cast<int>(c)); }

TEST_F(UiTest, ShortcutsComeBeforeTheFocusedControl) {
  ShowInForeground();
  ui_.AddRow(Control::FileList, "Notepad.jss", 0);
  ui_.SelectRow(Control::FileList, 0);
  const std::string siteClicked = "clicked " + std::to_string(static_cast<int>(Control::AuthorSiteButton));
  // Enter on any focused control reports Next rather than acting on the control, while Space still
  // presses the focused button; Escape reports nothing.
  const std::vector<KeyCase> cases = {
      {"Enter on a button runs Next", Control::AuthorSiteButton, {VK_RETURN}, {CommandText(Command::Next)}},
      {"Space presses the button", Control::AuthorSiteButton, {VK_SPACE}, {siteClicked}},
      {"Enter in the alias field", Control::AliasField, {VK_RETURN}, {CommandText(Command::Next)}},
      {"Enter in a text area", Control::LogList, {VK_RETURN}, {CommandText(Command::Next)}},
      {"Alt+S", Control::AliasField, {VK_MENU, 'S'}, {CommandText(Command::Next)}},
      {"Alt+P", Control::AliasField, {VK_MENU, 'P'}, {CommandText(Command::Back)}},
      {"Alt+F1", Control::FileList, {VK_MENU, VK_F1}, {CommandText(Command::ShowLog)}},
      {"Alt+F2", Control::FileList, {VK_MENU, VK_F2}, {CommandText(Command::EnterPassword)}},
      {"Ctrl+A", Control::FileList, {VK_CONTROL, 'A'}, {CommandText(Command::CheckAll)}},
      {"Applications, once", Control::FileList, {VK_APPS}, {CommandText(Command::ShowContextMenu)}},
      {"Shift+F10, once", Control::FileList, {VK_SHIFT, VK_F10}, {CommandText(Command::ShowContextMenu)}},
      {"Escape means nothing", Control::AliasField, {VK_ESCAPE}, {}},
      {"Escape on a button neither", Control::NextButton, {VK_ESCAPE}, {}},
  };
  for (const KeyCase& c : cases) {
    ui_.Focus(c.focus);
    // Press takes a braced list, so the case's keys are passed by count; more than two keys fails
    // the test.
    switch (c.keys.size()) {
      case 1: Press({c.keys[0]}); break;
      case 2: Press({c.keys[0], c.keys[1]}); break;
      default: FAIL() << c.what;
    }
    // The marker also drains each case's events, so none spill into the next case.
    EXPECT_EQ(ActionsBeforeMarker(), c.actions) << c.what;
  }
}

TEST_F(UiTest, SelectingInACombo) {
  ShowInForeground();
  ShowOnly(Control::ActionPage, {Control::NextButton});
  for (const char* action : {"Installer les fichiers", "Copier les fichiers dans un dossier"}) {
    ui_.AddRow(Control::ActionCombo, action, 0);
  }
  ui_.SelectRow(Control::ActionCombo, 0);
  ui_.Focus(Control::ActionCombo);
  // Down on the closed list moves the selection to the second row.
  Press({VK_DOWN});
  EXPECT_EQ(ActionsBeforeMarker(),
            std::vector<std::string>{"selection changed " + std::to_string(static_cast<int>(Control::ActionCombo))});
  EXPECT_EQ(ui_.Text(Control::ActionCombo), "Copier les fichiers dans un dossier");
  // With its list open, Enter closes the list on the row chosen instead of running Next.
  Press({VK_MENU, VK_DOWN});
  ASSERT_TRUE(test::WaitUntil(ui_, [&] {
    return ::SendMessageW(ui_.Handle(Control::ActionCombo), CB_GETDROPPEDSTATE, 0, 0) != 0;
  }));
  // Up returns to the first row, and Enter closes the list there.
  Press({VK_UP});
  Press({VK_RETURN});
  const std::vector<std::string> actions = ActionsBeforeMarker();
  // Enter inside the open list must not reach the Next shortcut.
  EXPECT_EQ(std::count(actions.begin(), actions.end(), CommandText(Command::Next)), 0);
  EXPECT_EQ(::SendMessageW(ui_.Handle(Control::ActionCombo), CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_EQ(ui_.Text(Control::ActionCombo), "Installer les fichiers");
  // Space on the check box toggles it.
  ui_.Focus(Control::RestartCheckBox);
  Press({VK_SPACE});
  EXPECT_EQ(ActionsBeforeMarker(),
            std::vector<std::string>{"clicked " + std::to_string(static_cast<int>(Control::RestartCheckBox))});
  EXPECT_TRUE(ui_.IsChecked(Control::RestartCheckBox));
}

struct TabCase {
  Control page;
  std::vector<Control> buttons;
  std::vector<Control> order;  // the focus after each Tab from the first entry, back to it
};

TEST_F(UiTest, TabAndShiftTabWalkThePageInCreationOrder) {
  ShowInForeground();
  // Each order starts at the entry focused first and lists where each Tab goes. On the welcome
  // page the bottom buttons lead back into the page's fields, and its labels are never reached.
  const std::vector<TabCase> cases = {
      {Control::WelcomePage,
       {Control::NextButton, Control::HelpButton, Control::CancelButton},
       {Control::NextButton, Control::HelpButton, Control::CancelButton, Control::ScriptField,
        Control::AuthorField, Control::ContactField, Control::RecommendationField,
        Control::AuthorSiteButton, Control::ApplicationSiteButton, Control::VersionCheckButton}},
      {Control::ProgressPage,
       {Control::ActionButton, Control::HelpButton, Control::BackButton, Control::CancelButton},
       {Control::ProgressList, Control::ActionButton, Control::HelpButton, Control::BackButton,
        Control::CancelButton}},
      {Control::LogPage, {Control::BackButton}, {Control::LogList, Control::BackButton}},
  };
  for (const TabCase& c : cases) {
    // ShowOnly is given no buttons; the case's own buttons are then made visible one by one.
    ShowOnly(c.page, {});
    for (Control b : c.buttons) ui_.SetVisible(b, true);
    ui_.Focus(c.order.front());
    std::vector<Control> forward{ui_.FocusedControl()};
    // As many Tabs as entries, so the walk ends on the first entry again: on the log page,
    // LogList, BackButton, LogList.
    for (std::size_t i = 1; i <= c.order.size(); ++i) forward.push_back(MoveFocus({VK_TAB}));
    std::vector<Control> expected = c.order;
    expected.push_back(c.order.front());
    EXPECT_EQ(forward, expected) << "Tab on page " << static_cast<int>(c.page);
    std::vector<Control> backward{ui_.FocusedControl()};
    for (std::size_t i = 1; i <= c.order.size(); ++i) backward.push_back(MoveFocus({VK_SHIFT, VK_TAB}));
    // Shift+Tab from the same place must give the forward walk reversed.
    std::vector<Control> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(backward, reversed) << "Shift+Tab on page " << static_cast<int>(c.page);
  }
  // A disabled control is passed over.
  ShowOnly(Control::TargetPage, {Control::NextButton});
  // Disabled, these two are passed over, so VersionCombo goes straight to BrowseButton.
  for (Control c : {Control::LanguageCombo, Control::FolderField}) ui_.SetEnabled(c, false);
  ui_.Focus(Control::VersionCombo);
  EXPECT_EQ(MoveFocus({VK_TAB}), Control::BrowseButton);
  EXPECT_EQ(MoveFocus({VK_TAB}), Control::NextButton);
}

TEST_F(UiTest, RightClickOnceAndOnlyForTheMouse) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  ui_.AddRow(Control::FileList, "Notepad.jss", 0);
  RECT list{};
  ::GetWindowRect(ui_.Handle(Control::FileList), &list);
  // Absolute mouse coordinates run from 0 to 65535 across the primary screen: a centre at 511 on a
  // 1024-pixel-wide screen gives 511 * 65535 / 1023 = 32735. Move, press and release go in one
  // SendInput call.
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
  click(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  // One right click gives exactly one "right click".
  EXPECT_EQ(ActionsBeforeMarker(), std::vector<std::string>{"right click"});
  click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  // A left click in the list reports nothing after filtering.
  EXPECT_EQ(ActionsBeforeMarker(), std::vector<std::string>{});
}

TEST_F(UiTest, LeavingAndComingBackIsReportedOnceWithTheFocusedControl) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  // The focus sits on the alias field so the deactivation can name it.
  ui_.Focus(Control::AliasField);
  // A second top-level window of this process, brought to the front to take the activation away.
  HWND other = ::CreateWindowExW(0, L"Static", L"Autre programme", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 40, 40, 300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  std::vector<std::string> seen;
  // Drains every pending event on each poll and keeps only activation changes, each deactivation
  // with its focused control. It stops once the last kept entry starts with the wanted word.
  const auto collect = [&](EventKind until) {
    return test::WaitUntil(ui_, [&] {
      for (platform::Event e = ui_.WaitEvent(0); e.kind != EventKind::None; e = ui_.WaitEvent(0)) {
        if (e.kind == EventKind::Activated || e.kind == EventKind::Deactivated) {
          seen.push_back(test::Describe(e) + (e.kind == EventKind::Deactivated
                                                  ? " " + std::to_string(static_cast<int>(e.control))
                                                  : ""));
        }
      }
      // rfind at position 0 is a starts-with test.
      return !seen.empty() && seen.back().rfind(until == EventKind::Activated ? "activated" : "deactivated", 0) == 0;
    });
  };
  ::SetForegroundWindow(other);
  EXPECT_TRUE(collect(EventKind::Deactivated));
  ::SetForegroundWindow(ui_.MainWindow());
  EXPECT_TRUE(collect(EventKind::Activated));
  // One deactivation naming the alias field, then one activation, and nothing doubled.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "deactivated " + std::to_string(static_cast<int>(Control::AliasField)), "activated"}));
  // Coming back puts the focus where it was.
  EXPECT_EQ(ui_.FocusedControl(), Control::AliasField);
  ::DestroyWindow(other);
}

TEST_F(UiTest, CloseBoxAsksTheWizard) {
  ShowInForeground();
  ::PostMessageW(ui_.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(ActionsBeforeMarker(), std::vector<std::string>{"close"});
  EXPECT_TRUE(::IsWindow(ui_.MainWindow())) << "the window stays until the wizard ends";
}

// ---------------------------------------------------------------------------------------------
// Modal parts: the focus comes back, the activation changes are not reported.

// Runs `act` on another thread once a visible window of this process of `className` is up.
class Helper {
 public:
  // The thread starts with the Helper, and the modal call made next on the test thread runs the
  // dialog meanwhile. The act waits up to 20 seconds for the window and does not run if none
  // shows.
  Helper(const wchar_t* className, std::function<void(HWND)> act)
      : thread_([className, act = std::move(act)] {
          HWND window = test::WaitForWindow(className, 20000);
          if (window != nullptr) act(window);
        }) {}
  // Joining here makes what act wrote to captured locals readable once the enclosing block ends.
  ~Helper() { thread_.join(); }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

 private:
  std::thread thread_;
};

TEST_F(UiTest, MessageBoxGivesTheFocusBack) {
  ShowInForeground();
  ShowOnly(Control::TargetPage, {Control::NextButton, Control::BackButton});
  // The check box holds the focus so the test can see it come back.
  ui_.Focus(Control::SharedFoldersCheckBox);
  std::wstring text;
  platform::MessageAnswer answer;
  {
    Helper helper(L"#32770", [&](HWND box) {
      // The static that holds the box's message text.
      HWND label = ::GetDlgItem(box, 0xFFFF);
      text.resize(256);
      // Cut down to the characters actually copied.
      text.resize(static_cast<std::size_t>(::GetWindowTextW(label, text.data(), 256)));
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    answer = ui_.ShowMessage("Info", "Vous avez selectionné un dossier de paramètres partagés.",
                             platform::MessageButtons::Ok);
  }
  EXPECT_EQ(answer, platform::MessageAnswer::Ok);
  EXPECT_EQ(text, L"Vous avez selectionné un dossier de paramètres partagés.");
  EXPECT_EQ(ui_.FocusedControl(), Control::SharedFoldersCheckBox);
  // The box's activation changes are not reported as events.
  EXPECT_EQ(ActionsBeforeMarker(), std::vector<std::string>{});

  {
    // IDNO from a Yes/No box answers No.
    Helper helper(L"#32770", [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDNO, 0); });
    answer = ui_.ShowMessage("Question", "Redémarrer ?", platform::MessageButtons::YesNo);
  }
  EXPECT_EQ(answer, platform::MessageAnswer::No);
  EXPECT_EQ(ui_.FocusedControl(), Control::SharedFoldersCheckBox);
}

TEST_F(UiTest, InputDialogEnterConfirmsEscapeCancels) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  ui_.Focus(Control::FileList);
  struct Case {
    WORD key;
    std::string expected;
  };
  // Enter confirms with the typed text; Escape returns an empty string.
  for (const Case& c : {Case{VK_RETURN, "Clé-2024"}, Case{VK_ESCAPE, ""}}) {
    std::wstring title, label;
    bool fieldFocused = false;
    std::string typed;
    {
      Helper helper(L"#32770", [&](HWND dialog) {
        wchar_t buffer[256] = {};
        ::GetWindowTextW(dialog, buffer, 256);
        title = buffer;
        // The dialog's first Edit child is the field.
        HWND field = ::FindWindowExW(dialog, nullptr, L"Edit", nullptr);
        // The prompt is the label just before the field: it names the field.
        ::GetWindowTextW(::GetWindow(field, GW_HWNDPREV), buffer, 256);
        label = buffer;
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &info);
        // The field must have the focus when the dialog opens.
        fieldFocused = info.hwndFocus == field;
        ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Cl\u00e9-2024"));
        ::PostMessageW(field, WM_KEYDOWN, c.key, 0);
      });
      typed = ui_.AskText("Protection des fichiers", "Saisissez le mot de passe", "OK", "Annuler");
    }
    EXPECT_EQ(typed, c.expected);
    EXPECT_EQ(title, L"Protection des fichiers");
    EXPECT_EQ(label, L"Saisissez le mot de passe");
    EXPECT_TRUE(fieldFocused);
    // The focus returns to the list afterwards.
    EXPECT_EQ(ui_.FocusedControl(), Control::FileList);
    EXPECT_EQ(ActionsBeforeMarker(), std::vector<std::string>{});
  }
}

TEST_F(UiTest, PopupMenuOpensOnItsFirstItemAndGivesTheChoiceAsACommand) {
  ShowInForeground();
  ShowOnly(Control::FilePage, {Control::NextButton});
  ui_.Focus(Control::FileList);
  // A separator is Command::None with empty text; the last item is disabled.
  const std::vector<platform::MenuItem> items = {{Command::ViewFile, "Visualiser", true},
                                                 {Command::None, "", true},
                                                 {Command::ToggleCompile, "Ne pas compiler", true},
                                                 {Command::ToggleAssociation, "Ne pas associer", false}};
  struct Case {
    std::vector<WORD> keys;
    std::vector<std::string> actions;
  };
  // The menu opens on item 0, so Down skips the separator to "Ne pas compiler". Enter alone picks
  // "Visualiser", and Escape picks nothing.
  for (const Case& c : {Case{{VK_DOWN, VK_RETURN}, {CommandText(Command::ToggleCompile)}},
                        Case{{VK_RETURN}, {CommandText(Command::ViewFile)}},
                        Case{{VK_ESCAPE}, {}}}) {
    std::vector<std::wstring> texts;
    std::vector<std::string> states;  // "h" highlighted, "g" greyed
    {
      Helper helper(L"#32768", [&](HWND popup) {
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(popup, 0x01E1 /* MN_GETHMENU */, 0, 0));
        // Waits at most 100 × 20 ms = 2 s for item 0 to be highlighted before reading the items.
        for (int i = 0; i < 100 && texts.empty(); ++i) {
          // Wait for the first item to be highlighted by the queued Down key.
          MENUITEMINFOW probe{};
          probe.cbSize = sizeof(probe);
          probe.fMask = MIIM_STATE;
          if (::GetMenuItemInfoW(menu, 0, TRUE, &probe) && (probe.fState & MFS_HILITE) != 0) break;
          ::Sleep(20);
        }
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
          wchar_t buffer[64] = {};
          MENUITEMINFOW item{};
          item.cbSize = sizeof(item);
          item.fMask = MIIM_STATE | MIIM_STRING | MIIM_FTYPE;
          item.dwTypeData = buffer;
          item.cch = 64;
          ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
          texts.emplace_back(buffer);
          // Separators record "-"; other items record "h" when highlighted and "g" when greyed.
          // The expected {"h", "-", "", "g"} has only item 0 highlighted and only the last item
          // greyed.
          if ((item.fType & MFT_SEPARATOR) != 0) {
            states.push_back("-");
          } else {
            states.push_back(std::string((item.fState & MFS_HILITE) != 0 ? "h" : "") +
                             ((item.fState & MF_GRAYED) != 0 ? "g" : ""));
          }
        }
        // The keys are posted to the popup only after the items have been read.
        for (WORD key : c.keys) ::PostMessageW(popup, WM_KEYDOWN, key, 0);
      });
      // Blocks until the menu closes; a choice arrives as a command event, which
      // ActionsBeforeMarker reads afterwards.
      ui_.ShowPopupMenu(items, 10, 10);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Visualiser", L"", L"Ne pas compiler", L"Ne pas associer"}));
    EXPECT_EQ(states, (std::vector<std::string>{"h", "-", "", "g"}));
    EXPECT_EQ(ActionsBeforeMarker(), c.actions);
    EXPECT_EQ(ui_.FocusedControl(), Control::FileList);
  }
}

TEST_F(UiTest, FolderChooserTitleAndChoice) {
  // The chooser runs on this thread, so COM is set up here as a single-threaded apartment.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ShowInForeground();
  ShowOnly(Control::TargetPage, {Control::NextButton});
  ui_.Focus(Control::BrowseButton);
  // The start folder for the chooser, removed with its contents when the test ends.
  test::ScratchFolder scratch;
  const std::string chosen = scratch.Path("Dossier choisi");
  ASSERT_TRUE(::CreateDirectoryW(Widen(chosen).c_str(), nullptr));
  std::wstring title;
  std::string answer;
  {
    Helper helper(L"#32770", [&](HWND dialog) {
      wchar_t buffer[256] = {};
      ::GetWindowTextW(dialog, buffer, 256);
      title = buffer;
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Cancel yields an empty answer.
    answer = ui_.ChooseFolder("Choix du dossier : ", scratch.Folder());
  }
  EXPECT_EQ(title, L"Choix du dossier : ");
  EXPECT_EQ(answer, "");
  EXPECT_EQ(ui_.FocusedControl(), Control::BrowseButton);
  {
    Helper helper(L"#32770", [&](HWND dialog) {
      // The chooser's name field takes a folder's full path.
      HWND field = nullptr;
      ::EnumChildWindows(
          dialog,
          [](HWND child, LPARAM found) -> BOOL {
            // Finds the first visible Edit child; returning FALSE stops the enumeration.
            if (ClassOf(child) == L"Edit" && ::IsWindowVisible(child)) {
              *reinterpret_cast<HWND*>(found) = child;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&field));
      // Without a field the chooser is cancelled, so the modal call still returns and the answer
      // check fails.
      if (field == nullptr) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(chosen).c_str()));
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    answer = ui_.ChooseFolder("Choix du dossier : ", scratch.Folder());
  }
  // The chosen folder comes back with a final backslash.
  EXPECT_EQ(answer, chosen + "\\");
  EXPECT_EQ(ui_.FocusedControl(), Control::BrowseButton);
  // Balanced only when initialization succeeded. S_FALSE, returned on a thread already
  // initialized, also counts as success and also needs the call.
  if (SUCCEEDED(com)) ::CoUninitialize();
}

}  // namespace
}  // namespace velu::win32
