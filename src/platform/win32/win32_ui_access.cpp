// What a screen reader asks of the window's controls. Every control is subclassed once (the
// procedure below, through the common controls' SetWindowSubclass): text areas let Tab leave them; push buttons keep the default-button style on
// « Suivant » alone; and a control the wizard names or describes answers WM_GETOBJECT with its
// own accessible object wrapped, so that only the name and the description are ours.
//
// Windows also offers Dynamic Annotation (IAccPropServices::SetHwndPropStr) for names; Wine
// answers it with E_NOTIMPL, so nothing here could show it working. The wrapper works on both,
// and keeps everything else of the control's own object: Rich Edit's, which screen readers use
// to read the text, or else the standard one of oleacc.
#include <oleacc.h>

#include <new>

#include "platform/win32/win32_ui.h"
#include "platform/win32/win32_ui_layout.h"

namespace velu::win32 {

using platform::Control;

namespace {

// Where a control keeps the texts of its name and description (a pointer into the window's own
// table, looked up at each question, so that a screen reader holding on to an object hears the
// current texts and nothing once the window is gone).
constexpr const wchar_t* kAccessibleTextsProperty = L"VeLu.AccessibleTexts";
// Our subclass of every control.
constexpr UINT_PTR kSubclassId = 1;

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Our text when there is one, else what the control's own object says.
HRESULT Answer(const std::wstring& ours, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = ::SysAllocStringLen(ours.data(), static_cast<UINT>(ours.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A control's own accessible object with our name and description. Everything else, the
// children included, is the control's object's own answer. Deleted by its own Release only,
// never through the interface, which has no virtual destructor (COM's way).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class NamedAccessible final : public IAccessible {
 public:
  NamedAccessible(HWND window, IAccessible* own) : window_(window), own_(own) { own_->AddRef(); }
  ~NamedAccessible() { own_->Release(); }
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The children one by one and the window: as the control's object answers. Nothing else
    // (IMarshal in particular: the wrapper, not the object inside, goes to the screen reader).
    if (iid == IID_IEnumVARIANT || iid == IID_IOleWindow) return own_->QueryInterface(iid, out);
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return own_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return own_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return own_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
    return own_->Invoke(id, iid, locale, flags, parameters, result, exception, badArgument);
  }

  // IAccessible: the name and the description are ours
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    const Win32Ui::AccessibleTexts* texts = Texts();
    if (IsSelf(child) && texts != nullptr && !texts->name.empty()) return Answer(texts->name, name);
    return own_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    const Win32Ui::AccessibleTexts* texts = Texts();
    if (IsSelf(child) && texts != nullptr && !texts->description.empty()) {
      return Answer(texts->description, description);
    }
    return own_->get_accDescription(child, description);
  }

  // ... and the rest is the control's
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return own_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return own_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return own_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return own_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return own_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return own_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return own_->get_accHelp(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return own_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return own_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return own_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return own_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return own_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return own_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return own_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return own_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override { return own_->accHitTest(x, y, child); }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return own_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return own_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return own_->put_accValue(child, value);
  }

 private:
  const Win32Ui::AccessibleTexts* Texts() const {
    return static_cast<const Win32Ui::AccessibleTexts*>(::GetPropW(window_, kAccessibleTextsProperty));
  }

  LONG references_ = 1;
  HWND window_;
  IAccessible* own_;
};
#pragma GCC diagnostic pop

}  // namespace

struct Win32Ui::Oleacc {
  SystemDll dll{L"oleacc.dll"};
  decltype(::CreateStdAccessibleObject)* createStandard = VELU_SYSTEM_FUNCTION(dll, CreateStdAccessibleObject);
  decltype(::LresultFromObject)* resultFromObject = VELU_SYSTEM_FUNCTION(dll, LresultFromObject);
  decltype(::ObjectFromLresult)* objectFromResult = VELU_SYSTEM_FUNCTION(dll, ObjectFromLresult);
  bool Usable() const { return createStandard != nullptr && resultFromObject != nullptr && objectFromResult != nullptr; }
};

Win32Ui::Win32Ui() = default;
Win32Ui::~Win32Ui() { Shutdown(); }

bool Win32Ui::SubclassControl(HWND control) {
  return setSubclass_(control, ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

LRESULT CALLBACK Win32Ui::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR data) {
  auto* ui = reinterpret_cast<Win32Ui*>(data);
  const Control control = ui->main_ != nullptr ? ui->ControlOf(window) : Control::None;
  const ControlSpec* spec = FindSpec(control);
  const ControlKind kind = spec != nullptr ? spec->kind : ControlKind::Page;
  switch (message) {
    case WM_GETDLGCODE:
      if (kind == ControlKind::TextArea) {
        LRESULT code = ui->defSubclass_(window, message, wParam, lParam);
        // Tab and Shift+Tab leave the text area; entering it does not select the whole text.
        code &= ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_HASSETSEL);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
            key->wParam == VK_TAB) {
          code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
        }
        return code;
      }
      break;
    case BM_SETSTYLE:
      // The dialog manager makes the push button that gets the focus the default one; Enter
      // runs « Suivant » whatever has the focus, so « Suivant » alone may look and be announced
      // as the default button, and only while it is shown and enabled.
      if (kind == ControlKind::Button || kind == ControlKind::DefaultButton) {
        const WPARAM type = wParam & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
          const bool isDefault = control == Control::NextButton && ui->NextIsDefault();
          wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        }
      }
      break;
    case WM_GETOBJECT:
      if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT && control != Control::None) {
        if (const LRESULT named = ui->NamedObject(control, wParam, lParam)) return named;
      }
      break;
    case WM_NCDESTROY:
      ui->removeSubclass_(window, ControlProc, kSubclassId);
      ::RemovePropW(window, kAccessibleTextsProperty);
      break;
    default:
      break;
  }
  return ui->defSubclass_(window, message, wParam, lParam);
}

bool Win32Ui::NextIsDefault() const {
  HWND next = Handle(Control::NextButton);
  if (next == nullptr) return false;
  const LONG_PTR style = ::GetWindowLongPtrW(next, GWL_STYLE);
  return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

void Win32Ui::UpdateDefaultButton() {
  HWND next = Handle(Control::NextButton);
  if (next == nullptr) return;
  const Quiet quiet(*this);
  ::SendMessageW(next, BM_SETSTYLE, NextIsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The control's own object (what its window procedure gives, else the standard one for its
// class), with our name and description; 0 when the control has neither or oleacc is missing.
LRESULT Win32Ui::NamedObject(Control control, WPARAM wParam, LPARAM lParam) {
  const auto index = static_cast<std::size_t>(control);
  HWND window = Handle(control);
  if (window == nullptr || index >= accessible_.size() || oleacc_ == nullptr || !oleacc_->Usable()) return 0;
  if (accessible_[index].name.empty() && accessible_[index].description.empty()) return 0;
  IAccessible* own = nullptr;
  const LRESULT answer = defSubclass_(window, WM_GETOBJECT, wParam, lParam);
  if (answer > 0) {
    oleacc_->objectFromResult(answer, __uuidof(IAccessible), wParam, reinterpret_cast<void**>(&own));
  }
  if (own == nullptr &&
      FAILED(oleacc_->createStandard(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&own)))) {
    return 0;
  }
  if (own == nullptr) return 0;
  auto* named = new (std::nothrow) NamedAccessible(window, own);
  own->Release();
  if (named == nullptr) return 0;
  const LRESULT result = oleacc_->resultFromObject(__uuidof(IAccessible), wParam, named);
  named->Release();
  return result > 0 ? result : 0;
}

void Win32Ui::SetAccessibleText(Control control, const std::string& text, bool description) {
  HWND window = Handle(control);
  const auto index = static_cast<std::size_t>(control);
  if (window == nullptr || index >= accessible_.size()) return;
  // Loaded from System32 the first time a control gets a text of ours (win32_system_dll.h).
  if (oleacc_ == nullptr) oleacc_ = std::make_unique<Oleacc>();
  AccessibleTexts& texts = accessible_[index];
  (description ? texts.description : texts.name) = Widen(text);
  if (texts.name.empty() && texts.description.empty()) {
    ::RemovePropW(window, kAccessibleTextsProperty);
  } else {
    ::SetPropW(window, kAccessibleTextsProperty, reinterpret_cast<HANDLE>(&texts));
  }
}

void Win32Ui::SetAccessibleName(Control control, const std::string& name) { SetAccessibleText(control, name, false); }

void Win32Ui::SetAccessibleDescription(Control control, const std::string& description) {
  SetAccessibleText(control, description, true);
}

}  // namespace velu::win32
