/*
 * Implements the file-system interface with the Windows wide-character calls, and every path first
 * goes through WidenName, so an empty or unconvertible path fails. Reads go through
 * Win32InputFile, which owns the handle and keeps its own position; ReadAll opens one and reads it
 * whole. Writes and copies never touch the target directly: TempFile creates a new file in the
 * target's folder, the bytes go in at most kChunk at a time, and Commit flushes it and moves it
 * over the target. TempFile's destructor deletes the file if Commit did not succeed, and
 * TargetIsProtected refuses folders and read-only files before any of this.
 */
#include "platform/win32/win32_files.h"

#include <algorithm>

#include "platform/win32/win32_base.h"

namespace velu::win32 {

namespace {

// 65536 bytes caps each ReadFile or WriteFile request, which keeps the cast to DWORD exact
// whatever size_t is.
constexpr DWORD kChunk = 1u << 16;

// The size is taken once at opening, so Size does not follow later growth or shrinking of the
// file.
class Win32InputFile final : public platform::InputFile {
 public:
  Win32InputFile(UniqueHandle file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

  std::uint64_t Size() const override { return size_; }
  std::uint64_t Position() const override { return position_; }

  bool Seek(std::uint64_t position) override {
    // A position past the recorded size fails, as does one that does not fit the signed LONGLONG
    // the call takes; seeking exactly to the end is allowed.
    if (position > size_ || position > static_cast<std::uint64_t>(INT64_MAX)) return false;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    if (!::SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN)) return false;
    // position_ changes only after the call succeeds, so a failed seek leaves it as it was.
    position_ = position;
    return true;
  }

  // Loops because one ReadFile may return fewer bytes than asked. It stops on an error or a
  // zero-byte read (end of file), so the result can be short, and position_ advances by whatever
  // was read.
  std::size_t Read(std::uint8_t* buffer, std::size_t length) override {
    std::size_t total = 0;
    while (total < length) {
      const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(length - total, kChunk));
      DWORD got = 0;
      if (!::ReadFile(file_.Get(), buffer + total, ask, &got, nullptr) || got == 0) break;
      total += got;
    }
    position_ += total;
    return total;
  }

 private:
  UniqueHandle file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

// The share flags let other processes read, write or delete the file while it is open here.
UniqueHandle OpenForReading(const std::wstring& path) {
  return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteBytes(HANDLE file, const std::uint8_t* data, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(length - done, kChunk));
    DWORD written = 0;
    // A short write counts as failure, so the caller drops the temporary file rather than commit a
    // partial one.
    if (!::WriteFile(file, data + done, ask, &written, nullptr) || written != ask) return false;
    done += written;
  }
  return true;
}

// The folder part of a path, separator included ("" for a bare name: the current folder).
std::wstring FolderOf(const std::wstring& path) {
  // Both slash kinds count as separators: C:\docs\a.txt gives C:\docs\.
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) return path.substr(0, slash + 1);
  // So C:a.txt yields C:, and the temporary file lands in that drive's current folder, as the
  // target does.
  if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);  // "C:name"
  return {};
}

// Prepends digits, so the result comes out most significant first with no leading zeros: 255 gives
// ff, and the do-while makes 0 give 0.
std::wstring Hex(std::uint64_t n) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring out;
  do {
    out.insert(out.begin(), kDigits[n & 0xF]);
    n >>= 4;
  } while (n != 0);
  return out;
}

// A temporary file beside the target, removed when destroyed unless Commit moved it over the
// target.
class TempFile {
 public:
  // Tries up to 100 names ~velu<pid>-<n>.tmp, where n starts at the tick count and steps by 7919
  // (pid 0x1a4 and stamp 16 give ~velu1a4-10.tmp, then ~velu1a4-1eff.tmp). CREATE_NEW never reuses
  // an existing file. Only a name clash moves on; any other error, or 100 clashes, leaves the
  // object unopened with an empty path.
  explicit TempFile(const std::wstring& target) : target_(target) {
    const std::wstring folder = FolderOf(target);
    const std::uint64_t stamp = ::GetTickCount64();
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
      std::wstring name = folder + L"~velu" + Hex(::GetCurrentProcessId()) + L"-" +
                          Hex(stamp + attempt * 7919) + L".tmp";
      UniqueHandle file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file) {
        path_ = std::move(name);
        file_ = std::move(file);
        return;
      }
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;
    }
  }
  // The handle is closed first, because the file was opened without delete sharing. After a
  // successful Commit the path is empty and nothing is deleted.
  ~TempFile() {
    file_.Reset();
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  HANDLE Handle() const { return file_.Get(); }
  bool Opened() const { return file_.Valid(); }

  // Flushes, closes and moves the temporary file over the target.
  bool Commit() {
    // The flush puts the content on disk before the target's name points at it; on failure the
    // destructor removes the temporary file.
    if (!file_ || !::FlushFileBuffers(file_.Get())) return false;
    // Closed before the move, since the file was opened with no sharing at all.
    file_.Reset();
    if (!::MoveFileExW(path_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return false;
    }
    // An empty path tells the destructor that the file now bears the target's name; after a failed
    // move the path stays, and the temporary file is deleted.
    path_.clear();
    return true;
  }

 private:
  std::wstring target_;
  std::wstring path_;
  UniqueHandle file_;
};

// A folder or a read-only file is never replaced. Windows' MoveFileExW refuses both, but not
// every implementation does (Wine replaces a read-only file), and checking first spares
// writing the temporary file.
bool TargetIsProtected(const std::wstring& target) {
  // A missing target yields INVALID_FILE_ATTRIBUTES, so it is not protected and a new file may be
  // created.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
}

}  // namespace

// An unconvertible, empty or protected path, or null data with a nonzero length, fails before any
// temporary file exists. Null data with length 0 writes an empty file, because WriteBytes then
// makes no call.
bool WriteFileSafely(const std::string& path, const std::uint8_t* data, std::size_t length) {
  std::wstring target;
  if (!WidenName(path, target) || target.empty() || TargetIsProtected(target)) return false;
  if (data == nullptr && length != 0) return false;
  TempFile temp(target);
  if (!temp.Opened()) return false;
  if (!WriteBytes(temp.Handle(), data, length)) return false;
  return temp.Commit();
}

// On any failure the default PathInfo comes back. Size is filled only for files, joining the
// halves: high 1 and low 16 give 4294967312.
platform::PathInfo Win32FileSystem::Query(const std::string& path) {
  platform::PathInfo info;
  std::wstring wide;
  if (!WidenName(path, wide) || wide.empty()) return info;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return info;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info.kind = platform::PathKind::Folder;
  } else {
    info.kind = platform::PathKind::File;
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  return info;
}

std::unique_ptr<platform::InputFile> Win32FileSystem::OpenRead(const std::string& path) {
  std::wstring wide;
  if (!WidenName(path, wide) || wide.empty()) return nullptr;
  UniqueHandle file = OpenForReading(wide);
  if (!file) return nullptr;
  LARGE_INTEGER size{};
  // A negative size from the call is treated as a failure instead of being cast to a huge unsigned
  // value.
  if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) return nullptr;
  return std::make_unique<Win32InputFile>(std::move(file),
                                          static_cast<std::uint64_t>(size.QuadPart));
}

bool Win32FileSystem::ReadAll(const std::string& path, std::vector<std::uint8_t>& out,
                              std::uint64_t maxBytes) {
  out.clear();
  std::unique_ptr<platform::InputFile> file = OpenRead(path);
  if (!file) return false;
  const std::uint64_t size = file->Size();
  // Besides the caller's maxBytes, the size must stay within half of SIZE_MAX, so the cast to
  // size_t below cannot truncate on a 32-bit build.
  if (size > maxBytes || size > static_cast<std::uint64_t>(SIZE_MAX / 2)) return false;
  out.resize(static_cast<std::size_t>(size));
  // A short read, such as one from a file that shrank after opening, fails and leaves out empty.
  if (file->Read(out.data(), out.size()) != out.size()) {
    out.clear();
    return false;
  }
  return true;
}

bool Win32FileSystem::WriteAll(const std::string& path, const std::uint8_t* data,
                               std::size_t length) {
  return WriteFileSafely(path, data, length);
}

bool Win32FileSystem::CreateFolder(const std::string& path) {
  std::wstring wide;
  if (!WidenName(path, wide) || wide.empty()) return false;
  return ::CreateDirectoryW(wide.c_str(), nullptr) != 0;
}

bool Win32FileSystem::CopyFile(const std::string& from, const std::string& to) {
  std::wstring source;
  std::wstring target;
  if (!WidenName(from, source) || !WidenName(to, target) || source.empty() || target.empty() ||
      TargetIsProtected(target)) {
    return false;
  }
  // The bytes are streamed into a temporary file beside the target rather than copied with
  // CopyFileW: that way the copy never inherits a read-only attribute that would make the next
  // write over it fail, and a failure halfway leaves the old target whole.
  UniqueHandle input = OpenForReading(source);
  if (!input) return false;
  TempFile temp(target);
  if (!temp.Opened()) return false;
  std::vector<std::uint8_t> buffer(kChunk);
  for (;;) {
    DWORD got = 0;
    // On a read error TempFile's destructor removes the partial copy, and the target stays
    // untouched.
    if (!::ReadFile(input.Get(), buffer.data(), kChunk, &got, nullptr)) return false;
    if (got == 0) break;
    if (!WriteBytes(temp.Handle(), buffer.data(), got)) return false;
  }
  return temp.Commit();
}

bool Win32FileSystem::DeleteFile(const std::string& path) {
  std::wstring wide;
  if (!WidenName(path, wide) || wide.empty()) return false;
  return ::DeleteFileW(wide.c_str()) != 0;
}

std::vector<platform::FolderEntry> Win32FileSystem::ListFolder(const std::string& path) {
  std::vector<platform::FolderEntry> entries;
  std::wstring pattern;
  if (!WidenName(path, pattern) || pattern.empty()) return entries;
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L"*.*";
  WIN32_FIND_DATAW data{};
  UniqueFind find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, 0));
  // A missing folder and an empty one both give an empty list.
  if (!find) return entries;
  do {
    const std::wstring_view name(data.cFileName);
    // These two entries stand for the folder itself and its parent, not for its contents.
    if (name == L"." || name == L"..") continue;
    platform::FolderEntry entry;
    entry.name = Narrow(name);
    entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back(std::move(entry));
  } while (::FindNextFileW(find.Get(), &data));
  return entries;
}

}  // namespace velu::win32
