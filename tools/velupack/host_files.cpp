#include "host_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;

fs::path P(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class HostInputFile final : public platform::InputFile {
 public:
  HostInputFile(std::ifstream in, std::uint64_t size) : in_(std::move(in)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool Seek(std::uint64_t position) override {
    if (position > size_) return false;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(position));
    position_ = position;
    return static_cast<bool>(in_);
  }
  std::uint64_t Position() const override { return position_; }
  std::size_t Read(std::uint8_t* buffer, std::size_t length) override {
    in_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length));
    const auto got = static_cast<std::size_t>(in_.gcount());
    position_ += got;
    return got;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

}  // namespace

bool ReadWholeFile(const fs::path& path, std::string& out) {
  std::error_code ec;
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
  if (info.kind != platform::PathKind::File || info.size > maxBytes) return false;
  std::string bytes;
  if (!ReadWholeFile(P(path), bytes) || bytes.size() != info.size) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool HostFileSystem::WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) {
  fs::path temporary = P(path);
  temporary += ".velupack-tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (length > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, P(path), ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

bool HostFileSystem::CreateFolder(const std::string& path) {
  std::error_code ec;
  return fs::create_directory(P(path), ec) && !ec;
}

bool HostFileSystem::CopyFile(const std::string& from, const std::string& to) {
  std::vector<std::uint8_t> bytes;
  return ReadAll(from, bytes, 0x7FFFFFFF) && WriteAll(to, bytes.data(), bytes.size());
}

bool HostFileSystem::DeleteFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(P(path), ec) && !ec;
}

std::vector<platform::FolderEntry> HostFileSystem::ListFolder(const std::string& path) {
  std::vector<platform::FolderEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(P(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::u8string name = it->path().filename().u8string();
    entries.push_back({std::string(name.begin(), name.end()), it->is_directory(ec)});
  }
  return entries;
}

}  // namespace velu::velupack
