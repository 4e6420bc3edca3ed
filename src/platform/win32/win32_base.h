// What every file of the Windows backend shares: <windows.h> with our names kept free of its
// A/W macros, UTF-8 <-> UTF-16 conversion at the call, and move-only owners for handles.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

// The seam names two methods CopyFile and DeleteFile; the macros would rename them here only.
#undef CopyFile
#undef DeleteFile

namespace velu::win32 {

// UTF-8 to UTF-16 for texts shown or passed on: invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8: unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view utf16);
// UTF-8 to UTF-16 for names handed to the system (paths, keys, mutexes): false when the text
// holds a NUL (Windows would act on a shorter name than the one asked for) or invalid UTF-8.
bool WidenName(std::string_view utf8, std::wstring& out);

// The system's message for an error code, one line, in UTF-8 (for logs and tests).
std::string ErrorText(DWORD error);

// A move-only owner of one system resource; Traits gives its type, its invalid value, what
// counts as valid and how it is released.
template <typename Traits>
class Unique {
 public:
  using Type = typename Traits::Type;

  Unique() noexcept = default;
  explicit Unique(Type value) noexcept : value_(value) {}
  ~Unique() { Reset(); }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : value_(other.Release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Type Get() const noexcept { return value_; }
  bool Valid() const noexcept { return Traits::Valid(value_); }
  explicit operator bool() const noexcept { return Valid(); }
  Type Release() noexcept {
    Type value = value_;
    value_ = Traits::Invalid();
    return value;
  }
  void Reset(Type value = Traits::Invalid()) noexcept {
    if (Traits::Valid(value_)) Traits::Close(value_);
    value_ = value;
  }

 private:
  Type value_ = Traits::Invalid();
};

struct HandleTraits {  // kernel objects: null and INVALID_HANDLE_VALUE both mean none
  using Type = HANDLE;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::CloseHandle(h); }
};
using UniqueHandle = Unique<HandleTraits>;

struct FindTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool Valid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::FindClose(h); }
};
using UniqueFind = Unique<FindTraits>;

struct KeyTraits {
  using Type = HKEY;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type k) noexcept { return k != nullptr; }
  static void Close(Type k) noexcept { ::RegCloseKey(k); }
};
using UniqueKey = Unique<KeyTraits>;

struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type m) noexcept { return m != nullptr; }
  static void Close(Type m) noexcept { ::FreeLibrary(m); }
};
using UniqueModule = Unique<ModuleTraits>;

struct FontTraits {  // the stock font a failed creation falls back to is the system's, never freed
  using Type = HFONT;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type f) noexcept { return f != nullptr; }
  static void Close(Type f) noexcept {
    if (f != static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))) ::DeleteObject(f);
  }
};
using UniqueFont = Unique<FontTraits>;

struct AcceleratorTraits {
  using Type = HACCEL;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type a) noexcept { return a != nullptr; }
  static void Close(Type a) noexcept { ::DestroyAcceleratorTable(a); }
};
using UniqueAccelerators = Unique<AcceleratorTraits>;

struct MenuTraits {
  using Type = HMENU;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type m) noexcept { return m != nullptr; }
  static void Close(Type m) noexcept { ::DestroyMenu(m); }
};
using UniqueMenu = Unique<MenuTraits>;

}  // namespace velu::win32
