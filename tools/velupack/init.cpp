#include "init.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "core/fatal.h"
#include "core/text.h"
#include "host_files.h"
#include "manifest.h"

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;

// The command the author types next, as their console knows it.
#ifdef _WIN32
constexpr const char* kCommand = "velupack.exe";
#else
constexpr const char* kCommand = "velupack";
#endif

// What a JAWS settings folder holds that a script pack brings. Left out for want of certainty
// about what JAWS reads from there: .qsh and .qsd (Quick Settings help?), .jbt (braille
// tables), .sbl (a synthesizer's symbols), and .ini (some scripts keep their settings in one,
// but so do most other tools). Layered keys live in the key map; the .jsb is in the table for
// compiled scripts shipped without their source (see IsCompiledFromItsSource).
constexpr JawsFileKind kJawsFileKinds[] = {
    {".jss", "script source"},
    {".jsh", "script header"},
    {".jsm", "script messages"},
    {".jsd", "script documentation"},
    {".jsb", "compiled script, when its .jss is not beside it"},
    {".jkm", "key map (layered keys included)"},
    {".jcf", "configuration"},
    {".jsi", "script settings"},
    {".jdf", "dictionary"},
    {".jgf", "graphics labels"},
    {".jff", "frames"},
    {".jbs", "braille structure"},
    {".qs", "Quick Settings"},
    {".qsm", "Quick Settings messages"},
    {".smf", "speech and sounds scheme"},
    {".vpf", "voice profile"},
};

// Folders of version control (lower case); any other folder whose name starts with a dot is
// hidden, and left out too.
constexpr const char* kVersionControlFolders[] = {".git", ".svn", ".hg", ".bzr", "cvs", "_darcs"};

std::string U(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

std::string Lower(const fs::path& p) { return text::LowerUtf8(U(p)); }

// A path below the folder init reads as the summary shows it: "/" between folders.
std::string Shown(const fs::path& relative) {
  const std::u8string generic = relative.generic_u8string();
  const std::string shown(generic.begin(), generic.end());
  return text::IsUtf8(shown) ? shown : text::Cp1252ToUtf8(shown);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// --- versions in folder names ------------------------------------------------------------------

struct Version {
  int major = 0;
  std::string text;  // as written: "2024", "13.0"
};

// A JAWS version at `at` of the lower-cased `s`: a year from 2018 (when the versions took the
// year's name) or 10 to 18, with any minor numbers (".0"); `at` moves past it.
std::optional<Version> ReadVersion(std::string_view s, std::size_t& at) {
  std::size_t end = at;
  while (end < s.size() && IsDigit(s[end])) ++end;
  const std::string_view digits = s.substr(at, end - at);
  if (digits.size() != 2 && digits.size() != 4) return std::nullopt;  // before any sum: no overflow
  Version v;
  for (char c : digits) v.major = v.major * 10 + (c - '0');
  const bool year = digits.size() == 4 && v.major >= 2018 && v.major <= 2099;
  const bool before = digits.size() == 2 && v.major >= 10 && v.major <= 18;
  if (!year && !before) return std::nullopt;
  while (end + 1 < s.size() && s[end] == '.' && IsDigit(s[end + 1])) {
    ++end;
    while (end < s.size() && IsDigit(s[end])) ++end;
  }
  v.text = std::string(s.substr(at, end - at));
  at = end;
  return v;
}

std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && s[at] == ' ') ++at;
  return at;
}

// The JAWS versions a folder's name stands for.
struct VersionRange {
  Version low, high;
  bool later = false;  // "2024+"
  std::string Name() const {
    return low.text + (high.text != low.text ? "-" + high.text : "") + (later ? "+" : "");
  }
};

std::optional<VersionRange> ReadVersionFolder(std::string_view folderName) {
  std::string s;
  for (char c : folderName) s += LowerAscii(c);
  std::size_t at = 0;
  for (const char* prefix : {"jaws", "jfw"}) {
    if (text::StartsWith(s, prefix)) {
      at = std::string_view(prefix).size();
      while (at < s.size() && (s[at] == ' ' || s[at] == '_' || s[at] == '-')) ++at;
      break;
    }
  }
  const auto low = ReadVersion(s, at);
  if (!low) return std::nullopt;
  if (at == s.size()) return VersionRange{*low, *low, false};
  if (s.substr(at) == "+") return VersionRange{*low, *low, true};
  // A range: "-", "_", an en dash or "to", blanks allowed around it.
  at = SkipBlanks(s, at);
  if (s.compare(at, 1, "-") == 0 || s.compare(at, 1, "_") == 0) at += 1;
  else if (s.compare(at, 3, "\xE2\x80\x93") == 0) at += 3;
  else if (s.compare(at, 2, "to") == 0) at += 2;
  else return std::nullopt;
  at = SkipBlanks(s, at);
  const auto high = ReadVersion(s, at);
  if (!high || at != s.size() || high->major <= low->major) return std::nullopt;
  return VersionRange{*low, *high, false};
}

// --- where a file goes --------------------------------------------------------------------------

// The language code a folder name stands for ("deu", "DEU"), or "".
std::string LanguageOf(const fs::path& folderName) {
  const std::string code = Lower(folderName);
  return core::IsJawsLanguageCode(code) ? code : "";
}

// Where a file goes, from its path below its group's folder (or below the whole folder): its
// language, when it lies in "<code>/" or "lang/<code>/", and the folders its destination keeps
// below %JawsScriptPath% (those after the language's).
struct Placed {
  std::string language;
  fs::path folders;
};
Placed Place(const fs::path& relative) {
  std::vector<fs::path> steps(relative.begin(), relative.end());
  steps.pop_back();  // the file name
  Placed placed;
  std::size_t skip = 0;
  if (!steps.empty()) placed.language = LanguageOf(steps[0]);
  if (!placed.language.empty()) {
    skip = 1;
  } else if (steps.size() >= 2 && Lower(steps[0]) == "lang") {
    placed.language = LanguageOf(steps[1]);
    if (!placed.language.empty()) skip = 2;
  }
  for (std::size_t k = skip; k < steps.size(); ++k) placed.folders /= steps[k];
  return placed;
}

// The folders below the settings folder as the destination writes them: "docs\\sub".
std::string Backslashed(const fs::path& folders) {
  std::string out;
  for (const fs::path& step : folders) out += (out.empty() ? "" : "\\") + U(step);
  return out;
}

std::string DestinationFor(const fs::path& folders) {
  const std::string below = Backslashed(folders);
  return "%JawsScriptPath%" + (below.empty() ? "" : "\\" + below);
}

// The path of `file` as the manifest's Source: relative to the manifest's folder, "/" between
// folders (read the same on every system).
std::string SourceFor(const fs::path& file, const fs::path& manifestFolder) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  fs::path relative = fs::relative(absolute, manifestFolder, ec);
  if (ec || relative.empty()) relative = absolute;
  const std::u8string generic = relative.generic_u8string();
  return std::string(generic.begin(), generic.end());
}

// --- the walk -----------------------------------------------------------------------------------

struct LeftOut {
  fs::path path;  // relative to the folder init reads
  bool folder = false;
  std::string note;
};

struct Walked {
  std::vector<fs::path> files;  // relative to the folder init reads, in name order
  std::vector<LeftOut> leftOut;
};

// Why a folder is left out whole, or "".
std::string FolderLeftOut(const fs::directory_entry& entry) {
  const std::string name = Lower(entry.path().filename());
  std::error_code ec;
  if (entry.is_symlink(ec)) return "a link to a folder: not followed";
  for (const char* vcs : kVersionControlFolders)
    if (name == vcs) return "version control: none of its files";
  if (!name.empty() && name[0] == '.') return "a hidden folder: none of its files";
  return {};
}

void Walk(const fs::path& folder, const fs::path& below, const fs::path& manifest, Walked& out) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder / below, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  // A folder that cannot be read (whole) is said, never passed over in silence.
  if (ec) out.leftOut.push_back({below.empty() ? fs::path(".") : below, true, "cannot be read: " + ec.message()});
  // Name order, case disregarded, as a folder listing shows them.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const std::string la = Lower(a.path().filename()), lb = Lower(b.path().filename());
    return la != lb ? la < lb : a.path().filename() < b.path().filename();
  });
  for (const fs::directory_entry& entry : entries) {
    const fs::path relative = below.empty() ? entry.path().filename() : below / entry.path().filename();
    std::error_code kindEc;
    if (entry.is_directory(kindEc)) {
      if (const std::string why = FolderLeftOut(entry); !why.empty()) out.leftOut.push_back({relative, true, why});
      else Walk(folder, relative, manifest, out);
    } else if (entry.is_regular_file(kindEc) && !SameFile(entry.path(), manifest)) {
      const std::string name = U(entry.path().filename());
      if (!name.empty() && name[0] == '.') out.leftOut.push_back({relative, false, ""});
      else out.files.push_back(relative);
    }
  }
}

// A .jsb beside the .jss of the same name: the installer compiles the source into it.
bool IsCompiledFromItsSource(const fs::path& relative, const std::set<std::string>& lowerPaths) {
  if (Lower(relative.extension()) != ".jsb") return false;
  fs::path source = relative;
  source.replace_extension(".jss");
  return lowerPaths.count(Lower(source)) > 0;
}

bool IsMergeFile(const std::string& lowerName) { return text::EndsWith(lowerName, ".velumerge.jss"); }

bool IsReadme(const fs::path& path) { return text::StartsWith(Lower(path.filename()), "readme"); }

// A document the author might ship on purpose: the example of the left-out list.
bool IsDocument(const fs::path& path) {
  const std::string extension = Lower(path.extension());
  for (const char* document : {".md", ".txt", ".htm", ".html", ".pdf", ".rtf", ".doc", ".docx"})
    if (extension == document) return true;
  return false;
}

// --- the manifest -------------------------------------------------------------------------------

struct Group {
  std::string name;
  VersionRange versions;  // for the order, newest first
  std::vector<std::string> folders;
  std::vector<fs::path> files;  // relative to the folder init reads
};

// One [File] record as init writes it.
struct Record {
  fs::path path;   // relative to the folder init reads
  int group = -1;  // its group's index, or -1 for a file of every group
  Placed placed;
};

void AppendFile(std::string& out, const std::string& source, const Placed& placed, const std::string& groups) {
  const std::string lower = text::LowerUtf8(text::FileNamePart(source));
  out += "[File]\nSource = " + source + "\nDestination = " + DestinationFor(placed.folders) + "\nGroup = " + groups + "\n";
  if (!placed.language.empty()) out += "Language = " + placed.language + "\n";
  if (IsMergeFile(lower)) out += "Flags = AssociateDefaultJss\n";
  else if (text::EndsWith(lower, ".jss")) out += "Flags = Compile\n";
  out += "\n";
}

// Said once per kept sub-folder, before its first file.
void NoteKeptFolder(std::string& out, const Placed& placed, std::set<std::string>& noted,
                    std::vector<std::string>& keptFolders) {
  if (placed.folders.empty()) return;
  const std::string folders = Backslashed(placed.folders);
  if (!noted.insert(placed.language + "|" + text::LowerUtf8(folders)).second) return;
  if (std::find(keptFolders.begin(), keptFolders.end(), folders) == keptFolders.end()) keptFolders.push_back(folders);
  out += "; The folder " + folders + " is kept as a sub-folder of the settings folder, as it is here. JAWS\n"
         "; reads most of its files from the settings folder itself: to put a file there, write\n"
         "; Destination = %JawsScriptPath%.\n";
}

// The name of the main script, the source it comes from and its header's version.
struct MainScript {
  std::string name, source, version;
  fs::path path;  // relative to the folder init reads
};
MainScript FindMainScript(const std::vector<Record>& records, const fs::path& folder, const fs::path& manifestFolder) {
  std::vector<const Record*> scripts;
  std::set<std::string> stems, keyMaps;
  for (const Record& r : records) {
    const std::string lower = Lower(r.path.filename());
    if (text::EndsWith(lower, ".jkm")) keyMaps.insert(Lower(r.path.stem()));
    if (!text::EndsWith(lower, ".jss") || IsMergeFile(lower)) continue;
    scripts.push_back(&r);
    stems.insert(Lower(r.path.stem()));
  }
  // The copy read: the newest group's, else the one of every group; one without a language first.
  std::stable_sort(scripts.begin(), scripts.end(), [](const Record* a, const Record* b) {
    const auto rank = [](const Record* r) {
      return std::make_pair(r->group < 0 ? 1 << 30 : r->group, r->placed.language.empty() ? 0 : 1);
    };
    return rank(a) < rank(b);
  });
  std::string main;
  if (stems.size() == 1) {
    main = *stems.begin();
  } else {
    // Several scripts: the application's is the one with a key map.
    std::vector<std::string> mapped;
    std::set_intersection(stems.begin(), stems.end(), keyMaps.begin(), keyMaps.end(), std::back_inserter(mapped));
    if (mapped.size() == 1) main = mapped[0];
  }
  MainScript found;
  if (main.empty()) return found;
  for (const Record* r : scripts) {
    if (Lower(r->path.stem()) != main) continue;
    const std::string name = U(r->path.stem());
    if (name.empty() || !WindowsNameProblem(name).empty() || !text::Utf8ToCp1252(name) ||
        (name.front() == '<' && name.back() == '>'))
      return found;
    found.name = name;
    found.source = SourceFor(folder / r->path, manifestFolder);
    found.path = r->path;
    std::string script;
    if (ReadWholeFile(folder / r->path, script)) found.version = ScriptVersionFromHeader(script);
    return found;
  }
  return found;
}

}  // namespace

std::span<const JawsFileKind> JawsFileKinds() { return kJawsFileKinds; }

const JawsFileKind* JawsFileKindOf(std::string_view fileName) {
  const std::string lower = text::LowerUtf8(fileName);
  for (const JawsFileKind& kind : kJawsFileKinds)
    if (text::EndsWith(lower, kind.extension) && lower.size() > std::string_view(kind.extension).size()) return &kind;
  return nullptr;
}

std::optional<std::string> JawsVersionGroupName(std::string_view folderName) {
  const auto range = ReadVersionFolder(folderName);
  return range ? std::optional<std::string>(range->Name()) : std::nullopt;
}

std::string ScriptVersionFromHeader(std::string_view script) {
  if (text::StartsWithUtf8Bom(script)) script.remove_prefix(text::kUtf8Bom.size());
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t end = script.find('\n', pos);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;  // a blank line
    if (line[first] != ';') break;                   // the first line of code ends the header
    std::string lower;
    for (char c : line.substr(first)) lower += LowerAscii(c);
    std::size_t at = lower.find_first_not_of("; \t");
    if (at == std::string::npos) continue;
    if (lower[at] == '@') ++at;
    if (lower.compare(at, 6, "script") == 0) {
      at += 6;
      while (at < lower.size() && (lower[at] == ' ' || lower[at] == '_' || lower[at] == '-')) ++at;
    }
    if (lower.compare(at, 7, "version") != 0) continue;
    at += 7;
    while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t')) ++at;
    if (at < lower.size() && (lower[at] == ':' || lower[at] == '=')) ++at;
    while (at < lower.size() && (lower[at] == ' ' || lower[at] == '\t')) ++at;
    if (at + 1 < lower.size() && lower[at] == 'v' && IsDigit(lower[at + 1])) ++at;
    if (at >= lower.size() || !IsDigit(lower[at])) continue;
    const std::string_view original = line.substr(first);
    std::size_t stop = at;
    while (stop < original.size() &&
           (std::isalnum(static_cast<unsigned char>(original[stop])) || original[stop] == '.' ||
            original[stop] == '-' || original[stop] == '_'))
      ++stop;
    std::string_view version = original.substr(at, stop - at);
    while (!version.empty() && (version.back() == '.' || version.back() == '-' || version.back() == '_'))
      version.remove_suffix(1);
    // A longer "version" is no version number: the welcome page shows it whole.
    if (version.size() <= 32) return std::string(version);
  }
  return {};
}

std::string StarterManifest(const fs::path& folder, const fs::path& manifestPath, StarterSummary& summary) {
  summary = {};
  std::error_code ec;
  const fs::path manifestFolder = fs::absolute(manifestPath, ec).parent_path();

  Walked walked;
  Walk(folder, {}, manifestPath, walked);
  std::set<std::string> lowerPaths;
  for (const fs::path& f : walked.files) lowerPaths.insert(Lower(f));

  // JAWS files by group (the version folders at the top, else every group), sounds, the rest.
  std::vector<Group> groups;
  std::vector<fs::path> shared, sounds;
  std::vector<LeftOut> leftOut = walked.leftOut;
  for (const fs::path& file : walked.files) {
    const std::string name = U(file.filename());
    if (!text::IsUtf8(U(file))) {
      leftOut.push_back({file, false, "its name is not UTF-8: a manifest cannot name it"});
      continue;
    }
    if (text::EndsWith(text::LowerUtf8(name), ".wav")) {
      sounds.push_back(file);
      continue;
    }
    if (JawsFileKindOf(name) == nullptr) {
      leftOut.push_back({file, false, ""});
      continue;
    }
    if (IsCompiledFromItsSource(file, lowerPaths)) {
      fs::path source = file.filename();
      source.replace_extension(".jss");
      leftOut.push_back({file, false, "the installer compiles it from " + U(source)});
      continue;
    }
    const std::vector<fs::path> steps(file.begin(), file.end());
    const std::optional<VersionRange> versions = steps.size() >= 2 ? ReadVersionFolder(U(steps[0])) : std::nullopt;
    if (!versions) {
      shared.push_back(file);
      continue;
    }
    // Two spellings of one version ("2024", "Jaws 2024") are one group.
    const std::string groupName = versions->Name();
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.name == groupName; });
    if (g == groups.end()) {
      groups.push_back({groupName, *versions, {}, {}});
      g = groups.end() - 1;
    }
    if (std::find(g->folders.begin(), g->folders.end(), U(steps[0])) == g->folders.end())
      g->folders.push_back(U(steps[0]));
    g->files.push_back(file);
  }
  // Newest first.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.versions.low.major != b.versions.low.major) return a.versions.low.major > b.versions.low.major;
    if (a.versions.high.major != b.versions.high.major) return a.versions.high.major > b.versions.high.major;
    return a.name > b.name;
  });
  const bool oneGroup = groups.empty();
  if (oneGroup) {
    fs::path name = fs::absolute(folder, ec).lexically_normal();
    if (!name.has_filename()) name = name.parent_path();
    Group g;
    g.name = JawsVersionGroupName(U(name.filename())).value_or(U(name.filename()));
    groups.push_back(g);
  }

  std::vector<Record> records;  // in the manifest's order: the files of every group first
  for (const fs::path& file : shared) records.push_back({file, -1, Place(file)});
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (const fs::path& file : groups[g].files)
      records.push_back({file, static_cast<int>(g), Place(file.lexically_relative(*file.begin()))});
  const MainScript mainScript = FindMainScript(records, folder, manifestFolder);

  // --- the text ---
  const std::string manifestName = U(manifestPath.filename());
  const bool nameSuggested = !mainScript.name.empty();
  std::string out = "; Starter manifest made by velupack init. UTF-8; every text must also exist in Windows-1252.\n";
  out += nameSuggested ? "; Fill in the value in <...> (the build refuses it as it is), check what init suggested, then:\n"
                       : "; Fill in the two values in <...> (the build refuses them as they are), then:\n";
  out += ";   " + std::string(kCommand) + " build " + manifestName + " -o Setup.exe\n\n[Package]\n"
         "ApplicationName = <the application the scripts are for, e.g. Bloc-notes>\n";
  if (nameSuggested) {
    out += "; Suggested by init: the name of the main script, " + mainScript.source + ".\nScriptName = " +
           mainScript.name + "\n";
  } else {
    out += "ScriptName = <the JAWS configuration name of the scripts, e.g. Notepad>\n";
  }
  if (!mainScript.version.empty())
    out += "; Suggested by init: the version line of the header of " + mainScript.source + ".\nScriptVersion = " +
           mainScript.version + "\n";
  out += std::string("; Optional: ApplicationVersion, RecommendedWith, RecommendedJaws, ") +
         (mainScript.version.empty() ? "ScriptVersion, " : "") +
         "Author,\n; Contact, AuthorSite, ApplicationSite, CreationLabel, UpdateSiteUrl, Flags, Password,\n"
         "; CreationDate, Comments.\n\n";

  for (const Group& g : groups) {
    out += "[Group]\n";
    if (oneGroup) {
      out += "; No folder here is named like a JAWS version (2024, Jaws 2024, 2020-2023): this one group\n"
             "; holds every file. Shown as \"Jaws " + g.name + "\": name the JAWS versions the scripts are for.\n";
    } else {
      std::string from;
      for (const std::string& f : g.folders) from += (from.empty() ? "" : ", ") + f;
      out += "; Shown as \"Jaws " + g.name + "\": the JAWS versions these scripts are for (from the folder " + from +
             ").\n";
    }
    out += "Name = " + g.name + "\n; Aliases = application;other-name\n\n";
    summary.groups.push_back({g.name, g.folders});
  }

  // Files of every group: one [File] naming them all, when the names allow it.
  std::string allGroups;
  bool listable = true;
  for (const Group& g : groups) {
    allGroups += (allGroups.empty() ? "" : " ") + g.name;
    listable &= g.name.find_first_of(" \t,") == std::string::npos;
  }
  std::set<std::string> noted;
  std::set<std::string> languages;
  int current = -1;
  for (const Record& r : records) {
    const Group* owner = r.group >= 0 ? &groups[static_cast<std::size_t>(r.group)] : nullptr;
    if (r.group >= 0 && r.group != current) {
      out += "; --- " + owner->name + "\n";
      current = r.group;
    }
    NoteKeptFolder(out, r.placed, noted, summary.keptFolders);
    const std::string source = SourceFor(folder / r.path, manifestFolder);
    if (owner != nullptr) {
      AppendFile(out, source, r.placed, owner->name);
      ++summary.files;
    } else if (listable || groups.size() == 1) {
      AppendFile(out, source, r.placed, allGroups);
      summary.files += static_cast<int>(groups.size());
    } else {
      for (const Group& g : groups) AppendFile(out, source, r.placed, g.name);
      summary.files += static_cast<int>(groups.size());
    }
    if (!r.placed.language.empty()) languages.insert(r.placed.language);
  }
  summary.languages.assign(languages.begin(), languages.end());

  for (const fs::path& sound : sounds) {
    const std::string source = SourceFor(folder / sound, manifestFolder);
    summary.sounds.push_back(Shown(sound));
    out += "; --- A startup sound? The installer can play one WAV file when it starts: to play this one,\n"
           "; remove the \"; \" before the three lines below. A sound your scripts play is a [File] of a\n"
           "; group instead.\n"
           "; [File]\n; Source = " + source + "\n; Group = StartupSound\n\n";
  }

  std::sort(leftOut.begin(), leftOut.end(), [](const LeftOut& a, const LeftOut& b) {
    const std::string la = Lower(a.path), lb = Lower(b.path);
    return la != lb ? la < lb : a.path < b.path;
  });
  std::string example;
  bool exampleIsReadme = false;
  std::vector<std::string> listed;
  for (const LeftOut& l : leftOut) {
    std::string source = SourceFor(folder / l.path, manifestFolder);
    if (!text::IsUtf8(source)) source = text::Cp1252ToUtf8(source);
    const std::string slash = l.folder ? "/" : "";
    listed.push_back(source + slash + (l.note.empty() ? "" : "  (" + l.note + ")"));
    summary.leftOut.push_back(Shown(l.path) + slash);
    ++(l.folder ? summary.leftOutFolders : summary.leftOutFiles);
    // The example: a readme, else the first document.
    if (!l.folder && IsDocument(l.path) && (example.empty() || (!exampleIsReadme && IsReadme(l.path)))) {
      example = source;
      exampleIsReadme = IsReadme(l.path);
    }
  }
  if (!leftOut.empty()) {
    out += "; --- Left out: files JAWS does not read from its settings folder (documents, licences, build\n"
           "; scripts, other installers' sources...), hidden and version-control folders. To ship one of\n"
           "; these files on purpose, give it a [File] of its own";
    if (!example.empty()) {
      out += ", e.g. a document that the user may leave\n; unticked:\n;   [File]\n;   Source = " + example +
             "\n;   Destination = %JawsScriptPath%\n;   Group = " + groups.front().name + "\n;   Flags = Optional\n";
    } else {
      out += ".\n";
    }
    for (const std::string& line : listed) out += "; " + line + "\n";
  }
  summary.scriptName = mainScript.name;
  summary.scriptNameFrom = mainScript.name.empty() ? "" : Shown(mainScript.path);
  summary.scriptVersion = mainScript.version;
  return out;
}

std::string StarterSummaryText(const StarterSummary& s, const std::string& manifestName) {
  std::string out = "Wrote " + manifestName + ": " + std::to_string(s.groups.size()) + " group(s), " +
                    std::to_string(s.files) + " file(s)";
  if (!s.languages.empty()) {
    out += ", files for the languages";
    for (const std::string& l : s.languages) out += " " + l;
  }
  out += ".\n";
  if (s.groups.size() == 1 && s.groups[0].folders.empty()) {
    out += "  Group " + s.groups[0].name +
           ": no folder is named like a JAWS version (2024, Jaws 2024, 2020-2023), so it holds every file.\n";
  } else {
    out += "  Groups, newest first:";
    for (std::size_t k = 0; k < s.groups.size(); ++k) {
      std::string from;
      for (const std::string& f : s.groups[k].folders) from += (from.empty() ? "" : ", ") + f;
      out += std::string(k == 0 ? " " : "; ") + s.groups[k].name + " (from " + from + ")";
    }
    out += ".\n";
  }
  if (!s.keptFolders.empty()) {
    out += "  Sub-folders kept below the settings folder:";
    for (const std::string& f : s.keptFolders) out += " " + f;
    out += ".\n";
  }
  for (const std::string& sound : s.sounds) out += "  A startup sound candidate, commented out: " + sound + ".\n";
  if (!s.scriptName.empty()) {
    out += "  Suggested: ScriptName = " + s.scriptName + " (from " + s.scriptNameFrom + ")";
    if (!s.scriptVersion.empty()) out += ", ScriptVersion = " + s.scriptVersion + " (from its header)";
    out += ": check them.\n";
  }
  if (!s.leftOut.empty()) {
    out += "  Left out, listed at the end of " + manifestName + ": " + std::to_string(s.leftOutFiles) + " file(s)";
    if (s.leftOutFolders > 0)
      out += " and " + std::to_string(s.leftOutFolders) + " folder(s) whole (hidden, version control)";
    out += ":\n";
    constexpr std::size_t kShown = 12;
    for (std::size_t k = 0; k < s.leftOut.size() && k < kShown; ++k) out += "    " + s.leftOut[k] + "\n";
    if (s.leftOut.size() > kShown)
      out += "    ... and " + std::to_string(s.leftOut.size() - kShown) + " more in " + manifestName + ".\n";
  }
  out += std::string("Fill in ApplicationName") + (s.scriptName.empty() ? " and ScriptName" : "") +
         ", then: " + std::string(kCommand) + " build " + manifestName + " -o Setup.exe\n";
  return out;
}

}  // namespace velu::velupack
