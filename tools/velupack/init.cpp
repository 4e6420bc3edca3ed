#include "init.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/fatal.h"
#include "core/text.h"
#include "host_files.h"

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;

std::string U(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

bool Hidden(const fs::path& p) {
  const std::string name = U(p.filename());
  return !name.empty() && name[0] == '.';
}

// Every file under `folder` (hidden ones and `skip` left out), by path relative to it, in order.
std::vector<fs::path> FilesUnder(const fs::path& folder, const fs::path& skip) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindEc;
    if (Hidden(it->path())) {
      if (it->is_directory(kindEc)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(kindEc) || SameFile(it->path(), skip)) continue;
    files.push_back(it->path().lexically_relative(folder));
  }
  std::sort(files.begin(), files.end());
  return files;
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

void AppendFile(std::string& out, const std::string& source, const std::string& destination,
                const std::string& groups, const std::string& language = "") {
  const std::string lower = text::LowerUtf8(text::FileNamePart(source));
  out += "[File]\nSource = " + source + "\nDestination = " + destination + "\nGroup = " + groups + "\n";
  if (!language.empty()) out += "Language = " + language + "\n";
  if (text::EndsWith(lower, ".velumerge.jss")) out += "Flags = AssociateDefaultJss\n";
  else if (text::EndsWith(lower, ".jss")) out += "Flags = Compile\n";
  else if (text::EndsWith(lower, ".wav"))
    out += "; To play this sound when the installer starts, make it the file's only record with\n"
           "; \"Group = StartupSound\".\n";
  out += "\n";
}

// The language code a folder name stands for ("deu", "DEU"), or "".
std::string LanguageOf(const fs::path& folderName) {
  const std::string code = text::LowerUtf8(U(folderName));
  return core::IsJawsLanguageCode(code) ? code : "";
}

bool IsLangFolder(const fs::path& folderName) { return text::LowerUtf8(U(folderName)) == "lang"; }

// Where a file below a folder of scripts goes: its language, when it lies in "<code>/" or
// "lang/<code>/" (relative to that folder), and the folders its destination keeps below
// %JawsScriptPath% (those after the language's).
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
  } else if (steps.size() >= 2 && IsLangFolder(steps[0])) {
    placed.language = LanguageOf(steps[1]);
    if (!placed.language.empty()) skip = 2;
  }
  for (std::size_t k = skip; k < steps.size(); ++k) placed.folders /= steps[k];
  return placed;
}

std::string DestinationFor(const fs::path& folders) {
  std::string destination = "%JawsScriptPath%";
  for (const fs::path& step : folders) destination += "\\" + U(step);
  return destination;
}

// A folder at the top that holds languages: "<code>", or "lang" with a "<code>" folder in it.
bool HoldsLanguages(const fs::path& folder) {
  if (!LanguageOf(folder.filename()).empty()) return true;
  if (!IsLangFolder(folder.filename())) return false;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindEc;
    if (it->is_directory(kindEc) && !LanguageOf(it->path().filename()).empty()) return true;
  }
  return false;
}

}  // namespace

std::string StarterManifest(const fs::path& folder, const fs::path& manifestPath, StarterCounts& counts) {
  counts = {};
  std::error_code ec;
  const fs::path manifestFolder = fs::absolute(manifestPath, ec).parent_path();

  struct Group {
    std::string name;
    fs::path folder;
    std::vector<fs::path> files;
  };
  std::vector<Group> groups;
  std::vector<fs::path> shared;  // files directly in `folder`, and in its language folders
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindEc;
    if (Hidden(it->path())) continue;
    if (it->is_directory(kindEc) && HoldsLanguages(it->path())) {
      for (const fs::path& file : FilesUnder(it->path(), manifestPath)) shared.push_back(it->path().filename() / file);
    } else if (it->is_directory(kindEc)) {
      Group g{U(it->path().filename()), it->path(), FilesUnder(it->path(), manifestPath)};
      if (!g.files.empty()) groups.push_back(std::move(g));
    } else if (it->is_regular_file(kindEc) && !SameFile(it->path(), manifestPath)) {
      shared.push_back(it->path().filename());
    }
  }
  std::sort(shared.begin(), shared.end());
  // Newest first: version names such as 2024 and 2020 sort that way.
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.name > b.name; });
  const bool oneGroup = groups.empty();
  if (oneGroup) {
    fs::path name = fs::absolute(folder, ec).lexically_normal();
    if (!name.has_filename()) name = name.parent_path();
    groups.push_back({U(name.filename()), folder, {}});
  }

  std::string out =
      "; Starter manifest made by velupack init. UTF-8; every text must also exist in Windows-1252.\n"
      "; Fill in the two values in <...> (the build refuses them as they are), then:\n"
      ";   velupack build " + U(manifestPath.filename()) + " -o Setup.exe\n"
      "\n"
      "[Package]\n"
      "ApplicationName = <the application the scripts are for, e.g. Bloc-notes>\n"
      "ScriptName = <the JAWS configuration name of the scripts, e.g. Notepad>\n"
      "; Optional: ApplicationVersion, RecommendedWith, RecommendedJaws, ScriptVersion, Author,\n"
      "; Contact, AuthorSite, ApplicationSite, CreationLabel, UpdateSiteUrl, Flags, Password,\n"
      "; CreationDate, Comments.\n"
      "\n";
  for (const Group& g : groups) {
    out += "[Group]\n; Shown as \"Jaws " + g.name + "\": the JAWS versions these scripts are for.\nName = " + g.name +
           "\n; Aliases = application;other-name\n\n";
  }
  counts.groups = static_cast<int>(groups.size());

  // Files shared by every group: one [File] naming them all, when the names allow it.
  std::string allGroups;
  bool listable = true;
  for (const Group& g : groups) {
    allGroups += (allGroups.empty() ? "" : " ") + g.name;
    listable &= g.name.find_first_of(" \t,") == std::string::npos;
  }
  std::vector<std::string> languages;
  const auto noteLanguage = [&](const std::string& language) {
    if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end())
      languages.push_back(language);
  };
  for (const fs::path& file : shared) {
    const Placed placed = Place(file);
    const std::string source = SourceFor(folder / file, manifestFolder);
    const std::string destination = DestinationFor(placed.folders);
    if (listable || groups.size() == 1) {
      AppendFile(out, source, destination, allGroups, placed.language);
    } else {
      for (const Group& g : groups) AppendFile(out, source, destination, g.name, placed.language);
    }
    noteLanguage(placed.language);
    counts.files += static_cast<int>(groups.size());
  }
  if (!oneGroup) {
    for (const Group& g : groups) {
      out += "; --- " + g.name + "\n";
      for (const fs::path& file : g.files) {
        const Placed placed = Place(file);
        AppendFile(out, SourceFor(g.folder / file, manifestFolder), DestinationFor(placed.folders), g.name,
                   placed.language);
        noteLanguage(placed.language);
        ++counts.files;
      }
    }
  }
  std::sort(languages.begin(), languages.end());
  for (const std::string& language : languages) counts.languages += (counts.languages.empty() ? "" : " ") + language;
  return out;
}

}  // namespace velu::velupack
