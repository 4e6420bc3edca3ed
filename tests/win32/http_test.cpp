// Downloads from the local test server (http_server.py, started by http_test.sh; skipped
// without it): the body written whole, and the caller's limits holding against servers that
// never answer, trickle or send too much, so that the wizard is never held and the temporary
// folder never filled. Then the user's proxy.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_misc.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

std::string Environment(const wchar_t* name) {
  wchar_t value[512] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, 512);
  return length > 0 && length < 512 ? Narrow(std::wstring(value, length)) : std::string();
}

std::string Md5Of(const std::string& bytes) {
  Win32Crypto crypto;
  return crypto.Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class HttpTest : public testing::Test {
 protected:
  void SetUp() override {
    server_ = Environment(L"VELU_TEST_HTTP");
    if (server_.empty()) GTEST_SKIP() << "no test server (run through http_test.sh)";
  }
  std::string server_;
  Win32Network network_;
  test::ScratchFolder scratch_;
};

TEST_F(HttpTest, DownloadWritesTheBodyOverTheTarget) {
  const std::string path = scratch_.Path("VeLu-1.0.QRN");
  ASSERT_TRUE(test::WriteText(path, "an older download"));
  ASSERT_TRUE(network_.Download(server_ + "/VeLu-1.0.QRN", path, {}));
  EXPECT_EQ(test::ReadText(path), "[Info]\r\nNew Date = 01/02/2027 10:00\r\n");
  EXPECT_EQ(test::ListNames(scratch_.Folder()), "VeLu-1.0.QRN");
}

// The default bound is 64 KiB: a version file is a few lines.
TEST_F(HttpTest, TheSizeBoundHolds) {
  struct Case {
    const char* name;
    bool arrives;
  };
  const std::vector<Case> cases = {
      {"bound.bin", true},     // 65,536 bytes exactly
      {"past.bin", false},     // one more
      {"big.bin", false},      // 1.5 MB
      {"huge", false},         // 100 MB announced
      {"endless", false},      // no length announced, never ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch_.Path("VeLu-1.0.QRN");
    ASSERT_TRUE(test::WriteText(path, "kept"));
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_EQ(network_.Download(server_ + "/" + c.name, path, {}), c.arrives);
    // Far under the 30 s of the whole-download bound: the size alone ends it.
    EXPECT_LT(::GetTickCount64() - start, 15000u);
    if (c.arrives) {
      const std::string body = test::ReadText(path);
      EXPECT_EQ(body.size(), 65536u);
      EXPECT_EQ(Md5Of(body), Environment(L"VELU_TEST_HTTP_BOUND_MD5"));
    } else {
      EXPECT_EQ(test::ReadText(path), "kept");
    }
    EXPECT_EQ(test::ListNames(scratch_.Folder()), "VeLu-1.0.QRN");
  }
}

TEST_F(HttpTest, AnErrorStatusIsAFailureAndKeepsTheOldFile) {
  const std::string path = scratch_.Path("VeLu-1.0.QRN");
  ASSERT_TRUE(test::WriteText(path, "kept"));
  EXPECT_FALSE(network_.Download(server_ + "/missing.QRN", path, {}));
  EXPECT_EQ(test::ReadText(path), "kept");
  EXPECT_EQ(test::ListNames(scratch_.Folder()), "VeLu-1.0.QRN");
}

// Short limits of the caller's choosing: a server that is dead, never answers or trickles ends
// the download within them.
TEST_F(HttpTest, TimeLimitsEndADownloadThatHangs) {
  struct Case {
    const char* what;
    std::string url;
    std::uint32_t receiveTimeoutMs;
    std::uint32_t totalTimeMs;
  };
  const std::vector<Case> cases = {
      {"nothing listening", "http://127.0.0.1:" + Environment(L"VELU_TEST_HTTP_DEAD_PORT") + "/VeLu-1.0.QRN",
       2000, 3000},
      // The receive time-out ends it, long before the whole-download bound.
      {"a server that never answers", server_ + "/silent", 2000, 60000},
      // Each byte comes well within the receive time-out: the whole-download bound ends it.
      {"a server sending one byte every 100 ms", server_ + "/trickle", 60000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::DownloadLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.receiveTimeoutMs = c.receiveTimeoutMs;
    limits.totalTimeMs = c.totalTimeMs;
    const std::string path = scratch_.Path("VeLu-1.0.QRN");
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_FALSE(network_.Download(c.url, path, limits));
    // Within the short limit, with room for a slow machine; the longer one would show.
    EXPECT_LT(::GetTickCount64() - start, 9000u);
    EXPECT_EQ(test::ListNames(scratch_.Folder()), "");
  }
}

// The user's Internet settings name a proxy (as Internet Explorer's options write them): the
// download goes through it, also for a host that only the proxy can reach.
class ProxyTest : public HttpTest {
 protected:
  static constexpr const wchar_t* kConnections =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

  void SetUp() override {
    HttpTest::SetUp();
    if (IsSkipped()) return;
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    key_ = key;
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key_, L"DefaultConnectionSettings", nullptr, &type, nullptr, &size) ==
        ERROR_SUCCESS) {
      saved_.resize(size);
      ::RegQueryValueExW(key_, L"DefaultConnectionSettings", nullptr, &type, saved_.data(), &size);
      hadSettings_ = true;
    }
  }
  void TearDown() override {
    if (key_ == nullptr) return;
    if (hadSettings_) {
      ::RegSetValueExW(key_, L"DefaultConnectionSettings", 0, REG_BINARY, saved_.data(),
                       static_cast<DWORD>(saved_.size()));
    } else {
      ::RegDeleteValueW(key_, L"DefaultConnectionSettings");
    }
    ::RegCloseKey(key_);
  }

  // The settings blob: version, counter, flags (2: a fixed proxy), then the proxy, the
  // exceptions and the configuration script, each as a length and its characters.
  void UseProxy(const std::string& proxy) {
    std::vector<BYTE> blob;
    const auto add32 = [&](DWORD v) {
      for (int i = 0; i < 4; ++i) blob.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    const auto addText = [&](const std::string& t) {
      add32(static_cast<DWORD>(t.size()));
      blob.insert(blob.end(), t.begin(), t.end());
    };
    add32(0x46);
    add32(1);
    add32(0x03);  // direct access allowed for the exceptions, the proxy for the rest
    addText(proxy);
    addText("");
    addText("");
    for (int i = 0; i < 8; ++i) add32(0);
    ASSERT_EQ(::RegSetValueExW(key_, L"DefaultConnectionSettings", 0, REG_BINARY, blob.data(),
                               static_cast<DWORD>(blob.size())),
              ERROR_SUCCESS);
  }

  HKEY key_ = nullptr;
  bool hadSettings_ = false;
  std::vector<BYTE> saved_;
};

TEST_F(ProxyTest, TheUserProxyCarriesTheDownload) {
  UseProxy(server_.substr(std::string("http://").size()));
  Win32Network network(ProxyLookup::UserSettings);
  const std::string path = scratch_.Path("VeLu-1.0.QRN");
  ASSERT_TRUE(network.Download("http://velu-update.invalid/VeLu-1.0.QRN", path, {}));
  EXPECT_EQ(test::ReadText(path), "[Info]\r\nNew Date = 01/02/2027 10:00\r\n");
  EXPECT_EQ(test::ReadText(Environment(L"VELU_TEST_HTTP_PROXIED")), "velu-update.invalid/VeLu-1.0.QRN\n");
}

}  // namespace
}  // namespace velu::win32
