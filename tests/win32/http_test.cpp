// Downloads from a local HTTP server (started by http_test.sh; skipped without it).
#include <gtest/gtest.h>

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

class HttpTest : public testing::Test {
 protected:
  void SetUp() override {
    server_ = Environment(L"VELU_TEST_HTTP");
    if (server_.empty()) GTEST_SKIP() << "no test server (run through http_test.sh)";
    ASSERT_TRUE(network_.Start());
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

TEST_F(HttpTest, LargeBodiesArriveWhole) {
  const std::string path = scratch_.Path("big.bin");
  platform::DownloadLimits roomy;
  roomy.maxBytes = 2u << 20;
  ASSERT_TRUE(network_.Download(server_ + "/big.bin", path, roomy));
  const std::string body = test::ReadText(path);
  EXPECT_EQ(body.size(), 1500000u);
  Win32Crypto crypto;
  EXPECT_EQ(crypto.Md5Hex(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()),
            Environment(L"VELU_TEST_HTTP_MD5"));
}

TEST_F(HttpTest, AnErrorStatusIsAFailureAndKeepsTheOldFile) {
  const std::string path = scratch_.Path("VeLu-1.0.QRN");
  ASSERT_TRUE(test::WriteText(path, "kept"));
  EXPECT_FALSE(network_.Download(server_ + "/missing.QRN", path, {}));
  EXPECT_EQ(test::ReadText(path), "kept");
  EXPECT_EQ(test::ListNames(scratch_.Folder()), "VeLu-1.0.QRN");
}

}  // namespace
}  // namespace velu::win32
