// The wizard window: one fixed-size main window holding eight stacked pages of standard
// controls, five bottom buttons and a status bar; the keyboard shortcuts the wizard gives; the
// modal boxes and dialogs; and the one event wait of the program.
//
// Controls live in page windows that pass their notifications on to the main window, which
// turns them into events. The window procedures only queue events: the wizard handles them
// after WaitEvent returns, so no handler ever runs inside another.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_base.h"

#include <commctrl.h>

#include "platform/win32/win32_system_dll.h"
#include "platform/win32/win32_wait.h"

namespace velu::win32 {

// Window identifiers of controls and commands, away from IDOK (1) and IDCANCEL (2), which the
// dialog manager sends for Enter and Escape.
inline constexpr int kControlIdBase = 1000;
inline constexpr int kCommandIdBase = 40000;
inline int ControlId(platform::Control control) { return kControlIdBase + static_cast<int>(control); }

class Win32Ui final : public platform::Ui, public Waiter {
 public:
  // What a screen reader hears of a control, when the wizard says it (win32_ui_access.cpp).
  struct AccessibleTexts {
    std::wstring name, description;
  };

  Win32Ui();
  ~Win32Ui() override;
  Win32Ui(const Win32Ui&) = delete;
  Win32Ui& operator=(const Win32Ui&) = delete;

  std::optional<int> BuildMainWindow() override;
  bool BuildShortcutsAndMenu(const std::vector<platform::Shortcut>& shortcuts) override;
  void ShowMainWindow() override;
  void SetTitle(const std::string& title) override;
  std::string Title() override;

  bool Exists(platform::Control control) override;
  void SetText(platform::Control control, const std::string& text) override;
  std::string Text(platform::Control control) override;
  void SetVisible(platform::Control control, bool visible) override;
  bool IsVisible(platform::Control control) override;
  void SetEnabled(platform::Control control, bool enabled) override;
  bool IsEnabled(platform::Control control) override;
  void SetChecked(platform::Control control, bool checked) override;
  bool IsChecked(platform::Control control) override;

  void ClearRows(platform::Control control) override;
  void AddRow(platform::Control control, const std::string& text, std::int64_t data) override;
  int RowCount(platform::Control control) override;
  int SelectedRow(platform::Control control) override;
  void SelectRow(platform::Control control, int row) override;
  std::string RowText(platform::Control control, int row) override;
  std::int64_t RowData(platform::Control control, int row) override;
  void SetRowChecked(platform::Control control, int row, bool checked) override;
  bool IsRowChecked(platform::Control control, int row) override;

  void AppendLine(platform::Control control, const std::string& text) override;
  int LineCount(platform::Control control) override;
  void RemoveFirstLine(platform::Control control) override;
  void ClearText(platform::Control control) override;
  void SetWordWrap(platform::Control control, bool wrap) override;
  void MoveCaretToStart(platform::Control control) override;

  void Focus(platform::Control control) override;
  platform::Control FocusedControl() override;
  void SetStatusText(const std::string& text) override;
  void SetAccessibleName(platform::Control control, const std::string& name) override;
  void SetAccessibleDescription(platform::Control control, const std::string& description) override;

  platform::MessageAnswer ShowMessage(const std::string& title, const std::string& text,
                                      platform::MessageButtons buttons) override;
  std::string ChooseFolder(const std::string& title, const std::string& initial) override;
  std::string AskText(const std::string& title, const std::string& prompt, const std::string& okCaption,
                      const std::string& cancelCaption) override;
  void ShowPopupMenu(const std::vector<platform::MenuItem>& items, int dx, int dy) override;

  platform::Event WaitEvent(std::optional<std::uint32_t> timeoutMs) override;
  void Shutdown() override;

  // Waits for processes, downloads and the clock: the window stays painted and readable and
  // takes no user input (see win32_wait.h).
  DWORD Wait(HANDLE object, DWORD timeoutMs) override;

  // For the backend tests.
  HWND MainWindow() const { return main_; }
  HWND Handle(platform::Control control) const;
  UINT Dpi() const { return dpi_; }

 private:
  static constexpr std::size_t kSlots = static_cast<std::size_t>(platform::Control::StatusBar) + 1;

  // Notifications raised while the program itself changes a control are not the user's.
  class Quiet {
   public:
    explicit Quiet(Win32Ui& ui) : ui_(ui) { ++ui_.quiet_; }
    ~Quiet() { --ui_.quiet_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    Win32Ui& ui_;
  };
  // A box, menu or dialog of ours: the activation changes it causes are not reported, and the
  // control focused before has the focus again when it closes.
  class Modal {
   public:
    explicit Modal(Win32Ui& ui);
    ~Modal();
    Modal(const Modal&) = delete;
    Modal& operator=(const Modal&) = delete;

   private:
    Win32Ui& ui_;
    HWND focus_;
  };

  static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMainMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // What every control of the window answers besides its own class (win32_ui_access.cpp): text
  // areas let Tab leave them, the default-button style stays on « Suivant », the name and
  // description the wizard gave.
  struct Oleacc;
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR ui);
  bool SubclassControl(HWND control);
  bool NextIsDefault() const;
  void UpdateDefaultButton();
  LRESULT NamedObject(platform::Control control, WPARAM wParam, LPARAM lParam);
  void SetAccessibleText(platform::Control control, const std::string& text, bool description);

  // Building and placing (win32_ui_build.cpp).
  bool LoadControlLibraries();
  HWND CreateControl(std::size_t index);
  void ApplyDpi(UINT dpi);
  void PlaceControls();
  void FitMainWindow(bool centre);
  int Scale(int pixels) const;

  // Events.
  void Queue(const platform::Event& event);
  void QueueControlEvent(HWND control, platform::ControlAction action);
  void OnActivate(WPARAM wParam);
  // The window's own handling of input before the focused control's: clicks and keys reported
  // as the user's, shortcuts, dialog navigation. A key reported is held until the next wait
  // (`report` false: the held key itself, now delivered). True when the message was taken.
  bool TakeInputMessage(MSG& message, bool report);
  void DeliverHeldKey();
  bool IsOurs(HWND window) const;
  bool CanTakeFocus(HWND window) const;
  platform::Control ControlOf(HWND window) const;

  // Text areas (win32_ui_text.cpp).
  bool IsTextArea(platform::Control control) const;
  void InsertPlainText(HWND area, const std::wstring& text, bool atEnd);

  HWND main_ = nullptr;
  std::array<HWND, kSlots> handles_{};
  std::array<int, kSlots> lines_{};  // lines of each text area, counted as the wizard appends them
  std::array<AccessibleTexts, kSlots> accessible_{};
  // Kept while the window lives: its controls' classes come from them.
  std::unique_ptr<SystemDll> commonControls_;
  std::unique_ptr<SystemDll> richEdit_;
  // Subclassing, from the common controls library.
  decltype(::SetWindowSubclass)* setSubclass_ = nullptr;
  decltype(::DefSubclassProc)* defSubclass_ = nullptr;
  decltype(::RemoveWindowSubclass)* removeSubclass_ = nullptr;
  std::unique_ptr<Oleacc> oleacc_;
  // The controls use the font until they are destroyed: Shutdown destroys the window first.
  UniqueFont font_;
  UniqueAccelerators shortcuts_;
  UniqueMenu menu_;
  UINT dpi_ = 96;
  std::deque<platform::Event> events_;
  int quiet_ = 0;
  int modal_ = 0;
  bool reportedActive_ = false;
  HWND savedFocus_ = nullptr;
  std::optional<MSG> heldKey_;  // reported as the user's input, delivered at the next wait
};

}  // namespace velu::win32
