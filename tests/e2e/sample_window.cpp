// e2e_sample: a small window with the kinds of controls the installer uses, for the harness's
// own test. Each field follows the label that names it; Tab moves between them (dialog
// navigation); the "Message" button opens a message box and the process exits with the
// code of the last box's answer (0 when none was shown); the Applications key opens a popup
// menu.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <initializer_list>

namespace {

// Control ids start at 100 and each one adds one, so kIdName is 101 and kIdProgress is 110. Each
// label's id is one below its field's.
enum : int {
  kIdNameLabel = 100,
  kIdName,
  kIdChoiceLabel,
  kIdChoice,
  kIdListLabel,
  kIdList,
  kIdNotesLabel,
  kIdNotes,
  kIdMessage,
  kIdSave,
  kIdProgress,
};

// Per-window state reached through GWLP_USERDATA. lastAnswer becomes the process exit code.
struct State {
  int lastAnswer = 0;
};

// Creates a visible child window. A child window takes its control id through the HMENU parameter,
// so this id is what GetDlgItem, CheckDlgButton and WM_COMMAND see.
HWND Make(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y,
          int w, int h, DWORD exStyle = 0) {
  return CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

// Creation order sets the z-order. Both Tab navigation and the naming of a field from the static
// just before it follow that order, so each label is created immediately before its field.
void Build(HWND hwnd) {
  Make(hwnd, L"Static", L"&Nom :", 0, kIdNameLabel, 10, 12, 120, 20);
  Make(hwnd, L"Edit", L"Élise", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kIdName, 140, 10, 300, 22);
  Make(hwnd, L"Static", L"&Choix :", 0, kIdChoiceLabel, 10, 44, 120, 20);
  HWND combo = Make(hwnd, L"ComboBox", L"", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                    kIdChoice, 140, 40, 300, 200);
  for (const wchar_t* item : {L"Premier", L"Deuxième", L"Troisième"}) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendMessageW(combo, CB_SETCURSEL, 0, 0);

  Make(hwnd, L"Static", L"&Fichiers :", 0, kIdListLabel, 10, 76, 120, 20);
  HWND list = Make(hwnd, WC_LISTVIEWW, L"", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                   kIdList, 140, 76, 400, 120);
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 200;
  column.pszText = const_cast<wchar_t*>(L"Nom");
  ListView_InsertColumn(list, 0, &column);
  column.pszText = const_cast<wchar_t*>(L"Taille");
  ListView_InsertColumn(list, 1, &column);
  const wchar_t* rows[][2] = {{L"a.jss", L"12"}, {L"b.jsb", L"340"}, {L"ç.ini", L"7"}};
  for (int i = 0; i < 3; ++i) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<wchar_t*>(rows[i][0]);
    ListView_InsertItem(list, &item);
    ListView_SetItemText(list, i, 1, const_cast<wchar_t*>(rows[i][1]));
  }
  // Row 1 is checked while row 0 is selected and focused, so the list shows both states.
  ListView_SetCheckState(list, 1, TRUE);
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  Make(hwnd, L"Button", L"&Sauvegarder", WS_TABSTOP | BS_AUTOCHECKBOX, kIdSave, 140, 204, 200, 22);
  CheckDlgButton(hwnd, kIdSave, BST_CHECKED);
  // The button comes before the read-only notes, whose multi-line edit keeps Tab for itself.
  Make(hwnd, L"Button", L"&Message", WS_TABSTOP | BS_PUSHBUTTON, kIdMessage, 140, 326, 120, 28);
  // The progress bar's range is 0 to 200 and its position is 80, so the bar is 40% full. It has no
  // WS_TABSTOP.
  HWND progress = Make(hwnd, PROGRESS_CLASSW, L"", 0, kIdProgress, 140, 300, 400, 18);
  SendMessageW(progress, PBM_SETRANGE32, 0, 200);
  SendMessageW(progress, PBM_SETPOS, 80, 0);
  // The notes label is created after the progress bar and right before the notes edit, so it is
  // the window just before that field.
  Make(hwnd, L"Static", L"&Notes :", 0, kIdNotesLabel, 10, 232, 120, 20);
  HWND notes = Make(hwnd, MSFTEDIT_CLASS, L"", WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL,
                    kIdNotes, 140, 232, 400, 60);
  SetWindowTextW(notes, L"Ligne un\r\nLigne deux — fin");

}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // This is null for messages that arrive before WM_CREATE stores the pointer, hence the null
  // check in WM_COMMAND.
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
      // lpCreateParams is the &state passed by wWinMain. That State lives until wWinMain returns,
      // which is after the message loop ends.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      Build(hwnd);
      return 0;
    }
    case WM_CONTEXTMENU: {
      // The list's menu, for the harness's menu reading.
      HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, 200, L"Visualiser");
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(menu, MF_STRING | MF_GRAYED, 201, L"Ne pas compiler");
      RECT r;
      GetWindowRect(hwnd, &r);
      // With TPM_RETURNCMD, the chosen id is returned instead of posted as WM_COMMAND. The return
      // value is ignored here, so picking an item has no effect. The menu opens 40 pixels in from
      // the window's top-left corner and is destroyed once the call returns.
      TrackPopupMenuEx(menu, TPM_RETURNCMD, r.left + 40, r.top + 40, hwnd, nullptr);
      DestroyMenu(menu);
      return 0;
    }
    case WM_COMMAND:
      // MessageBoxW returns IDOK (1) or IDCANCEL (2). Each box overwrites the previous answer.
      if (LOWORD(wp) == kIdMessage && state) {
        state->lastAnswer = MessageBoxW(hwnd, L"Voulez-vous continuer ?", L"Question",
                                        MB_OKCANCEL | MB_ICONQUESTION);
      }
      return 0;
    case WM_DESTROY:
      // Posts WM_QUIT, which makes GetMessageW return 0 and ends the loop in wWinMain.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // Registers the list view and standard control classes before WM_CREATE builds the controls.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  // Loading this library registers MSFTEDIT_CLASS, which the notes control needs when Build runs
  // during CreateWindowExW.
  LoadLibraryW(L"Msftedit.dll");

  WNDCLASSW wc = {};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"VeLuE2ESample";
  RegisterClassW(&wc);

  State state;
  // WS_EX_CONTROLPARENT marks the window as holding dialog controls, so IsDialogMessageW's Tab
  // navigation walks its children.
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, wc.lpszClassName, L"Échantillon E2E",
                              WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 600, 420, nullptr,
                              nullptr, instance, &state);
  if (!hwnd) return 1;
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  // Initial focus goes to the name edit. IsDialogMessageW moves it from there.
  SetFocus(GetDlgItem(hwnd, kIdName));

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Messages consumed by IsDialogMessageW, such as Tab, must not be translated and dispatched a
    // second time.
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The exit code is 0 when no box was shown, otherwise IDOK or IDCANCEL from the last box.
  return state.lastAnswer;
}
