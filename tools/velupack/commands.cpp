#include "commands.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

#include "builder.h"
#include "core/dates.h"
#include "core/log.h"
#include "core/text.h"
#include "host_files.h"
#include "manifest.h"
#include "md5.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "package/password.h"

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;
using package::FileEntry;
using package::Package;

constexpr const char* kUsage =
    "usage:\n"
    "  velupack build MANIFEST [-o Setup.exe] [--stub VeLu.exe]\n"
    "  velupack inspect Setup.exe\n"
    "  velupack verify Setup.exe\n"
    "  velupack extract Setup.exe DIR [--password TEXT]\n"
    "  velupack merge-preview ...\n";

fs::path P(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string U(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

class Md5Crypto final : public platform::Crypto {
 public:
  std::string Md5Hex(const std::uint8_t* data, std::size_t length) override {
    return velupack::Md5Hex(data, length);
  }
};

bool ReadFile(const fs::path& path, std::string& out) { return ReadWholeFile(path, out); }

// The installer's own reader, over the host's files.
struct Opened {
  HostFileSystem files;
  LogOnlyUi ui;
  core::Log log{ui};
  Package package;
  package::ScanResult result = package::ScanResult::Invalid;
};

bool Open(const std::string& path, Opened& o, std::ostream& err) {
  o.result = package::ScanPackage(o.package, o.files, o.ui, o.log, path);
  if (o.result == package::ScanResult::Ok) return true;
  if (o.result == package::ScanResult::OutOfMemory) err << "velupack: " << path << ": not enough memory\n";
  else err << "velupack: " << path << ": no valid package (the installer would say the data is damaged)\n";
  for (const std::string& line : o.ui.logLines) err << "  | " << line << "\n";
  return false;
}

std::string GroupLabel(const Package& p, std::int32_t group) {
  if (group == package::kStartupSoundGroup) return "startup sound";
  if (group >= 0 && static_cast<std::size_t>(group) < p.groups.size())
    return "Jaws " + p.groups[static_cast<std::size_t>(group)].name;
  return "no group (" + std::to_string(group) + ")";
}

int Build(const std::vector<std::string>& args, const std::string& selfPath, std::ostream& out, std::ostream& err) {
  std::string manifestArg, output = "Setup.exe", stubArg;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "--stub") && i + 1 < args.size()) {
      (args[i] == "-o" ? output : stubArg) = args[i + 1];
      ++i;
    } else if (manifestArg.empty() && !args[i].empty() && args[i][0] != '-') {
      manifestArg = args[i];
    } else {
      err << "velupack build: unexpected argument \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  if (manifestArg.empty()) {
    err << kUsage;
    return 2;
  }
  std::string content;
  if (!ReadFile(P(manifestArg), content)) {
    err << "velupack: cannot read the manifest " << manifestArg << "\n";
    return 1;
  }
  std::vector<std::string> errors;
  const auto manifest = ParseManifest(P(manifestArg), content, LocalNow(), errors);
  if (!manifest) {
    for (const std::string& e : errors) err << e << "\n";
    err << "velupack: nothing written (" << errors.size() << (errors.size() == 1 ? " mistake)\n" : " mistakes)\n");
    return 1;
  }

  fs::path stubPath = stubArg.empty() ? P(selfPath).parent_path() / "VeLu.exe" : P(stubArg);
  std::string stubBytes;
  std::error_code ec;
  if (stubArg.empty() && !fs::is_regular_file(stubPath, ec)) {
    err << "velupack: no VeLu.exe next to velupack: name the installer with --stub VeLu.exe\n";
    return 1;
  }
  if (!ReadFile(stubPath, stubBytes) || stubBytes.empty()) {
    err << "velupack: cannot read the stub " << U(stubPath) << "\n";
    return 1;
  }
  const std::string marker = package::PackageMarker();
  if (std::search(stubBytes.begin(), stubBytes.end(), marker.begin(), marker.end()) != stubBytes.end()) {
    err << "velupack: the stub " << U(stubPath) << " already carries a package: use the bare VeLu.exe\n";
    return 1;
  }
  std::vector<BuiltFile> built;
  std::string error;
  if (!BuildInstaller(*manifest, std::vector<std::uint8_t>(stubBytes.begin(), stubBytes.end()), P(output), built,
                      error)) {
    err << "velupack: " << error << "\n";
    return 1;
  }
  std::int64_t total = 0, stored = 0;
  for (const BuiltFile& f : built) {
    out << "  " << f.name << ": " << f.size << " bytes"
        << (f.packedSize != f.size ? ", packed to " + std::to_string(f.packedSize) : std::string(", stored")) << "\n";
    total += f.size;
    stored += f.packedSize;
  }
  out << "Wrote " << output << ": " << manifest->groups.size() << " group(s), " << built.size() << " file(s), "
      << total << " bytes in " << stored << "\n";
  return 0;
}

int Inspect(const std::string& path, std::ostream& out, std::ostream& err) {
  Opened o;
  if (!Open(path, o, err)) return 1;
  const Package& p = o.package;
  const package::PackageInfo& i = p.info;
  out << "Package " << path << "\n";
  const auto field = [&](const char* name, const std::string& value) {
    out << "  " << name << ": " << value << "\n";
  };
  field("Created", core::FormatDate("%yyyy-%mm-%dd %hh:%ii:%ss", i.creationDate) +
                       (i.creationLabel.empty() ? "" : " (label \"" + i.creationLabel + "\")"));
  field("Application", i.applicationName + (i.applicationVersion.empty() ? "" : " " + i.applicationVersion));
  field("Recommended with", i.recommendedWith);
  field("Recommended JAWS", i.recommendedJaws);
  field("Script name", i.scriptName);
  field("Script version", i.scriptVersion);
  field("Author", i.author);
  field("Contact", i.contact);
  field("Author site", i.authorSite);
  field("Application site", i.applicationSite);
  field("Update site", i.updateSiteUrl);
  field("Flags", PackageFlagWords(i.packageFlags));
  field("Password", i.passwordHash.empty() ? "none" : "MD5 " + i.passwordHash);
  field("Comments", text::ReplaceAll(i.comments, "\n", "\\n"));
  out << "Groups\n";
  for (std::size_t g = 0; g < p.groups.size(); ++g)
    out << "  " << g << ": Jaws " << p.groups[g].name << "  aliases: " << p.groups[g].alias << "\n";
  out << "Files\n";
  for (std::size_t f = 0; f < p.files.size(); ++f) {
    const FileEntry& e = p.files[f];
    out << "  " << f << ": " << e.destination << e.name << "  [" << GroupLabel(p, e.group) << "]";
    if (e.Has(package::file_flags::Protected)) out << "  PROTECTED";
    out << "\n     size " << e.size << ", "
        << (e.size == e.packedSize ? std::string("stored") : "packed " + std::to_string(e.packedSize))
        << ", compile order " << e.compileOrder << ", flags " << (e.flags ? FileFlagWords(e.flags) : std::string("none")) << ", at "
        << e.dataOffset << "\n";
  }
  return 0;
}

int Verify(const std::string& path, std::ostream& out, std::ostream& err) {
  Opened o;
  if (!Open(path, o, err)) return 1;
  int failures = 0;
  for (const FileEntry& e : o.package.files) {
    const std::size_t before = o.ui.logLines.size();
    if (package::ExtractFile(o.package, o.files, o.log, &e, "", true)) {
      out << "  ok    " << e.name << " [" << GroupLabel(o.package, e.group) << "]\n";
      continue;
    }
    ++failures;
    out << "  FAIL  " << e.name << " [" << GroupLabel(o.package, e.group) << "]\n";
    for (std::size_t l = before; l < o.ui.logLines.size(); ++l) out << "        | " << o.ui.logLines[l] << "\n";
  }
  if (failures > 0) {
    err << "velupack: " << failures << " file(s) of " << path << " cannot be read back\n";
    return 1;
  }
  out << "All " << o.package.files.size() << " file(s) read back.\n";
  return 0;
}

std::string FolderName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) out += (c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) !=
                                                        std::string_view::npos)
                                          ? '_'
                                          : static_cast<char>(c);
  if (out.empty() || out == "." || out == "..") out = "_";
  return out;
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string setup, dir, password;
  bool hasPassword = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--password" && i + 1 < args.size()) {
      password = args[++i];
      hasPassword = true;
    } else if (setup.empty()) {
      setup = args[i];
    } else if (dir.empty()) {
      dir = args[i];
    } else {
      err << "velupack extract: unexpected argument \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  if (setup.empty() || dir.empty()) {
    err << kUsage;
    return 2;
  }
  Opened o;
  if (!Open(setup, o, err)) return 1;
  Package& p = o.package;
  Md5Crypto crypto;
  // The installer's rule: the password's digest, or an empty entry when the package has none.
  const bool unlocked = package::PasswordMatches(crypto, p.info.passwordHash, password);
  if (hasPassword && !unlocked) {
    err << "velupack: wrong password: nothing extracted\n";
    return 1;
  }

  // One folder per group; group names are the author's text, made safe as folder names.
  std::map<std::int32_t, std::string> folders;
  std::set<std::string> taken;
  for (std::size_t g = 0; g < p.groups.size(); ++g) {
    std::string name = FolderName("Jaws " + p.groups[g].name);
    if (!taken.insert(text::LowerUtf8(name)).second) name += "-" + std::to_string(g);
    taken.insert(text::LowerUtf8(name));
    folders[static_cast<std::int32_t>(g)] = name;
  }

  int failures = 0, skipped = 0, written = 0;
  for (const FileEntry& e : p.files) {
    if (e.Has(package::file_flags::Protected) && !unlocked) {
      out << "  skipped (protected; give --password): " << e.name << "\n";
      ++skipped;
      continue;
    }
    std::string folder;
    if (e.group == package::kStartupSoundGroup) folder = "StartupSound";
    else if (auto it = folders.find(e.group); it != folders.end()) folder = it->second;
    else folder = "NoGroup";
    const fs::path target = P(dir) / P(folder) / P(e.name);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const std::size_t before = o.ui.logLines.size();
    if (ec || !package::ExtractFile(p, o.files, o.log, &e, U(target), false)) {
      ++failures;
      out << "  FAIL  " << U(target) << "\n";
      for (std::size_t l = before; l < o.ui.logLines.size(); ++l) out << "        | " << o.ui.logLines[l] << "\n";
      continue;
    }
    ++written;
    out << "  " << U(target) << "\n";
  }
  out << "Extracted " << written << " file(s)";
  if (skipped) out << ", " << skipped << " protected file(s) left out";
  out << ".\n";
  if (failures) {
    err << "velupack: " << failures << " file(s) could not be extracted\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunVelupack(const std::vector<std::string>& args, const std::string& selfPath, std::ostream& out,
                std::ostream& err) {
  if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
    (args.empty() ? err : out) << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::string& command = args[0];
  if (command == "build") return Build(args, selfPath, out, err);
  if (command == "inspect" && args.size() == 2) return Inspect(args[1], out, err);
  if (command == "verify" && args.size() == 2) return Verify(args[1], out, err);
  if (command == "extract") return Extract(args, out, err);
  err << "velupack: unknown command or wrong arguments: " << command << "\n" << kUsage;
  return 2;
}

}  // namespace velu::velupack
