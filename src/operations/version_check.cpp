#include "operations/version_check.h"

#include <cstdint>
#include <vector>

#include "core/dates.h"
#include "core/macros.h"
#include "core/text.h"
#include "core/web_address.h"
#include "operations/path_checks.h"

namespace velu::operations {
namespace {

using core::Text;

// Blanks around keys and values: spaces and tabs, as ini files are written by hand.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

VersionFile ReadVersionFile(std::string_view bytes) {
  std::string content;
  if (text::StartsWithUtf8Bom(bytes)) {
    content = std::string(bytes.substr(text::kUtf8Bom.size()));
  } else if (text::StartsWith(bytes, "\xFF\xFE") || text::StartsWith(bytes, "\xFE\xFF")) {
    // UTF-16, as Notepad saves « Unicode » files: little- or big-endian by its mark.
    content = text::Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
  } else if (text::IsUtf8(bytes)) {
    content = std::string(bytes);
  } else {
    content = text::Cp1252ToUtf8(bytes);
  }

  std::optional<std::string> name;
  std::optional<std::string> date;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    const std::string_view line = TrimBlanks(std::string_view(content).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') break;  // the keys that count stand before the first section
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key = text::LowerUtf8(TrimBlanks(line.substr(0, equals)));
    std::string_view value = TrimBlanks(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (key == "name new version" && !name) name = std::string(value);
    if (key == "new date" && !date) date = std::string(value);
  }
  VersionFile file;
  if (name) file.newVersionName = *name;
  if (date) file.newDate = core::ParseDate(kVersionDateMask, *date);
  return file;
}

std::optional<std::string> NewVersionAddress(std::string_view name, std::string_view updateSiteUrl) {
  if (std::optional<std::string> address = core::SafeWebAddress(name)) return address;
  const std::string_view file = text::Trim(name);
  // A bare file name: no scheme, no folder, nothing Windows would not take as a name.
  if (NameProblem(file)) return std::nullopt;
  std::string site(text::Trim(updateSiteUrl));
  if (site.empty() || site.back() != '/') site += '/';
  std::optional<std::string> address = core::SafeWebAddress(site + std::string(file));
  // The site itself must be a web address (a mail address is no folder to take a file from).
  if (!address) return std::nullopt;
  const std::string lower = text::LowerUtf8(*address);
  if (!text::StartsWith(lower, "http://") && !text::StartsWith(lower, "https://")) return std::nullopt;
  return address;
}

std::string FileNameOnly(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (!ForbiddenInName(c)) out += c;
  }
  return out;
}

bool CheckForNewVersion(session::Session& session, core::Questions& questions, bool automatic) {
  platform::Platform& sys = session.sys;
  core::Log& log = session.log;
  const core::Texts& t = session.texts;
  const package::PackageInfo& info = session.package.info;
  log.AddLogLine("* Check for new version");
  log.AddLogLine(" Current Date Version : " + core::FormatDate(kVersionDateMask, info.creationDate));

  log.AddLogLine("- Find network ");

  // Every way the version file cannot be had is told as the site not answering, from the
  // button only.
  const auto unreachable = [&] {
    if (!automatic) questions.Tell(std::string(t(Text::TitleError)), std::string(t(Text::VersionFileUnreachable)));
  };
  const core::TextMacroValues values{info.applicationName, info.applicationVersion, info.scriptName,
                                     info.scriptVersion};
  const std::string fileName =
      core::ExpandTextMacros("%AN-%AV.", values, sys.clock.LocalNow()) + "QRN";
  // Never the current folder, nor a device that a name such as "NUL.x-1.QRN" would open.
  const std::string temporaryFolder = sys.shell.TempFolder();
  if (!core::IsAbsolutePath(temporaryFolder)) {
    log.AddLogLine("! No temporary folder : " + temporaryFolder);
    unreachable();
    return false;
  }
  const std::string temporaryName = FileNameOnly(fileName);
  if (const std::optional<std::string> problem = NameProblem(temporaryName)) {
    log.AddLogLine("! Refused temporary file name " + temporaryName + " : " + *problem);
    unreachable();
    return false;
  }
  const std::string temporaryFile = core::WithTrailingSeparator(temporaryFolder) + temporaryName;
  log.AddLogLine(" TemporaryFileVersion : " + temporaryFile);
  const std::string address = info.updateSiteUrl + "/" + fileName;
  log.AddLogLine(" URL FileVersion = " + address);

  // The temporary file goes on every path, whatever became of the download.
  const auto removeTemporaryFile = [&] {
    if (sys.files.Query(temporaryFile).kind == platform::PathKind::File && !sys.files.DeleteFile(temporaryFile))
      log.AddLogLine("! Temporary file not deleted : " + temporaryFile);
  };
  const platform::DownloadLimits limits;
  if (!sys.network.Download(address, temporaryFile, limits)) {
    removeTemporaryFile();
    if (!automatic) log.AddLogLine("! Error, can't download QRN file");
    unreachable();
    return false;
  }
  log.AddLogLine(" QRN file downloaded correctly !");

  std::vector<std::uint8_t> bytes;
  const bool read = sys.files.ReadAll(temporaryFile, bytes, limits.maxBytes);
  removeTemporaryFile();
  if (!read) {
    log.AddLogLine("! Can't acces to Tamporary FileVersion !");
    unreachable();
    return false;
  }
  const VersionFile version =
      ReadVersionFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  log.AddLogLine(" New File = " + version.newVersionName);
  log.AddLogLine(" New Date : " +
                 (version.newDate ? core::FormatDate(kVersionDateMask, *version.newDate) : std::string()));

  std::optional<std::string> newAddress;
  if (version.newDate && *version.newDate > info.creationDate && !version.newVersionName.empty()) {
    // The address comes from the network: only a web or mail address is handed to the shell.
    newAddress = NewVersionAddress(version.newVersionName, info.updateSiteUrl);
    if (!newAddress) log.AddLogLine("! Refused address of the new version : " + version.newVersionName);
  }
  if (newAddress) {
    // Where « Oui » leads, on a line of its own: the version file often comes over plain http.
    if (questions.Ask(std::string(t(Text::TitleInfo)), t(Text::VersionAvailable, *newAddress))) {
      // From the button the wizard ends; the start-up check goes on into the wizard.
      if (sys.shell.OpenDefault(*newAddress)) return !automatic;
      log.AddLogLine("! Can't open " + *newAddress);
    }
    return false;
  }
  if (!automatic) {
    log.AddLogLine(" No new version !");
    questions.Tell(std::string(t(Text::TitleInfo)), std::string(t(Text::VersionNone)));
  }
  return false;
}

}  // namespace velu::operations
