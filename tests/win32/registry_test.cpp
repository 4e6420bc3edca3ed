/*
 * Exercises Win32Registry's read side against keys written outside it. The fixture writes values
 * of every type directly under HKEY_CURRENT_USER with the raw API, and ReadString must turn each
 * into UTF-8. The view test writes HKEY_LOCAL_MACHINE keys with the system's reg.exe, one write
 * per registry view. Every test first deletes what an earlier run may have left, then builds its
 * keys before reading, and deletes them again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"

namespace velu::win32 {
namespace {

using platform::RegistryRoot;

constexpr char kTestKey[] = "Software\\VeLu Tests";

// Runs the system's reg.exe, as an outsider writing keys would; gives its exit code.
std::uint32_t Reg(const std::string& arguments) {
  Win32Processes processes;
  wchar_t system[MAX_PATH + 1] = {};
  // The buffer holds MAX_PATH + 1 characters and the call is given that full size, so the returned
  // folder fits.
  EXPECT_GT(::GetSystemDirectoryW(system, MAX_PATH + 1), 0u);
  auto process = processes.Start(Narrow(system) + "\\reg.exe", arguments, "", true);
  EXPECT_NE(process, nullptr);
  // 999 stands for "reg.exe did not start or did not end within a minute", so it is never taken
  // for success.
  if (process == nullptr || process->Wait(60000) != platform::WaitResult::Ended) return 999;
  return process->ExitCode();
}

// Values of every shape, written directly under HKEY_CURRENT_USER.
class RegistryValuesTest : public testing::Test {
 protected:
  // Any leftover tree is removed first, so each test starts from an empty key.
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Widen(kTestKey).c_str());
    HKEY raw = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, Widen(kTestKey).c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    key_.Reset(raw);
  }
  void TearDown() override {
    // The handle is closed before the tree is deleted.
    key_.Reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Widen(kTestKey).c_str());
  }
  void Set(const wchar_t* name, DWORD type, const void* data, std::size_t size) {
    ASSERT_EQ(::RegSetValueExW(key_.Get(), name, 0, type, static_cast<const BYTE*>(data),
                               static_cast<DWORD>(size)),
              ERROR_SUCCESS);
  }
  void SetText(const wchar_t* name, DWORD type, const std::wstring& text) {
    // The size is the string's own length in bytes, with no terminator added. Only NULs written
    // into the string are stored.
    Set(name, type, text.data(), text.size() * sizeof(wchar_t));
  }
  UniqueKey key_;
  Win32Registry registry;
};

TEST_F(RegistryValuesTest, StringsLoseTrailingNulsOnly) {
  // 25 characters: the 24 of the path and one trailing NUL.
  SetText(L"Plain", REG_SZ, std::wstring(L"C:\\Program Files\\Freedom\0", 25));
  SetText(L"NoNul", REG_SZ, L"sans fin");
  SetText(L"ManyNuls", REG_SZ, std::wstring(L"abc\0\0\0", 6));
  // Only the trailing NULs are dropped, so the NUL between the two items stays in the result.
  SetText(L"Multi", REG_MULTI_SZ, std::wstring(L"one\0two\0\0", 9));
  // Written as REG_EXPAND_SZ, this value is still expected back with %TEMP% unexpanded.
  SetText(L"Expand", REG_EXPAND_SZ, std::wstring(L"%TEMP%\\x\0", 9));
  SetText(L"French", REG_SZ, std::wstring(L"Fran\u00E7ais \u65E5\u672C\0", 11));
  SetText(L"Empty", REG_SZ, L"");
  // A value made only of a NUL reads as present but empty, not as missing.
  SetText(L"OnlyNul", REG_SZ, std::wstring(L"\0", 1));
  // The empty name is the key's default value.
  SetText(L"", REG_SZ, std::wstring(L"default\0", 8));

  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"Plain", "C:\\Program Files\\Freedom"},
      {"NoNul", "sans fin"},
      {"ManyNuls", "abc"},
      {"Multi", std::string("one\0two", 7)},
      {"Expand", "%TEMP%\\x"},
      {"French", "Fran\xC3\xA7" "ais \xE6\x97\xA5\xE6\x9C\xAC"},
      {"Empty", ""},
      {"OnlyNul", ""},
      {"", "default"},
  };
  for (const auto& c : cases) {
    const auto value = registry.ReadString(RegistryRoot::CurrentUser, kTestKey, c.name);
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(*value, c.expected) << c.name;
  }
}

TEST_F(RegistryValuesTest, MissingKeysAndValuesReadAsNothing) {
  SetText(L"Here", REG_SZ, L"x");
  EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, kTestKey, "Absent"), std::nullopt);
  // The value exists, but the key named here does not.
  EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, std::string(kTestKey) + "\\Absent",
                                "Here"),
            std::nullopt);
  // A NUL in a name must not make it read another value.
  EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, kTestKey, std::string("Here\0x", 6)),
            std::nullopt);
}

// 5000 characters checks that a long value comes back in full.
TEST_F(RegistryValuesTest, LongValuesAreReadWhole) {
  const std::wstring text(5000, L'z');
  SetText(L"Long", REG_SZ, text);
  EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, kTestKey, "Long"),
            std::string(5000, 'z'));
}

TEST_F(RegistryValuesTest, SubkeysAreEnumeratedUntilTheEnd) {
  for (const wchar_t* name : {L"Alpha", L"B\u00E9ta"}) {
    HKEY sub = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(key_.Get(), name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub,
                                nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(sub);
  }
  std::vector<std::string> names;
  // Indexes count up from 0 until the first one that gives nothing.
  for (std::uint32_t i = 0;; ++i) {
    const auto name = registry.SubkeyName(RegistryRoot::CurrentUser, kTestKey, i);
    if (!name) break;
    names.push_back(*name);
  }
  // The order of enumeration is not relied on, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "B\xC3\xA9ta"}));
  EXPECT_EQ(registry.SubkeyName(RegistryRoot::CurrentUser, std::string(kTestKey) + "\\None", 0),
            std::nullopt);
}

// Keys written from outside with reg.exe into each view of HKEY_LOCAL_MACHINE: the 64-bit view
// is read, the 32-bit one never.
TEST(RegistryViewsTest, LocalMachineIsReadInThe64BitView) {
  const std::string key64 = "HKLM\\Software\\VeLu Tests\\View64";
  const std::string key32 = "HKLM\\Software\\VeLu Tests\\View32";
  // Deletion results are ignored, since the keys may not exist.
  Reg("delete \"HKLM\\Software\\VeLu Tests\" /f /reg:64");  // left by an earlier run
  Reg("delete \"HKLM\\Software\\VeLu Tests\" /f /reg:32");
  // The asserts stop the test if reg.exe cannot write to HKEY_LOCAL_MACHINE.
  ASSERT_EQ(Reg("add \"" + key64 + "\" /v Where /t REG_SZ /d \"vue 64\" /f /reg:64"), 0u);
  ASSERT_EQ(Reg("add \"" + key32 + "\" /v Where /t REG_SZ /d \"vue 32\" /f /reg:32"), 0u);
  // Shared exists in both views with different values, so the value read shows which view was
  // used.
  ASSERT_EQ(Reg("add \"HKLM\\Software\\VeLu Tests\\Shared\" /v Where /t REG_SZ /d \"vue 32\" /f /reg:32"), 0u);
  ASSERT_EQ(Reg("add \"HKLM\\Software\\VeLu Tests\\Shared\" /v Where /t REG_SZ /d \"vue 64\" /f /reg:64"), 0u);

  Win32Registry registry;
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "Software\\VeLu Tests\\View64", "Where"),
            "vue 64");
  // View32 was written only to the 32-bit view, so the 64-bit view reads it as missing.
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "Software\\VeLu Tests\\View32", "Where"),
            std::nullopt);
  EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, "Software\\VeLu Tests\\Shared", "Where"),
            "vue 64");
  std::vector<std::string> names;
  for (std::uint32_t i = 0;; ++i) {
    // Enumeration also uses the 64-bit view, so View32 is not listed.
    const auto name = registry.SubkeyName(RegistryRoot::LocalMachine, "Software\\VeLu Tests", i);
    if (!name) break;
    names.push_back(*name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Shared", "View64"}));

  // The 32-bit key does exist where a 32-bit view would look.
  HKEY raw = nullptr;
  // This shows that the missing read above is due to the view, not to a failed write.
  EXPECT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VeLu Tests\\View32", 0,
                            KEY_READ | KEY_WOW64_32KEY, &raw),
            ERROR_SUCCESS);
  if (raw != nullptr) ::RegCloseKey(raw);

  // Both views are cleaned up. A failed assertion above returns before this point and leaves the
  // keys until the next run deletes them.
  Reg("delete \"HKLM\\Software\\VeLu Tests\" /f /reg:64");
  Reg("delete \"HKLM\\Software\\VeLu Tests\" /f /reg:32");
}

}  // namespace
}  // namespace velu::win32
