#include "manifest.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <system_error>

#include "core/dates.h"
#include "core/text.h"
#include "md5.h"
#include "package/package.h"

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;
using velu::package::kStartupSoundGroup;

struct Word {
  const char* name;
  std::int32_t bit;
};
constexpr Word kPackageFlags[] = {
    {"RestartJawsDefault", package::package_flags::RestartJawsDefault},
    {"OfferVersionCheck", package::package_flags::OfferVersionCheck},
    {"CheckVersionAtStart", package::package_flags::CheckVersionAtStart},
    {"Certified", package::package_flags::Certified},
};
constexpr Word kFileFlags[] = {
    {"Optional", package::file_flags::Optional},
    {"AssociateDefaultJss", package::file_flags::AssociateDefaultJss},
    {"Compile", package::file_flags::Compile},
    {"Protected", package::file_flags::Protected},
};

template <std::size_t N>
std::string Words(const Word (&table)[N], std::int32_t flags) {
  std::string out;
  std::int32_t known = 0;
  for (const Word& w : table) {
    known |= w.bit;
    if (flags & w.bit) out += (out.empty() ? "" : " ") + std::string(w.name);
  }
  if (flags & ~known) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(flags & ~known));
    out += (out.empty() ? "" : " ") + std::string(hex);
  }
  return out;
}

struct Entry {
  std::string key;  // lower-cased
  std::string spelled;
  std::string value;
  int line = 0;
};

struct Section {
  std::string kind;  // "package", "group", "file"
  int line = 0;
  std::vector<Entry> entries;
};

class Checker {
 public:
  Checker(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}
  void Error(int line, const std::string& message) {
    found_.push_back({line, file_ + ":" + std::to_string(line) + ": " + message});
  }
  bool failed() const { return !found_.empty(); }
  // Hands the messages over in line order.
  void Flush() {
    std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found_) errors_.push_back(std::move(f.second));
    found_.clear();
  }

  // The value as it will be stored: it must fit Windows-1252.
  std::string Text(const Entry& e) {
    if (!text::Utf8ToCp1252(e.value)) Error(e.line, e.spelled + ": \"" + e.value + "\" cannot be written in Windows-1252");
    return e.value;
  }

  template <std::size_t N>
  std::int32_t Flags(const Word (&table)[N], const Entry& e) {
    std::int32_t flags = 0;
    std::string word;
    const auto take = [&] {
      if (word.empty()) return;
      bool found = false;
      for (const Word& w : table)
        if (text::LowerUtf8(w.name) == text::LowerUtf8(word)) flags |= w.bit, found = true;
      if (!found) {
        std::string known;
        for (const Word& w : table) known += (known.empty() ? "" : ", ") + std::string(w.name);
        Error(e.line, "unknown flag \"" + word + "\" (known: " + known + ")");
      }
      word.clear();
    };
    for (char c : e.value) {
      if (c == ' ' || c == '\t' || c == ',' || c == '|') take();
      else word += c;
    }
    take();
    return flags;
  }

 private:
  std::string file_;
  std::vector<std::string>& errors_;
  std::vector<std::pair<int, std::string>> found_;
};

std::string Unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == '\\')) {
      out += value[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

constexpr const char* kFolderMacros[] = {"%User%", "%AllUsers%", "%UserAppData%", "%AllUsersAppData%",
                                         "%MyDoc%", "%JawsScriptPath%"};

bool BeginsWithFolderMacro(const std::string& destination) {
  const std::string lower = text::LowerUtf8(destination);
  for (const char* macro : kFolderMacros)
    if (text::StartsWith(lower, text::LowerUtf8(macro))) return true;
  return false;
}

bool HasParentStep(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (text::Trim(std::string_view(path).substr(start, end - start)) == "..") return true;
    start = end + 1;
  }
  return false;
}

fs::path PathFromUtf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }
std::string Utf8FromPath(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace

std::string PackageFlagWords(std::int32_t flags) { return Words(kPackageFlags, flags); }
std::string FileFlagWords(std::int32_t flags) { return Words(kFileFlags, flags); }

std::int64_t LocalNow() {
  const std::time_t t = std::time(nullptr);
  const std::tm* tm = std::localtime(&t);
  if (tm == nullptr) return static_cast<std::int64_t>(t);
  core::CivilTime c;
  c.year = tm->tm_year + 1900, c.month = tm->tm_mon + 1, c.day = tm->tm_mday;
  c.hour = tm->tm_hour, c.minute = tm->tm_min, c.second = tm->tm_sec;
  return core::FromCivil(c);
}

std::optional<Manifest> ParseManifest(const fs::path& manifestPath, const std::string& content,
                                      std::int64_t now, std::vector<std::string>& errors) {
  Checker check(Utf8FromPath(manifestPath), errors);

  // --- lines into sections
  std::vector<Section> sections;
  std::size_t pos = 0;
  int lineNumber = 0;
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view trimmed = text::Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed[0] == '[') {
      if (trimmed.back() != ']') {
        check.Error(lineNumber, "a section header must end with \"]\"");
        continue;
      }
      const std::string name = text::LowerUtf8(text::Trim(trimmed.substr(1, trimmed.size() - 2)));
      if (name != "package" && name != "group" && name != "file") {
        check.Error(lineNumber, "unknown section " + std::string(trimmed) + " (known: [Package], [Group], [File])");
        sections.push_back({"unknown", lineNumber, {}});
        continue;
      }
      if (name == "package")
        for (const Section& s : sections)
          if (s.kind == "package") check.Error(lineNumber, "a second [Package] section (the first is at line " +
                                                               std::to_string(s.line) + ")");
      sections.push_back({name, lineNumber, {}});
      continue;
    }
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
      check.Error(lineNumber, "expected \"Key = Value\"");
      continue;
    }
    if (sections.empty()) {
      check.Error(lineNumber, "a key outside any section");
      continue;
    }
    Entry e;
    e.spelled = std::string(text::Trim(trimmed.substr(0, eq)));
    e.key = text::LowerUtf8(e.spelled);
    e.value = std::string(text::Trim(trimmed.substr(eq + 1)));
    e.line = lineNumber;
    Section& section = sections.back();
    if (section.kind == "unknown") continue;
    bool duplicate = false;
    for (const Entry& other : section.entries)
      if (other.key == e.key) {
        check.Error(lineNumber, e.spelled + " is given twice in this section (first at line " +
                                    std::to_string(other.line) + ")");
        duplicate = true;
      }
    if (!duplicate) section.entries.push_back(std::move(e));
  }

  // --- the sections' meaning
  Manifest m;
  m.creationDate = static_cast<std::int32_t>(now);
  const fs::path base = manifestPath.parent_path();
  bool sawPackage = false;
  struct PendingGroup {
    std::string name;
    int line;
  };
  std::vector<PendingGroup> fileGroups;  // parallel to m.files

  for (const Section& section : sections) {
    if (section.kind == "package") {
      sawPackage = true;
      const std::map<std::string, std::string*> texts = {
          {"applicationname", &m.applicationName}, {"applicationversion", &m.applicationVersion},
          {"recommendedwith", &m.recommendedWith}, {"recommendedjaws", &m.recommendedJaws},
          {"scriptname", &m.scriptName},           {"scriptversion", &m.scriptVersion},
          {"author", &m.author},                   {"contact", &m.contact},
          {"authorsite", &m.authorSite},           {"applicationsite", &m.applicationSite},
          {"creationlabel", &m.creationLabel},     {"updatesiteurl", &m.updateSiteUrl},
          {"reserved", &m.reserved}};
      for (const Entry& e : section.entries) {
        if (auto it = texts.find(e.key); it != texts.end()) {
          *it->second = check.Text(e);
        } else if (e.key == "comments") {
          Entry unescaped = e;
          unescaped.value = Unescape(e.value);
          m.comments = check.Text(unescaped);
        } else if (e.key == "flags") {
          m.packageFlags = check.Flags(kPackageFlags, e);
        } else if (e.key == "password") {
          const auto bytes = text::Utf8ToCp1252(e.value);
          if (!bytes) {
            check.Error(e.line, "Password cannot be written in Windows-1252");
          } else if (!bytes->empty()) {
            m.passwordHash = Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
          }
        } else if (e.key == "creationdate") {
          auto date = core::ParseDate("%yyyy-%mm-%dd %hh:%ii:%ss", e.value);
          if (!date) date = core::ParseDate("%yyyy-%mm-%dd", e.value);
          if (!date) check.Error(e.line, "CreationDate must read YYYY-MM-DD or YYYY-MM-DD hh:mm:ss (1970 to 2037)");
          else m.creationDate = static_cast<std::int32_t>(*date);
        } else {
          check.Error(e.line, "unknown key \"" + e.spelled + "\" in [Package]");
        }
      }
      if (m.applicationName.empty()) check.Error(section.line, "[Package] needs an ApplicationName");
      if (m.scriptName.empty()) check.Error(section.line, "[Package] needs a ScriptName");
      else if (m.scriptName.find_first_of("\\/:*?\"<>|") != std::string::npos)
        check.Error(section.line, "ScriptName names a folder: it cannot hold \\ / : * ? \" < > |");
    } else if (section.kind == "group") {
      ManifestGroup g;
      g.line = section.line;
      for (const Entry& e : section.entries) {
        if (e.key == "name") g.name = check.Text(e);
        else if (e.key == "aliases") g.alias = check.Text(e);
        else check.Error(e.line, "unknown key \"" + e.spelled + "\" in [Group] (known: Name, Aliases)");
      }
      if (g.name.empty()) check.Error(section.line, "[Group] needs a Name");
      for (const ManifestGroup& other : m.groups)
        if (!g.name.empty() && text::LowerUtf8(other.name) == text::LowerUtf8(g.name))
          check.Error(section.line, "a second group named \"" + g.name + "\" (the first is at line " +
                                        std::to_string(other.line) + ")");
      m.groups.push_back(std::move(g));
    } else if (section.kind == "file") {
      ManifestFile f;
      f.line = section.line;
      PendingGroup group{"", 0};
      bool hasSource = false, hasName = false, hasDestination = false;
      for (const Entry& e : section.entries) {
        if (e.key == "source") {
          hasSource = true;
          f.source = base / PathFromUtf8(e.value);
          std::error_code ec;
          const auto status = fs::status(f.source, ec);
          if (e.value.empty() || ec || !fs::is_regular_file(status)) {
            check.Error(e.line, "Source \"" + e.value + "\" is not a file (paths are relative to the manifest)");
          } else if (fs::file_size(f.source, ec) > 0x7FFFFFFF || ec) {
            check.Error(e.line, "Source \"" + e.value + "\" is 2 GiB or more");
          }
          if (!hasName) f.name = Utf8FromPath(PathFromUtf8(e.value).filename());
        } else if (e.key == "name") {
          hasName = true;
          f.name = check.Text(e);
          if (f.name.empty()) check.Error(e.line, "Name is empty");
        } else if (e.key == "destination") {
          hasDestination = true;
          std::string d = check.Text(e);
          for (char& c : d)
            if (c == '/') c = '\\';
          if (!d.empty() && d.back() != '\\') d += '\\';
          if (!BeginsWithFolderMacro(d)) {
            std::string macros;
            for (const char* macro : kFolderMacros) macros += (macros.empty() ? "" : " ") + std::string(macro);
            check.Error(e.line, "Destination must begin with a folder macro: " + macros);
          } else if (HasParentStep(d)) {
            check.Error(e.line, "Destination must not hold \"..\"");
          }
          f.destination = d;
        } else if (e.key == "group") {
          group = {e.value, e.line};
        } else if (e.key == "compileorder") {
          std::int32_t n = 0;
          const auto [end, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), n);
          if (ec != std::errc() || end != e.value.data() + e.value.size())
            check.Error(e.line, "CompileOrder must be a whole number");
          f.compileOrder = n;
        } else if (e.key == "flags") {
          f.flags = check.Flags(kFileFlags, e);
        } else if (e.key == "storage") {
          const std::string v = text::LowerUtf8(e.value);
          if (v == "compress") f.compress = true;
          else if (v == "store") f.compress = false;
          else check.Error(e.line, "Storage must be Compress or Store");
        } else {
          check.Error(e.line, "unknown key \"" + e.spelled +
                                  "\" in [File] (known: Source, Name, Destination, Group, CompileOrder, Flags, Storage)");
        }
      }
      if (!hasSource) check.Error(section.line, "[File] needs a Source");
      if (!hasDestination) check.Error(section.line, "[File] needs a Destination");
      if (group.line == 0) check.Error(section.line, "[File] needs a Group (a group's Name, or StartupSound)");
      if (hasSource && (f.name.empty() || f.name == "." || f.name.find("..") != std::string::npos ||
                        f.name.find_first_of("\\/:") != std::string::npos))
        check.Error(section.line, "file name \"" + f.name + "\" must be a plain name (no \\ / : or \"..\")");
      else if (hasSource && !hasName && !text::Utf8ToCp1252(f.name))
        check.Error(section.line, "file name \"" + f.name + "\" cannot be written in Windows-1252");
      m.files.push_back(std::move(f));
      fileGroups.push_back(group);
    }
  }

  if (!sawPackage) check.Error(1, "no [Package] section");
  if (m.groups.empty()) check.Error(lineNumber > 0 ? lineNumber : 1, "no [Group] section: a package needs one");
  if (m.files.empty()) check.Error(lineNumber > 0 ? lineNumber : 1, "no [File] section: a package needs one");

  // Groups by name, then one target per file.
  std::map<std::string, int> firstTarget;
  int startupSoundLine = 0;
  for (std::size_t i = 0; i < m.files.size(); ++i) {
    ManifestFile& f = m.files[i];
    const PendingGroup& g = fileGroups[i];
    if (g.line == 0) continue;
    if (text::LowerUtf8(g.name) == "startupsound") {
      f.group = kStartupSoundGroup;
      if (startupSoundLine != 0)
        check.Error(f.line, "a second StartupSound file (the first is at line " + std::to_string(startupSoundLine) + ")");
      else startupSoundLine = f.line;
      continue;
    }
    bool found = false;
    for (std::size_t k = 0; k < m.groups.size(); ++k)
      if (text::LowerUtf8(m.groups[k].name) == text::LowerUtf8(g.name)) {
        f.group = static_cast<std::int32_t>(k);
        found = true;
        break;
      }
    if (!found) {
      check.Error(g.line, "no [Group] named \"" + g.name + "\"");
      continue;
    }
    const std::string target = std::to_string(f.group) + "|" + text::LowerUtf8(f.destination + f.name);
    if (auto [it, inserted] = firstTarget.emplace(target, f.line); !inserted)
      check.Error(f.line, "two files with one target: " + f.destination + f.name + " (also at line " +
                              std::to_string(it->second) + ")");
  }

  if (check.failed()) {
    check.Flush();
    return std::nullopt;
  }
  return m;
}

}  // namespace velu::velupack
