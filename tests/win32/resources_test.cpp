// VeLu.exe carries its manifest and version information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_base.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

// The release program sits in the build folder's src\ beside tests\win32\.
std::wstring VeLuExe() { return Widen(test::ProgramFolder() + "..\\..\\src\\VeLu.exe"); }

// Traits that let Unique own a module handle: null counts as invalid, and FreeLibrary releases it.
struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type m) noexcept { return m != nullptr; }
  static void Close(Type m) noexcept { ::FreeLibrary(m); }
};

TEST(ResourcesTest, ManifestAsksForCommonControlsDpiAwarenessAndNoElevation) {
  // Loaded as a data file and image resource, so the resources can be read without running the
  // program.
  Unique<ModuleTraits> module(
      ::LoadLibraryExW(VeLuExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(module.Valid()) << ErrorText(::GetLastError());
  // The resource at these two numeric IDs is read as the manifest.
  HRSRC resource = ::FindResourceW(module.Get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(resource, nullptr);
  HGLOBAL loaded = ::LoadResource(module.Get(), resource);
  ASSERT_NE(loaded, nullptr);
  // The text is copied into a string of exactly the resource's size, so no terminator is needed.
  const std::string manifest(static_cast<const char*>(::LockResource(loaded)),
                             ::SizeofResource(module.Get(), resource));
  // Each fragment must occur verbatim, so a change of spacing or attribute order inside one fails
  // the test.
  for (const char* part :
       {"name=\"VeLu\" version=\"1.0.1002.2501\"", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "level=\"asInvoker\"", ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

TEST(ResourcesTest, VersionIs1_0_1002_2501) {
  const std::wstring path = VeLuExe();
  DWORD ignored = 0;
  // The second argument is an output the call requires and the test does not use.
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> data(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The fixed version packs two parts into each 32-bit word, high part first: 1.0 is 65536, and
  // 1002.2501 is 1002 × 65536 + 2501 = 65669573.
  EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 0u);
  EXPECT_EQ(fixed->dwFileVersionLS, (1002u << 16) | 2501u);
  wchar_t* text = nullptr;
  // The text version is read from this one string block and must match the fixed numbers.
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\040C04B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
  EXPECT_EQ(std::wstring(text), L"1.0.1002.2501");
}

}  // namespace
}  // namespace velu::win32
