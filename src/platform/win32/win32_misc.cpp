#include "platform/win32/win32_misc.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cwchar>
#include <memory>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_system_dll.h"

#include <mmsystem.h>
#include <wincrypt.h>
#include <winhttp.h>

namespace velu::win32 {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasId(const std::uint8_t* p, const char (&id)[5]) {
  return std::equal(p, p + 4, reinterpret_cast<const std::uint8_t*>(id));
}

struct CryptProviderTraits {
  using Type = HCRYPTPROV;
  static Type Invalid() noexcept { return 0; }
  static bool Valid(Type p) noexcept { return p != 0; }
  static void Close(Type p) noexcept { ::CryptReleaseContext(p, 0); }
};

struct CryptHashTraits {
  using Type = HCRYPTHASH;
  static Type Invalid() noexcept { return 0; }
  static bool Valid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptDestroyHash(h); }
};

// Sound and HTTP come from DLLs that are loaded from System32 on first use, kept for the process.
struct WinmmFunctions {
  SystemDll dll{L"winmm.dll"};
  decltype(::PlaySoundW)* playSound = VELU_SYSTEM_FUNCTION(dll, PlaySoundW);
  decltype(::waveOutGetNumDevs)* deviceCount = VELU_SYSTEM_FUNCTION(dll, waveOutGetNumDevs);

  bool Complete() const { return playSound != nullptr && deviceCount != nullptr; }
};

const WinmmFunctions& Winmm() {
  static const WinmmFunctions winmm;
  return winmm;
}

bool HasSoundDevice() {
  const WinmmFunctions& winmm = Winmm();
  return winmm.Complete() && winmm.deviceCount() > 0;
}

struct WinHttpFunctions {
  SystemDll dll{L"winhttp.dll"};
  decltype(::WinHttpCrackUrl)* crackUrl = VELU_SYSTEM_FUNCTION(dll, WinHttpCrackUrl);
  decltype(::WinHttpOpen)* open = VELU_SYSTEM_FUNCTION(dll, WinHttpOpen);
  decltype(::WinHttpSetTimeouts)* setTimeouts = VELU_SYSTEM_FUNCTION(dll, WinHttpSetTimeouts);
  decltype(::WinHttpConnect)* connect = VELU_SYSTEM_FUNCTION(dll, WinHttpConnect);
  decltype(::WinHttpOpenRequest)* openRequest = VELU_SYSTEM_FUNCTION(dll, WinHttpOpenRequest);
  decltype(::WinHttpSendRequest)* sendRequest = VELU_SYSTEM_FUNCTION(dll, WinHttpSendRequest);
  decltype(::WinHttpReceiveResponse)* receiveResponse =
      VELU_SYSTEM_FUNCTION(dll, WinHttpReceiveResponse);
  decltype(::WinHttpQueryHeaders)* queryHeaders = VELU_SYSTEM_FUNCTION(dll, WinHttpQueryHeaders);
  decltype(::WinHttpReadData)* readData = VELU_SYSTEM_FUNCTION(dll, WinHttpReadData);
  decltype(::WinHttpCloseHandle)* closeHandle = VELU_SYSTEM_FUNCTION(dll, WinHttpCloseHandle);
  decltype(::WinHttpSetOption)* setOption = VELU_SYSTEM_FUNCTION(dll, WinHttpSetOption);
  decltype(::WinHttpGetIEProxyConfigForCurrentUser)* userProxyConfig =
      VELU_SYSTEM_FUNCTION(dll, WinHttpGetIEProxyConfigForCurrentUser);
  decltype(::WinHttpGetProxyForUrl)* proxyForUrl = VELU_SYSTEM_FUNCTION(dll, WinHttpGetProxyForUrl);

  bool Complete() const {
    return crackUrl != nullptr && open != nullptr && setTimeouts != nullptr &&
           connect != nullptr && openRequest != nullptr && sendRequest != nullptr &&
           receiveResponse != nullptr && queryHeaders != nullptr && readData != nullptr &&
           closeHandle != nullptr && setOption != nullptr && userProxyConfig != nullptr &&
           proxyForUrl != nullptr;
  }
};

const WinHttpFunctions& WinHttp() {
  static const WinHttpFunctions winHttp;
  return winHttp;
}

struct InternetTraits {
  using Type = HINTERNET;
  static Type Invalid() noexcept { return nullptr; }
  static bool Valid(Type h) noexcept { return h != nullptr; }
  // Only handles that WinHTTP gave exist, so its functions are there.
  static void Close(Type h) noexcept { WinHttp().closeHandle(h); }
};
using UniqueInternet = Unique<InternetTraits>;

}  // namespace

// ---------------------------------------------------------------------------------------------

std::int64_t Win32Clock::LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const std::int64_t days = DaysFromCivil(now.wYear, now.wMonth, now.wDay);
  return days * 86400 + now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

void Win32Clock::Sleep(std::uint32_t milliseconds) { waiter_->Wait(nullptr, milliseconds); }

// ---------------------------------------------------------------------------------------------

std::string Win32Crypto::Md5Hex(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr && length != 0) return {};
  HCRYPTPROV rawProvider = 0;
  if (!::CryptAcquireContextW(&rawProvider, nullptr, nullptr, PROV_RSA_FULL,
                              CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
    return {};
  }
  Unique<CryptProviderTraits> provider(rawProvider);
  HCRYPTHASH rawHash = 0;
  if (!::CryptCreateHash(provider.Get(), CALG_MD5, 0, 0, &rawHash)) return {};
  Unique<CryptHashTraits> hash(rawHash);
  std::size_t done = 0;
  while (done < length) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 20));
    if (!::CryptHashData(hash.Get(), data + done, part, 0)) return {};
    done += part;
  }
  BYTE digest[16];
  DWORD size = sizeof(digest);
  if (!::CryptGetHashParam(hash.Get(), HP_HASHVAL, digest, &size, 0) || size != sizeof(digest)) {
    return {};
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (BYTE b : digest) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// ---------------------------------------------------------------------------------------------

bool IsWellFormedWav(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr || length < 12 || !HasId(data, "RIFF") || !HasId(data + 8, "WAVE")) {
    return false;
  }
  const std::uint64_t riffEnd = static_cast<std::uint64_t>(ReadU32(data + 4)) + 8;
  if (riffEnd > length) return false;
  bool format = false;
  std::uint64_t at = 12;
  while (at + 8 <= riffEnd) {
    const std::uint64_t size = ReadU32(data + at + 4);
    const std::uint64_t end = at + 8 + size;
    if (end > riffEnd) return false;
    if (HasId(data + at, "fmt ")) format = size >= 16;
    if (HasId(data + at, "data")) return format;
    at = end + (size & 1);
  }
  return false;
}

Win32Sound::~Win32Sound() { Shutdown(); }

bool Win32Sound::Init() { return HasSoundDevice(); }

bool Win32Sound::PlayWav(const std::uint8_t* data, std::size_t length) {
  if (!IsWellFormedWav(data, length) || !HasSoundDevice()) return false;
  const WinmmFunctions& winmm = Winmm();
  // Stop what plays before its bytes go away.
  winmm.playSound(nullptr, nullptr, 0);
  playing_.assign(data, data + length);
  if (winmm.playSound(reinterpret_cast<LPCWSTR>(playing_.data()), nullptr,
                      SND_MEMORY | SND_ASYNC | SND_NODEFAULT)) {
    return true;
  }
  playing_.clear();
  return false;
}

void Win32Sound::Shutdown() {
  if (playing_.empty()) return;
  Winmm().playSound(nullptr, nullptr, 0);
  playing_.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

// One download on its worker thread. The thread owns a share of it, so that a download given up
// by the waiting side can still finish (or time out) on its own.
struct DownloadJob {
  std::string url;
  platform::DownloadLimits limits;
  ProxyLookup proxyLookup = ProxyLookup::Automatic;
  std::atomic<bool> abandoned{false};
  bool ok = false;
  std::vector<std::uint8_t> body;
};

constexpr const wchar_t* kUserAgent = L"VeLu/1.0";

// Strings WinHTTP hands over, freed with GlobalFree.
struct GlobalStrings {
  std::vector<LPWSTR> owned;
  ~GlobalStrings() {
    for (LPWSTR p : owned) {
      if (p != nullptr) ::GlobalFree(p);
    }
  }
};

// The window waits for the answer: every phase is bounded (name resolution and connection by
// the connect time-out, sending and each wait for data by the receive time-out).
bool SetTimeouts(const WinHttpFunctions& http, HINTERNET session, const platform::DownloadLimits& limits) {
  const int connectMs = static_cast<int>(std::min<std::uint32_t>(limits.connectTimeoutMs, INT_MAX));
  const int receiveMs = static_cast<int>(std::min<std::uint32_t>(limits.receiveTimeoutMs, INT_MAX));
  return http.setTimeouts(session, connectMs, connectMs, receiveMs, receiveMs) != FALSE;
}

// The wait for the answer's headers has a time-out of its own (90 s unless set, and none at all
// under Wine): the receive time-out holds for it too.
bool SetHeadersTimeout(const WinHttpFunctions& http, HINTERNET request,
                       const platform::DownloadLimits& limits) {
  DWORD headersMs = std::min<std::uint32_t>(limits.receiveTimeoutMs, INT_MAX);
  return http.setOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersMs,
                        sizeof(headersMs)) != FALSE;
}

// The proxy of the user's Internet settings for `url`: the configuration script or the
// automatic detection first, then the fixed proxy with its exceptions; nothing set leaves the
// machine's WinHTTP proxy (WINHTTP_ACCESS_TYPE_DEFAULT_PROXY).
struct ProxyChoice {
  DWORD access = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
  std::wstring proxy;
  std::wstring bypass;
};

std::wstring OwnedText(LPWSTR text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

ProxyChoice UserProxy(const WinHttpFunctions& http, const std::wstring& url,
                      const platform::DownloadLimits& limits) {
  ProxyChoice choice;
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!http.userProxyConfig(&config)) return choice;
  GlobalStrings settings{{config.lpszAutoConfigUrl, config.lpszProxy, config.lpszProxyBypass}};
  if (config.fAutoDetect || config.lpszAutoConfigUrl != nullptr) {
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (config.lpszAutoConfigUrl != nullptr) {
      options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
      options.lpszAutoConfigUrl = config.lpszAutoConfigUrl;
    }
    if (config.fAutoDetect) {
      options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
      options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    options.fAutoLogonIfChallenged = TRUE;
    UniqueInternet lookup(http.open(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
    WINHTTP_PROXY_INFO found{};
    // The script is a download too: the same limits hold.
    if (lookup) SetTimeouts(http, lookup.Get(), limits);
    if (lookup && http.proxyForUrl(lookup.Get(), url.c_str(), &options, &found)) {
      GlobalStrings foundStrings{{found.lpszProxy, found.lpszProxyBypass}};
      choice.access = found.dwAccessType;
      choice.proxy = OwnedText(found.lpszProxy);
      choice.bypass = OwnedText(found.lpszProxyBypass);
      if (choice.access != WINHTTP_ACCESS_TYPE_NAMED_PROXY || !choice.proxy.empty()) return choice;
      choice = {};
    }
    // No script found, or it failed: the fixed proxy, when there is one, still applies.
  }
  if (config.lpszProxy != nullptr && config.lpszProxy[0] != L'\0') {
    choice.access = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    choice.proxy = config.lpszProxy;
    choice.bypass = OwnedText(config.lpszProxyBypass);
  }
  return choice;
}

// The session for `url`. Windows 8.1 and later find the user's proxy by themselves (automatic
// detection, a configuration script or the proxy of the Internet settings). Earlier versions
// refuse that access type: the session then gets the proxy that the user's Internet settings
// give for this address, and TLS 1.2, which Windows 7 leaves off unless asked.
UniqueInternet OpenSession(const WinHttpFunctions& http, ProxyLookup lookup, const std::wstring& url,
                           const platform::DownloadLimits& limits) {
  if (lookup == ProxyLookup::Automatic) {
    UniqueInternet session(http.open(kUserAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session) return session;
  }
  const ProxyChoice proxy = UserProxy(http, url, limits);
  const bool named = proxy.access == WINHTTP_ACCESS_TYPE_NAMED_PROXY;
  UniqueInternet session(http.open(
      kUserAgent, proxy.access, named ? proxy.proxy.c_str() : WINHTTP_NO_PROXY_NAME,
      named && !proxy.bypass.empty() ? proxy.bypass.c_str() : WINHTTP_NO_PROXY_BYPASS, 0));
  if (session) {
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                      WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    // A system that knows no TLS 1.2 refuses the option and keeps what it has.
    http.setOption(session.Get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
  }
  return session;
}

// The GET itself, blocking, into the job's body; nothing is written to disk here. Every phase
// is bounded by the caller's limits, and the body never grows past maxBytes + 1.
bool Fetch(DownloadJob& job) {
  const std::string& url = job.url;
  const platform::DownloadLimits& limits = job.limits;
  const ULONGLONG start = ::GetTickCount64();
  const auto pastTotalTime = [&] { return ::GetTickCount64() - start > limits.totalTimeMs; };
  const WinHttpFunctions& http = WinHttp();
  if (!http.Complete()) return false;
  std::wstring wideUrl;
  if (!WidenName(url, wideUrl) || wideUrl.empty()) return false;
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!http.crackUrl(wideUrl.c_str(), 0, 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
  object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (object.empty()) object = L"/";

  UniqueInternet session = OpenSession(http, job.proxyLookup, wideUrl, limits);
  if (!session || !SetTimeouts(http, session.Get(), limits)) return false;
  UniqueInternet connection(http.connect(session.Get(), host.c_str(), parts.nPort, 0));
  if (!connection) return false;
  UniqueInternet request(http.openRequest(
      connection.Get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
      WINHTTP_DEFAULT_ACCEPT_TYPES, parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
  if (!request || !SetHeadersTimeout(http, request.Get(), limits)) return false;
  if (job.abandoned || pastTotalTime()) return false;
  if (!http.sendRequest(request.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                        0, 0, 0) ||
      !http.receiveResponse(request.Get(), nullptr)) {
    return false;
  }
  DWORD status = 0;
  DWORD statusSize = sizeof(status);
  if (!http.queryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                         WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize,
                         WINHTTP_NO_HEADER_INDEX) ||
      status != 200) {
    return false;
  }
  // An announced length past the bound fails before a byte is read.
  wchar_t lengthText[32] = {};
  DWORD lengthSize = sizeof(lengthText);
  if (http.queryHeaders(request.Get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                        lengthText, &lengthSize, WINHTTP_NO_HEADER_INDEX)) {
    wchar_t* end = nullptr;
    const unsigned long long announced = std::wcstoull(lengthText, &end, 10);
    if (end != lengthText && announced > limits.maxBytes) return false;
  }
  std::vector<std::uint8_t>& body = job.body;
  std::vector<std::uint8_t> chunk(1u << 16);
  for (;;) {
    if (job.abandoned || pastTotalTime()) return false;
    // One byte more than the bound is enough to know the body is too long.
    const std::uint64_t room = limits.maxBytes - std::min<std::uint64_t>(body.size(), limits.maxBytes) + 1;
    const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(chunk.size(), room));
    DWORD got = 0;
    if (!http.readData(request.Get(), chunk.data(), want, &got)) return false;
    if (got == 0) break;
    if (body.size() + got > limits.maxBytes) return false;
    body.insert(body.end(), chunk.begin(), chunk.begin() + got);
  }
  return !pastTotalTime();
}

DWORD WINAPI RunDownload(LPVOID parameter) {
  auto* share = static_cast<std::shared_ptr<DownloadJob>*>(parameter);
  const std::shared_ptr<DownloadJob> job = std::move(*share);
  delete share;
  job->ok = Fetch(*job);
  return 0;
}

}  // namespace

// WinHTTP blocks: it runs on a thread of its own while this one waits through the window's
// waiter, so that the window stays painted and readable and drops what is typed meanwhile.
bool Win32Network::Download(const std::string& url, const std::string& path,
                            const platform::DownloadLimits& limits) {
  auto job = std::make_shared<DownloadJob>();
  job->url = url;
  job->limits = limits;
  job->proxyLookup = proxyLookup_;
  auto* share = new std::shared_ptr<DownloadJob>(job);
  UniqueHandle thread(::CreateThread(nullptr, 0, RunDownload, share, 0, nullptr));
  if (!thread) {
    delete share;
    return false;
  }
  if (waiter_->Wait(thread.Get(), limits.totalTimeMs) != WAIT_OBJECT_0) {
    job->abandoned = true;  // it ends by itself, within its own time-outs
    return false;
  }
  // The thread has ended: what it wrote is ours to read.
  if (!job->ok) return false;
  return WriteFileSafely(path, job->body.data(), job->body.size());
}


}  // namespace velu::win32
