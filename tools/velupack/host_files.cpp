/*
 * Gives velupack files on the host through std::filesystem. Loose helpers read, diagnose, compare
 * and atomically write files, and HostFileSystem implements the platform FileSystem interface with
 * them, its WriteAll and CopyFile going through WriteFileAtomically. Paths arrive as UTF-8 strings
 * and pass through P; failures come back as false, nullptr or an empty result, with words built by
 * Words where a reason is given.
 */
#include "host_files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;

// Builds the path from a u8string so the bytes are taken as UTF-8 rather than in the local code
// page.
fs::path P(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class HostInputFile final : public platform::InputFile {
 public:
  HostInputFile(std::ifstream in, std::uint64_t size) : in_(std::move(in)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool Seek(std::uint64_t position) override {
    if (position > size_) return false;
    // clear() drops an end-of-file state left by an earlier Read, which would otherwise make seekg
    // fail.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(position));
    position_ = position;
    return static_cast<bool>(in_);
  }
  std::uint64_t Position() const override { return position_; }
  std::size_t Read(std::uint8_t* buffer, std::size_t length) override {
    in_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length));
    // gcount is the bytes actually read, fewer than length at the end of the file, so position_
    // stays exact.
    const auto got = static_cast<std::size_t>(in_.gcount());
    position_ += got;
    return got;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

// A system error in words of our own: the system's text may come in the local code page, and
// everything velupack prints is UTF-8.
std::string Words(std::error_code ec) {
  using std::errc;
  const struct {
    errc code;
    const char* words;
  } known[] = {
      {errc::no_such_file_or_directory, "no such file or folder"},
      {errc::permission_denied, "access denied"},
      {errc::is_a_directory, "it is a folder"},
      {errc::not_a_directory, "a part of the path is not a folder"},
      {errc::no_space_on_device, "the disk is full"},
      {errc::read_only_file_system, "the disk is read-only"},
      {errc::device_or_resource_busy, "the file is in use"},
      {errc::text_file_busy, "the file is in use"},
      {errc::filename_too_long, "the path is too long"},
      {errc::too_many_files_open, "too many open files"},
      {errc::io_error, "input/output error"},
  };
  for (const auto& k : known)
    if (ec == k.code) return k.words;
  const std::string message = ec.message();
  // A message with any non-ASCII byte may be in the local code page, so only its number is shown.
  for (unsigned char c : message)
    if (c >= 0x80) return "system error " + std::to_string(ec.value());
  return message;
}

// errno 0 becomes EIO, so a failed stream never maps to a success code.
std::error_code LastErrno() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

}  // namespace

std::string WhyUnreadable(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return ec ? Words(ec) : "no such file or folder";
  if (fs::is_directory(status)) return "it is a folder";
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Words(LastErrno());
  return "it cannot be read to its end";
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = "it is a folder";
    return false;
  }
  // A new name beside the target: on the same disk, so that the rename replaces it in one step.
  static unsigned counter = 0;
  std::random_device random;
  fs::path temporary;
  for (int attempt = 0;; ++attempt) {
    temporary = path;
    // The name is the target's path plus a random number and a counter shared by all calls, e.g.
    // "a.exe.velupack-48213-1.tmp"; a taken name is retried, up to 102 tries.
    temporary += ".velupack-" + std::to_string(random() % 1000000u) + "-" + std::to_string(++counter) + ".tmp";
    if (!fs::exists(temporary, ec) && !ec) break;
    if (attempt > 100) {
      error = "no free temporary name beside it";
      return false;
    }
  }
  // Every failure after this point removes the temporary, its own errors ignored, and reports the
  // error in words.
  const auto fail = [&](std::error_code why) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    error = Words(why);
    return false;
  };
  {
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return fail(LastErrno());
    if (!bytes.empty()) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flush and close are each checked: a full disk may show only when buffered bytes are written.
    out.flush();
    if (!out) return fail(LastErrno());
    out.close();
    if (!out) return fail(LastErrno());
  }
  // The old file's permissions stay (an executable stays executable).
  if (const auto old = fs::status(path, ec); !ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
  fs::rename(temporary, path, ec);
  if (ec) return fail(ec);
  return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
  std::error_code ec;
  // The size is read first and the read must return exactly that many bytes, so a file that
  // shrinks or fails midway gives false.
  const auto size = fs::file_size(path, ec);
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<std::uintmax_t>(in.gcount()) == size;
}

platform::PathInfo HostFileSystem::Query(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(P(path), ec);
  // A missing path or one whose status cannot be read gives a default PathInfo; a folder has size
  // 0, and a file whose size cannot be read reports 0.
  if (ec || !fs::exists(status)) return {};
  if (fs::is_directory(status)) return {platform::PathKind::Folder, 0};
  const auto size = fs::file_size(P(path), ec);
  return {platform::PathKind::File, ec ? 0 : static_cast<std::uint64_t>(size)};
}

std::unique_ptr<platform::InputFile> HostFileSystem::OpenRead(const std::string& path) {
  const platform::PathInfo info = Query(path);
  if (info.kind != platform::PathKind::File) return nullptr;
  std::ifstream in(P(path), std::ios::binary);
  if (!in) return nullptr;
  return std::make_unique<HostInputFile>(std::move(in), info.size);
}

bool HostFileSystem::ReadAll(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t maxBytes) {
  const platform::PathInfo info = Query(path);
  // The limit is checked before reading, and a file whose length changed since Query is refused.
  if (info.kind != platform::PathKind::File || info.size > maxBytes) return false;
  std::string bytes;
  if (!ReadWholeFile(P(path), bytes) || bytes.size() != info.size) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool HostFileSystem::WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) {
  std::string error;
  return WriteFileAtomically(P(path), std::string_view(reinterpret_cast<const char*>(data), length), error);
}

bool HostFileSystem::CreateFolder(const std::string& path) {
  std::error_code ec;
  // create_directory returns false when the folder already exists, so an existing folder counts as
  // failure.
  return fs::create_directory(P(path), ec) && !ec;
}

bool HostFileSystem::CopyFile(const std::string& from, const std::string& to) {
  std::vector<std::uint8_t> bytes;
  // Copying reads the whole source into memory and refuses sources over 0x7FFFFFFF bytes.
  return ReadAll(from, bytes, 0x7FFFFFFF) && WriteAll(to, bytes.data(), bytes.size());
}

bool HostFileSystem::DeleteFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(P(path), ec) && !ec;
}

std::vector<platform::FolderEntry> HostFileSystem::ListFolder(const std::string& path) {
  std::vector<platform::FolderEntry> entries;
  std::error_code ec;
  // Listing stops at the first error, including one from is_directory, and returns the entries
  // gathered so far, in directory order.
  for (fs::directory_iterator it(P(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::u8string name = it->path().filename().u8string();
    entries.push_back({std::string(name.begin(), name.end()), it->is_directory(ec)});
  }
  return entries;
}

}  // namespace velu::velupack
