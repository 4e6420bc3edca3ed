#include "init.h"

#include <algorithm>
#include <system_error>
#include <vector>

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
                const std::string& groups) {
  const std::string lower = text::LowerUtf8(text::FileNamePart(source));
  out += "[File]\nSource = " + source + "\nDestination = " + destination + "\nGroup = " + groups + "\n";
  if (text::EndsWith(lower, ".velumerge.jss")) out += "Flags = AssociateDefaultJss\n";
  else if (text::EndsWith(lower, ".jss")) out += "Flags = Compile\n";
  else if (text::EndsWith(lower, ".wav"))
    out += "; To play this sound when the installer starts, make it the file's only record with\n"
           "; \"Group = StartupSound\".\n";
  out += "\n";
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
  std::vector<fs::path> shared;  // files directly in `folder`
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindEc;
    if (Hidden(it->path())) continue;
    if (it->is_directory(kindEc)) {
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
  for (const fs::path& file : shared) {
    const std::string source = SourceFor(folder / file, manifestFolder);
    if (listable || groups.size() == 1) {
      AppendFile(out, source, "%JawsScriptPath%", allGroups);
    } else {
      for (const Group& g : groups) AppendFile(out, source, "%JawsScriptPath%", g.name);
    }
    counts.files += static_cast<int>(groups.size());
  }
  if (!oneGroup) {
    for (const Group& g : groups) {
      out += "; --- " + g.name + "\n";
      for (const fs::path& file : g.files) {
        std::string destination = "%JawsScriptPath%";
        for (const fs::path& step : file.parent_path()) destination += "\\" + U(step);
        AppendFile(out, SourceFor(g.folder / file, manifestFolder), destination, g.name);
        ++counts.files;
      }
    }
  }
  return out;
}

}  // namespace velu::velupack
