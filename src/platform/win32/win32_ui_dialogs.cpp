// The modal parts of the window: message boxes, the folder chooser, the one-line input dialog
// and the file context menu. Each runs its own loop, where the wizard's shortcuts do not
// apply; the activation changes it causes are not reported, and the control that had the
// focus has it again afterwards (Win32Ui::Modal).
#include "platform/win32/win32_ui.h"

#include <shobjidl.h>

#include <vector>

namespace velu::win32 {

namespace {

// Releases a COM interface when it goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface** Out() { return &pointer_; }
  Interface* Get() const { return pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// ---- the input dialog, from a template built in memory

constexpr WORD kPromptId = 100;
constexpr WORD kFieldId = 101;

// A dialog template: header, then the items, each on a DWORD boundary.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& title, short width, short height) {
    Align();
    const DWORD style = DS_MODALFRAME | DS_SHELLFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AddDword(style);
    AddDword(0);           // extended style
    countAt_ = words_.size();
    AddWord(0);            // items, counted as they come
    AddWords({0, 0, static_cast<WORD>(width), static_cast<WORD>(height)});
    AddWord(0);            // no menu
    AddWord(0);            // the standard dialog class
    AddText(title);
    AddWord(8);            // the dialog font, 8 points
    AddText(L"MS Shell Dlg");
  }

  void AddItem(WORD classAtom, const std::wstring& text, DWORD style, short x, short y, short width,
               short height, WORD id) {
    Align();
    AddDword(WS_CHILD | WS_VISIBLE | style);
    AddDword(0);
    AddWords({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(width),
              static_cast<WORD>(height), id});
    AddWords({0xFFFF, classAtom});
    AddText(text);
    AddWord(0);  // no creation data
    ++words_[countAt_];
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void AddWord(WORD w) { words_.push_back(w); }
  void AddWords(std::initializer_list<WORD> list) { words_.insert(words_.end(), list); }
  void AddDword(DWORD d) { AddWords({LOWORD(d), HIWORD(d)}); }
  void AddText(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }
  void Align() {
    while (words_.size() % 2 != 0) words_.push_back(0);
  }
  std::vector<WORD> words_;  // std::vector's storage is aligned for DWORDs
  std::size_t countAt_ = 0;
};

struct InputState {
  std::string text;
};

INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      ::SetFocus(::GetDlgItem(dialog, kFieldId));
      return FALSE;  // the focus is set
    case WM_COMMAND: {
      auto* state = reinterpret_cast<InputState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
      if (LOWORD(wParam) == IDOK) {
        HWND field = ::GetDlgItem(dialog, kFieldId);
        const int length = ::GetWindowTextLengthW(field);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const int copied = ::GetWindowTextW(field, text.data(), length + 1);
        text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
        if (state != nullptr) state->text = Narrow(text);
        ::EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

platform::MessageAnswer Win32Ui::ShowMessage(const std::string& title, const std::string& text,
                                             platform::MessageButtons buttons) {
  const Modal modal(*this);
  const bool yesNo = buttons == platform::MessageButtons::YesNo;
  const UINT style = (yesNo ? MB_YESNO : MB_OK) | MB_SETFOREGROUND;
  // A hidden window (still starting, or never shown) owns nothing the user could see.
  HWND owner = main_ != nullptr && ::IsWindowVisible(main_) ? main_ : nullptr;
  const int answer = ::MessageBoxW(owner, Widen(text).c_str(), Widen(title).c_str(), style);
  if (!yesNo) return platform::MessageAnswer::Ok;
  // A box that could not be shown is no consent.
  return answer == IDYES ? platform::MessageAnswer::Yes : platform::MessageAnswer::No;
}

std::string Win32Ui::ChooseFolder(const std::string& title, const std::string& initial) {
  const Modal modal(*this);
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.Out())))) {
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                     FOS_NOCHANGEDIR);
  dialog->SetTitle(Widen(title).c_str());
  std::wstring start;
  if (WidenName(initial, start) && !start.empty()) {
    // "C:\Folder\" names the folder; a drive root keeps its separator.
    if (start.size() > 3 && (start.back() == L'\\' || start.back() == L'/')) start.pop_back();
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(folder.Out())))) {
      dialog->SetFolder(folder.Get());
    }
  }
  HWND owner = main_ != nullptr && ::IsWindowVisible(main_) ? main_ : nullptr;
  if (FAILED(dialog->Show(owner))) return {};  // cancelled
  ComPtr<IShellItem> chosen;
  if (FAILED(dialog->GetResult(chosen.Out()))) return {};
  PWSTR path = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return {};
  std::string folder = Narrow(path);
  ::CoTaskMemFree(path);
  if (folder.empty()) return {};
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

std::string Win32Ui::AskText(const std::string& title, const std::string& prompt, const std::string& okCaption,
                             const std::string& cancelCaption) {
  const Modal modal(*this);
  // The prompt comes just before the field, so that it names the field for a screen reader.
  DialogTemplate dialog(Widen(title), 220, 62);
  dialog.AddItem(0x0082, Widen(prompt), SS_LEFT | SS_NOPREFIX, 7, 7, 206, 9, kPromptId);
  dialog.AddItem(0x0081, L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 18, 206, 14, kFieldId);
  dialog.AddItem(0x0080, Widen(okCaption), WS_TABSTOP | BS_DEFPUSHBUTTON, 109, 41, 50, 14, IDOK);
  dialog.AddItem(0x0080, Widen(cancelCaption), WS_TABSTOP | BS_PUSHBUTTON, 163, 41, 50, 14, IDCANCEL);
  InputState state;
  HWND owner = main_ != nullptr && ::IsWindowVisible(main_) ? main_ : nullptr;
  const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.Get(), owner,
                                                   InputProc, reinterpret_cast<LPARAM>(&state));
  return result == IDOK ? state.text : std::string();
}

void Win32Ui::ShowPopupMenu(const std::vector<platform::MenuItem>& items, int dx, int dy) {
  if (main_ == nullptr || !menu_) return;
  const Modal modal(*this);
  while (::GetMenuItemCount(menu_.Get()) > 0) ::DeleteMenu(menu_.Get(), 0, MF_BYPOSITION);
  for (const platform::MenuItem& item : items) {
    if (item.command == platform::Command::None) {
      ::AppendMenuW(menu_.Get(), MF_SEPARATOR, 0, nullptr);
    } else {
      ::AppendMenuW(menu_.Get(), MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED),
                    static_cast<UINT_PTR>(kCommandIdBase + static_cast<int>(item.command)),
                    Widen(item.text).c_str());
    }
  }
  RECT window{};
  ::GetWindowRect(main_, &window);
  // The menu must own the foreground to close when the user clicks elsewhere. A Down key
  // waiting in the queue highlights the first item at once, as for a menu opened from the
  // keyboard, so that a screen reader announces it.
  ::SetForegroundWindow(main_);
  ::PostMessageW(main_, WM_KEYDOWN, VK_DOWN, 0);
  const UINT chosen = static_cast<UINT>(::TrackPopupMenuEx(
      menu_.Get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
      window.left + Scale(dx), window.top + Scale(dy), main_, nullptr));
  // A menu that did not open left our key behind: it must not move the focus in the window.
  MSG left;
  if (::PeekMessageW(&left, main_, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && left.wParam == VK_DOWN &&
      left.lParam == 0) {
    ::PeekMessageW(&left, main_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
  }
  ::PostMessageW(main_, WM_NULL, 0, 0);
  const int command = static_cast<int>(chosen) - kCommandIdBase;
  if (chosen != 0 && command >= 1 && command <= static_cast<int>(platform::Command::ToggleAssociation)) {
    platform::Event event;
    event.kind = platform::EventKind::CommandEvent;
    event.command = static_cast<platform::Command>(command);
    Queue(event);
  }
}

}  // namespace velu::win32
