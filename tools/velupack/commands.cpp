/*
 * Implements the velupack command line. RunVelupack dispatches on the first argument to Build,
 * Init, Inspect, Verify and Extract, or prints usage, help or the version. Each command parses its
 * own arguments with ParseArgs and reports mistakes through WrongArguments (exit 2), while other
 * failures return 1. Inspect, Verify and Extract open the installer through Opened, which couples
 * the host file system, a log that only collects lines, and the installer's own package reader.
 * Their output therefore shows exactly what the installer would read, and the log lines a step
 * adds are echoed under the file they concern.
 */
#include "commands.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

#include "builder.h"
#include "core/dates.h"
#include "core/log.h"
#include "core/text.h"
#include "host_files.h"
#include "init.h"
#include "manifest.h"
#include "md5.h"
#include "merge_checks.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "package/password.h"
#include "pe_image.h"
#include "velu_version.h"


namespace velu::velupack {

namespace {

namespace fs = std::filesystem;
using package::FileEntry;
using package::Package;

// --- usage -------------------------------------------------------------------------------------

struct Usage {
  // The word RunVelupack dispatches on and FindUsage matches exactly, case included.
  const char* command;
  // The one-line form that PrintUsage lists and error messages repeat.
  const char* synopsis;
  // The longer text that Help prints below the synopsis.
  const char* help;
};

// The order here is the order PrintUsage lists. The first entry is also the fallback of UsageOf.
constexpr Usage kUsages[] = {
    {"init", "velupack init FOLDER [-o pack.ini]",
     "Writes a starter manifest for the scripts under FOLDER (a script repository, say). Only\n"
     "the files JAWS reads from a settings folder are packed (.jss .jsh .jsm .jsd .jkm .jcf ...;\n"
     "the README lists them), to %JawsScriptPath%: Compile on .jss scripts, AssociateDefaultJss\n"
     "on merge files (*.velumerge.jss). Folders named like JAWS versions (2024, Jaws 2024,\n"
     "2020-2023) are groups, else FOLDER is one group; a folder named by a JAWS language code\n"
     "(deu/ or lang/deu/) gives files with Language = deu; other folders are kept below the\n"
     "settings folder. .wav files are startup sound candidates, commented out; everything else\n"
     "(documents, build scripts, hidden folders) is listed as left out at the end. ScriptName\n"
     "and ScriptVersion are suggested from the main script when it tells them. Fill in\n"
     "ApplicationName, then build. -o defaults to pack.ini in the current folder; an existing\n"
     "file is never replaced.\n"},
    {"build", "velupack build MANIFEST [-o Setup.exe] [--stub VeLu.exe] [--set KEY=VALUE]...",
     "Builds the installer: the stub with the package appended. --stub defaults to the VeLu.exe\n"
     "next to velupack; -o to Setup.exe in the current folder. --set replaces a [Package] value\n"
     "(--set ScriptVersion=1.3). Without CreationDate the package is dated SOURCE_DATE_EPOCH when\n"
     "set, else now: the same inputs and date give the same bytes. The output is written beside\n"
     "its place and renamed into place; it may not be the manifest, the stub or a source file.\n"},
    {"inspect", "velupack inspect Setup.exe",
     "Prints what the installer will read: the package's description, groups and file records\n"
     "(with the language of the files made for one), and whether the installer is signed.\n"},
    {"verify", "velupack verify Setup.exe [--against MANIFEST]",
     "Reads every file of the package back, as the installer would. Packed files carry a\n"
     "checksum; stored ones do not, so damage to them shows only with --against MANIFEST, which\n"
     "compares every record with its source. Signing Setup.exe protects every byte.\n"},
    {"extract", "velupack extract Setup.exe DIR [--password TEXT]",
     "Writes the package's files under DIR, by group and destination:\n"
     "DIR/Jaws 2024/JawsScriptPath/Notepad.jss; a language's files below its code:\n"
     "DIR/Jaws 2024/deu/JawsScriptPath/Notepad.jsm. Protected files only with the package's password.\n"},
    {"merge-preview", "velupack merge-preview [--remove] DEFAULT.JSS MERGEFILE... [-o OUT]",
     "Prints the Default.Jss that the installer would save after merging the merge files.\n"},
};

// Exact, case-sensitive match; nullptr for an unknown command.
const Usage* FindUsage(const std::string& command) {
  for (const Usage& u : kUsages)
    if (command == u.command) return &u;
  return nullptr;
}

void PrintUsage(std::ostream& to) {
  to << "usage:\n";
  for (const Usage& u : kUsages) to << "  " << u.synopsis << "\n";
  to << "  velupack help COMMAND    (or velupack COMMAND --help)\n"
        "  velupack --version\n"
        "Exit codes: 0 done, 1 failure (nothing written), 2 the command line is wrong.\n";
}

// The usage of one of our own commands.
const Usage& UsageOf(const std::string& command) {
  // Unknown names fall back to the first entry instead of failing, so callers pass only the names
  // of existing commands.
  const Usage* u = FindUsage(command);
  return u != nullptr ? *u : kUsages[0];
}

// Help is a success, exit 0, whether asked for by "help COMMAND" or by --help.
int Help(const std::string& command, std::ostream& out) {
  out << "usage: " << UsageOf(command).synopsis << "\n" << UsageOf(command).help;
  return 0;
}

// Exit code 2 marks a wrong command line, as PrintUsage states.
int WrongArguments(const std::string& command, const std::string& what, std::ostream& err) {
  err << "velupack " << command << ": " << what << "\nusage: " << UsageOf(command).synopsis << "\n";
  return 2;
}

// The command's arguments: positional ones, and options with a value (repeatable).
struct Args {
  // Arguments without a leading "-", in the order given.
  std::vector<std::string> positional;
  // Each valued option with all its values in order, so "--set" may repeat.
  std::map<std::string, std::vector<std::string>> options;
  // Set by -h or --help anywhere among the arguments.
  bool help = false;
  // The last value given wins: "-o a.exe -o b.exe" gives b.exe. The fallback applies only when the
  // option is absent.
  std::string Option(const std::string& name, const std::string& fallback = "") const {
    const auto it = options.find(name);
    return it == options.end() ? fallback : it->second.back();
  }
};

// Starts at 1 because args[0] is the command itself. A value is taken verbatim, even one starting
// with "-": "-o --help" names an output called "--help". A lone "-" counts as positional. --help
// does not stop parsing, so a later unknown option still fails.
bool ParseArgs(const std::vector<std::string>& args, const std::set<std::string>& valued, Args& out,
               std::string& error) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      out.help = true;
    } else if (valued.count(a)) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out.options[a].push_back(args[++i]);
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option \"" + a + "\"";
      return false;
    } else {
      out.positional.push_back(a);
    }
  }
  return true;
}

// --- files and the installer's reader ----------------------------------------------------------

fs::path P(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
// Back from a path to UTF-8 bytes, the form P takes.
std::string U(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// Lets package::PasswordMatches digest a password with velupack's own MD5.
class Md5Crypto final : public platform::Crypto {
 public:
  std::string Md5Hex(const std::uint8_t* data, std::size_t length) override {
    return velupack::Md5Hex(data, length);
  }
};

// The installer's own reader, over the host's files.
struct Opened {
  // Besides the reads of the package, ExtractFile writes through it when given a target path.
  HostFileSystem files;
  // Collects every log line in logLines. Callers note its size before a step and print only the
  // lines added after it.
  LogOnlyUi ui;
  // Built from ui, so ui must stay declared before log: members are initialized in declaration
  // order.
  core::Log log{ui};
  Package package;
};

// The first OpenRead only tells an unopenable file apart and says why. ScanPackage then reads the
// package by its path.
bool Open(const std::string& path, Opened& o, std::ostream& err) {
  if (!o.files.OpenRead(path)) {
    err << "velupack: cannot open " << path << ": " << WhyUnreadable(P(path)) << "\n";
    return false;
  }
  const package::ScanResult result = package::ScanPackage(o.package, o.files, o.log, path);
  if (result == package::ScanResult::Ok) return true;
  if (result == package::ScanResult::OutOfMemory) err << "velupack: " << path << ": not enough memory\n";
  else err << "velupack: " << path << ": no valid package (the installer would say the data is damaged)\n";
  // Whatever the reader logged while scanning is shown, indented with "  | ".
  for (const std::string& line : o.ui.logLines) err << "  | " << line << "\n";
  return false;
}

// Bounds-checked because a package's bytes may name any group number; an index outside the list is
// shown with its number.
std::string GroupLabel(const Package& p, std::int32_t group) {
  if (group == package::kStartupSoundGroup) return "startup sound";
  if (group >= 0 && static_cast<std::size_t>(group) < p.groups.size())
    return "Jaws " + p.groups[static_cast<std::size_t>(group)].name;
  return "no group (" + std::to_string(group) + ")";
}

// No bound check: `group` must be the startup sound group or an index into m.groups.
std::string GroupLabel(const Manifest& m, std::int32_t group) {
  if (group == package::kStartupSoundGroup) return "startup sound";
  return "Jaws " + m.groups[static_cast<std::size_t>(group)].name;
}

// The group label of a record, and its language when it has one: "Jaws 2024, language deu".
template <typename Source>
std::string Label(const Source& source, std::int32_t group, const std::string& language) {
  return GroupLabel(source, group) + (language.empty() ? "" : ", language " + language);
}

// 1 gives "1 byte", 0 and everything else the plural.
std::string Bytes(std::int64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// A file's sizes: "1234 bytes, packed to 567 bytes" or "1234 bytes, stored".
std::string Sizes(std::int64_t size, std::int64_t packedSize) {
  // A differing packed size is what marks a packed file, the same rule BuildPayload keeps when it
  // stores a file.
  return Bytes(size) + (packedSize != size ? ", packed to " + Bytes(packedSize) : std::string(", stored"));
}

// The creation date when the manifest gives none: SOURCE_DATE_EPOCH (reproducible builds) or now.
bool DefaultDate(std::int64_t& date, std::ostream& err) {
  // An unset or empty variable means now. A value must be all digits between 0 and 0x7FFFFFFF:
  // from_chars rejects a sign or leading space, and the end check rejects "12abc".
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') {
    date = LocalNow();
    return true;
  }
  const std::string_view text(epoch);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 0x7FFFFFFF) {
    err << "velupack: SOURCE_DATE_EPOCH=\"" << text
        << "\" is not a number of seconds since 1970 (up to 2038): nothing written\n";
    return false;
  }
  date = value;
  return true;
}

// Reads and checks a manifest; prints the mistakes, then `outcome` (", nothing written").
// `overrides` as given to --set.
std::optional<Manifest> LoadManifest(const std::string& path, std::int64_t date, const std::vector<Override>& overrides,
                                     const std::string& outcome, std::ostream& err) {
  std::string content;
  if (!ReadWholeFile(P(path), content)) {
    err << "velupack: cannot read the manifest " << path << ": " << WhyUnreadable(P(path)) << "\n";
    return std::nullopt;
  }
  std::vector<std::string> errors;
  // The date and the overrides are handed to the parser with the text, so the manifest it returns
  // already carries them.
  auto manifest = ParseManifest(P(path), content, date, errors, overrides);
  if (!manifest) {
    for (const std::string& e : errors) err << e << "\n";
    // The error list is printed before the count so the summary line comes last.
    err << "velupack: " << outcome << " (" << errors.size() << (errors.size() == 1 ? " mistake)\n" : " mistakes)\n");
  }
  return manifest;
}

// --- build --------------------------------------------------------------------------------------

int Build(const std::vector<std::string>& args, const std::string& selfPath, std::ostream& out, std::ostream& err) {
  // Steps in order: arguments, date, manifest, stub, output clashes, merge warnings, stub
  // preparation, then writing. Any failure before the write leaves the output untouched.
  Args a;
  std::string error;
  if (!ParseArgs(args, {"-o", "--stub", "--set"}, a, error)) return WrongArguments("build", error, err);
  if (a.help) return Help("build", out);
  if (a.positional.size() != 1) return WrongArguments("build", "name one manifest", err);
  std::vector<Override> overrides;
  // "--set" reaches the map through operator[], which adds an empty list when the option was never
  // given; the loop then does nothing.
  for (const std::string& s : a.options["--set"]) {
    const std::size_t eq = s.find('=');
    // "=x", with no key, is refused, but "Key=" is accepted with an empty value. Both sides are
    // trimmed: "--set ScriptVersion = 1.3" gives ScriptVersion and 1.3.
    if (eq == std::string::npos || eq == 0) return WrongArguments("build", "--set takes KEY=VALUE, not \"" + s + "\"", err);
    overrides.emplace_back(std::string(text::Trim(s.substr(0, eq))), std::string(text::Trim(s.substr(eq + 1))));
  }
  const std::string manifestArg = a.positional[0];
  const std::string output = a.Option("-o", "Setup.exe");
  const std::string stubArg = a.Option("--stub");

  std::int64_t date = 0;
  // DefaultDate runs every time, so a malformed SOURCE_DATE_EPOCH stops the build even when the
  // manifest sets its own creation date.
  if (!DefaultDate(date, err)) return 1;
  const auto manifest = LoadManifest(manifestArg, date, overrides, "nothing written", err);
  if (!manifest) return 1;

  const fs::path stubPath = stubArg.empty() ? P(selfPath).parent_path() / "VeLu.exe" : P(stubArg);
  std::error_code ec;
  // With no path of our own, parent_path would be empty and "VeLu.exe" would be looked up in the
  // current folder; the selfPath check prevents picking up whatever file is there.
  if (stubArg.empty() && (selfPath.empty() || !fs::is_regular_file(stubPath, ec))) {
    err << "velupack: no VeLu.exe next to velupack: name the installer with --stub VeLu.exe\n";
    return 1;
  }
  std::string stub;
  // An empty stub is refused too. The message tells an empty regular file apart from one that
  // cannot be read.
  if (!ReadWholeFile(stubPath, stub) || stub.empty()) {
    err << "velupack: cannot read the stub " << U(stubPath) << ": "
        << (stub.empty() && fs::is_regular_file(stubPath, ec) ? "it is empty" : WhyUnreadable(stubPath)) << "\n";
    return 1;
  }

  // The output must not be one of the inputs, however its path is spelled.
  const fs::path outputPath = P(output);
  std::string clash;
  // SameFile compares the files themselves, so a different spelling of a path still clashes. Only
  // the first clash found is reported.
  if (SameFile(outputPath, P(manifestArg))) clash = "the manifest";
  else if (SameFile(outputPath, stubPath)) clash = "the stub";
  for (const ManifestFile& f : manifest->files)
    if (clash.empty() && SameFile(outputPath, f.source)) clash = "the source file " + f.sourceText;
  if (!clash.empty()) {
    err << "velupack: the output " << output << " is " << clash << ": choose another -o (nothing written)\n";
    return 1;
  }

  // Merge files: what their own text tells, as merge-preview would say it.
  std::set<std::string> checked;
  // Each merge source is checked once, by its text as written in the manifest. Its warnings go to
  // err but never stop the build.
  for (const ManifestFile& f : manifest->files) {
    if (!(f.flags & package::file_flags::AssociateDefaultJss) || !checked.insert(f.sourceText).second) continue;
    std::string content;
    if (!ReadWholeFile(f.source, content)) continue;  // the build below says why
    for (const MergeWarning& w : CheckMergeFile(content))
      err << "warning: " << f.sourceText << ":" << w.line << ": " << w.message << "\n";
  }

  bool signatureRemoved = false;
  // The stub is changed only in this memory copy; its file on disk stays as it is.
  if (!PrepareStub(stub, signatureRemoved, error)) {
    err << "velupack: the stub " << U(stubPath) << ": " << error << " (nothing written)\n";
    return 1;
  }

  std::vector<BuiltFile> built;
  if (!BuildInstaller(*manifest, stub, outputPath, built, error)) {
    err << "velupack: " << error << "\n";
    return 1;
  }
  std::int64_t total = 0, stored = 0;
  int protectedFiles = 0;
  // built[k] belongs to manifest->files[k] because BuildPayload adds one entry per file, in
  // manifest order.
  for (std::size_t k = 0; k < built.size(); ++k) {
    const BuiltFile& f = built[k];
    out << "  " << f.name << " [" << Label(*manifest, f.group, f.language) << "]: " << Sizes(f.size, f.packedSize) << "\n";
    total += f.size;
    // Sums the bytes actually in the package: the packed size of packed files and the full size of
    // stored ones.
    stored += f.packedSize;
    protectedFiles += (manifest->files[k].flags & package::file_flags::Protected) != 0;
  }
  out << "Wrote " << output << ": " << manifest->groups.size() << " group(s), " << built.size() << " file(s), "
      << Bytes(total) << " in " << Bytes(stored) << ".\n";
  if (signatureRemoved)
    out << "The stub was signed: its signature is left out of " << output
        << " (appending the package breaks it).\n";
  if (protectedFiles > 0)
    out << protectedFiles << " protected file(s): the installer lists them only after the password (which is "
        << "case-sensitive), but they are not encrypted: anyone with " << output << " can read them.\n";
  out << "Next: velupack verify " << output << " --against " << manifestArg << "; then sign " << output
      << " (Authenticode) before you ship it.\n";
  return 0;
}

// --- init ---------------------------------------------------------------------------------------

int Init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Args a;
  std::string error;
  if (!ParseArgs(args, {"-o"}, a, error)) return WrongArguments("init", error, err);
  if (a.help) return Help("init", out);
  if (a.positional.size() != 1) return WrongArguments("init", "name one folder", err);
  const fs::path folder = P(a.positional[0]);
  const std::string output = a.Option("-o", "pack.ini");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    err << "velupack: " << a.positional[0] << " is not a folder: " << WhyUnreadable(folder) << "\n";
    return 1;
  }
  // An error while testing is treated like an existing file, so init never writes over something
  // it could not check.
  if (fs::exists(P(output), ec) || ec) {
    err << "velupack: " << output << " exists: init never replaces a manifest; choose another -o\n";
    return 1;
  }
  StarterSummary summary;
  const std::string text = StarterManifest(folder, P(output), summary);
  // With nothing to pack, the message lists every extension that would have counted, then the
  // paths that were left out.
  if (summary.files == 0) {
    std::string kinds;
    for (const JawsFileKind& kind : JawsFileKinds()) kinds += (kinds.empty() ? "" : " ") + std::string(kind.extension);
    err << "velupack: " << a.positional[0] << " holds no file that JAWS reads from a settings folder (" << kinds
        << "): nothing written";
    if (!summary.leftOut.empty()) {
      err << "; left out:";
      for (const std::string& path : summary.leftOut) err << " " << path;
    }
    err << "\n";
    return 1;
  }
  if (!WriteFileAtomically(P(output), text, error)) {
    err << "velupack: cannot write " << output << ": " << error << "\n";
    return 1;
  }
  out << StarterSummaryText(summary, output);
  return 0;
}

// --- inspect ------------------------------------------------------------------------------------

// The installer's signature, as its certificate table tells it.
std::string SignatureText(const std::string& path, const Package& p) {
  // Only the first 64 KiB, or less for a smaller file, is read, and FindCertificateTable must find
  // the table's entry in that head. The inner block closes the file before parsing.
  std::string head;
  {
    HostFileSystem files;
    auto in = files.OpenRead(path);
    if (!in) return "unknown";
    head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(in->Size(), 65536)));
    head.resize(in->Read(reinterpret_cast<std::uint8_t*>(head.data()), head.size()));
  }
  const auto table = FindCertificateTable(head);
  if (!table) return "none (sign the installer before you ship it)";
  const std::string size = "certificate table of " + Bytes(table->size);
  // A table that starts before the first file's data lies inside the stub, so the signature was
  // made before the package was appended. With no files this check cannot be made.
  if (!p.files.empty() && table->address < p.files.front().dataOffset)
    return size + " inside the stub, before the package: this signature no longer verifies; sign the "
                  "installer again";
  return size + " at " + std::to_string(table->address);
}

// Only reads: every line comes from the package as the installer's reader parsed it.
int Inspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Args a;
  std::string error;
  if (!ParseArgs(args, {}, a, error)) return WrongArguments("inspect", error, err);
  if (a.help) return Help("inspect", out);
  if (a.positional.size() != 1) return WrongArguments("inspect", "name one installer", err);
  const std::string& path = a.positional[0];
  Opened o;
  if (!Open(path, o, err)) return 1;
  const Package& p = o.package;
  const package::PackageInfo& i = p.info;
  out << "Package " << path << "\n";
  const auto field = [&](const char* name, const std::string& value) { out << "  " << name << ": " << value << "\n"; };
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
  field("InstallerLanguage", InstallerLanguageWord(package::InstallerLanguageOf(i)));
  field("Password", i.passwordHash.empty() ? "none" : "MD5 " + i.passwordHash);
  field("Comments", EscapeComments(i.comments));
  field("Signature", SignatureText(path, p));
  out << "Groups\n";
  for (std::size_t g = 0; g < p.groups.size(); ++g)
    out << "  " << g << ": Jaws " << p.groups[g].name << "  aliases: " << p.groups[g].alias << "\n";
  out << "Files\n";
  for (std::size_t f = 0; f < p.files.size(); ++f) {
    const FileEntry& e = p.files[f];
    out << "  " << f << ": " << e.destination << e.name << "  [" << Label(p, e.group, e.language) << "]";
    if (e.Has(package::file_flags::Protected)) out << "  PROTECTED";
    out << "\n     " << Sizes(e.size, e.packedSize) << ", compile order " << e.compileOrder << ", flags "
        << (e.flags ? FileFlagWords(e.flags) : std::string("none")) << ", at " << e.dataOffset << "\n";
  }
  return 0;
}

// --- verify -------------------------------------------------------------------------------------

// Compares every record with the manifest's: its fields and its bytes with the source file's.
int VerifyAgainst(Opened& o, const std::string& path, const Manifest& m, std::ostream& out, std::ostream& err) {
  // Package-wide differences come first, each counted as one failure. Then the records are
  // compared pair by pair, up to the shorter of the two lists.
  Package& p = o.package;
  std::vector<std::string> problems;
  // When the counts differ, the groups are not compared one by one, because their indexes no
  // longer line up.
  if (p.groups.size() != m.groups.size()) {
    problems.push_back("the package has " + std::to_string(p.groups.size()) + " group(s), the manifest " +
                       std::to_string(m.groups.size()));
  } else {
    for (std::size_t g = 0; g < m.groups.size(); ++g)
      if (p.groups[g].name != m.groups[g].name || p.groups[g].alias != m.groups[g].alias)
        problems.push_back("group " + std::to_string(g) + " is \"" + p.groups[g].name + "\" (aliases \"" +
                           p.groups[g].alias + "\"), the manifest says \"" + m.groups[g].name + "\" (aliases \"" +
                           m.groups[g].alias + "\")");
  }
  if (p.files.size() != m.files.size())
    problems.push_back("the package has " + std::to_string(p.files.size()) + " file record(s), the manifest " +
                       std::to_string(m.files.size()));
  if (const core::LanguageChoice language = package::InstallerLanguageOf(p.info); language != m.installerLanguage)
    problems.push_back("the wizard's language is " + InstallerLanguageWord(language) + ", the manifest says " +
                       InstallerLanguageWord(m.installerLanguage));
  for (const std::string& problem : problems) out << "  DIFF  " << problem << "\n";
  // Each differing record below adds one more failure, however many differences it has.
  int failures = static_cast<int>(problems.size());

  for (std::size_t k = 0; k < std::min(p.files.size(), m.files.size()); ++k) {
    const FileEntry& e = p.files[k];
    const ManifestFile& f = m.files[k];
    std::vector<std::string> differences;
    if (e.name != f.name) differences.push_back("name \"" + e.name + "\", the manifest \"" + f.name + "\"");
    if (e.destination != f.destination)
      differences.push_back("destination " + e.destination + ", the manifest " + f.destination);
    if (e.group != f.group) differences.push_back("group " + GroupLabel(p, e.group) + ", the manifest " + GroupLabel(m, f.group));
    if (e.language != f.language)
      differences.push_back("language " + (e.language.empty() ? std::string("none (every language)") : e.language) +
                            ", the manifest " + (f.language.empty() ? std::string("none (every language)") : f.language));
    if (e.compileOrder != f.compileOrder) differences.push_back("compile order " + std::to_string(e.compileOrder) +
                                                                ", the manifest " + std::to_string(f.compileOrder));
    if (e.flags != f.flags)
      differences.push_back("flags " + FileFlagWords(e.flags) + ", the manifest " + FileFlagWords(f.flags));
    std::string source;
    // Log lines before this index belong to earlier records and are not repeated.
    const std::size_t before = o.ui.logLines.size();
    if (!ReadWholeFile(f.source, source)) {
      differences.push_back("its source " + f.sourceText + " cannot be read: " + WhyUnreadable(f.source));
    } else if (!package::ExtractFile(p, o.files, o.log, &e, "", true)) {
      differences.push_back("it cannot be read back");
      for (std::size_t l = before; l < o.ui.logLines.size(); ++l) differences.push_back("| " + o.ui.logLines[l]);
    } else {
      // Only the first e.size bytes of the buffer belong to this record.
      const std::string_view packed(reinterpret_cast<const char*>(p.fileBuffer.data()), static_cast<std::size_t>(e.size));
      if (packed != source) {
        // Example: "abc" against "abd" stops at index 2, so byte 2 is reported. When the sizes
        // differ, the two sizes are reported instead of a position.
        std::size_t at = 0;
        while (at < packed.size() && at < source.size() && packed[at] == source[at]) ++at;
        differences.push_back(packed.size() != source.size()
                                  ? Bytes(static_cast<std::int64_t>(packed.size())) + ", its source " + f.sourceText +
                                        " " + Bytes(static_cast<std::int64_t>(source.size()))
                                  : "its bytes differ from " + f.sourceText + " from byte " + std::to_string(at));
      }
    }
    if (differences.empty()) {
      out << "  ok    " << e.name << " [" << Label(p, e.group, e.language) << "] = " << f.sourceText << "\n";
      continue;
    }
    ++failures;
    out << "  DIFF  " << e.name << " [" << Label(p, e.group, e.language) << "]\n";
    for (const std::string& d : differences) out << "        " << d << "\n";
  }
  if (failures > 0) {
    err << "velupack: " << path << " does not match its manifest (" << failures << " difference(s))\n";
    return 1;
  }
  out << "All " << p.files.size() << " file(s) match their sources.\n";
  return 0;
}

int Verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Args a;
  std::string error;
  if (!ParseArgs(args, {"--against"}, a, error)) return WrongArguments("verify", error, err);
  if (a.help) return Help("verify", out);
  if (a.positional.size() != 1) return WrongArguments("verify", "name one installer", err);
  const std::string& path = a.positional[0];
  Opened o;
  if (!Open(path, o, err)) return 1;
  // An empty --against value is treated as if the option were absent.
  if (const std::string against = a.Option("--against"); !against.empty()) {
    // A date of 0 and no overrides are passed; VerifyAgainst compares no creation date.
    const auto manifest = LoadManifest(against, 0, {}, "the manifest cannot be compared", err);
    if (!manifest) return 1;
    return VerifyAgainst(o, path, *manifest, out, err);
  }
  int failures = 0;
  for (const FileEntry& e : o.package.files) {
    const std::size_t before = o.ui.logLines.size();
    if (package::ExtractFile(o.package, o.files, o.log, &e, "", true)) {
      out << "  ok    " << e.name << " [" << Label(o.package, e.group, e.language) << "]"
          << (e.size == e.packedSize ? "  (stored: no checksum)" : "") << "\n";
      continue;
    }
    ++failures;
    out << "  FAIL  " << e.name << " [" << Label(o.package, e.group, e.language) << "]\n";
    for (std::size_t l = before; l < o.ui.logLines.size(); ++l) out << "        | " << o.ui.logLines[l] << "\n";
  }
  if (failures > 0) {
    err << "velupack: " << failures << " file(s) of " << path << " cannot be read back\n";
    return 1;
  }
  out << "All " << o.package.files.size() << " file(s) read back; packed ones passed their checksum.\n"
      << "Stored files carry no checksum: damage to them is not seen here. Compare every file with its\n"
      << "source: velupack verify " << path << " --against MANIFEST. Signing the installer protects every byte.\n";
  return 0;
}

// --- extract ------------------------------------------------------------------------------------

// A name the package gives, made safe as one file or folder name on any system.
std::string SafeName(const std::string& name) {
  // Control characters and characters Windows forbids in names become "_".
  std::string out;
  for (unsigned char c : name)
    out += (c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
               ? '_'
               : static_cast<char>(c);
  // A name made only of dots and spaces, or an empty one, is wrapped in "_": ".." gives "_.._", so
  // a step can never climb out of its folder.
  if (out.find_first_not_of(". ") == std::string::npos) return "_" + out + "_";
  // Windows drops a trailing dot or space, so "_" is added to keep the name intact.
  if (out.back() == '.' || out.back() == ' ') out += '_';
  // Reserved device names are found by the part before the first dot, lowered and with trailing
  // spaces cut: "CON.txt" gives "_CON.txt", "com1 .jss" gives "_com1 .jss".
  std::string base = text::LowerUtf8(out.substr(0, out.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "con" || base == "prn" || base == "aux" || base == "nul" ||
      (base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) && base[3] >= '0' &&
       base[3] <= '9'))
    out = "_" + out;
  return out;
}

// Where a record goes under the extraction folder: its group's folder, its language's code when
// it has one (apart from the files for every language), then its destination (the folder macro
// as a folder name), then its name. Every step comes from the package and is made safe, so
// nothing lands outside the folder.
fs::path ExtractedPath(const Package& p, const FileEntry& e) {
  // A group number outside the package's list goes to "NoGroup" rather than failing.
  fs::path target;
  if (e.group == package::kStartupSoundGroup) target = "StartupSound";
  else if (e.group >= 0 && static_cast<std::size_t>(e.group) < p.groups.size())
    target = P(SafeName("Jaws " + p.groups[static_cast<std::size_t>(e.group)].name));
  else target = "NoGroup";
  if (!e.language.empty()) target /= P(SafeName(e.language));
  std::size_t start = 0;
  const std::string& d = e.destination;
  // Splits on both separators. Empty steps are skipped, so a leading or doubled separator adds no
  // folder.
  while (start < d.size()) {
    std::size_t end = d.find_first_of("\\/", start);
    if (end == std::string::npos) end = d.size();
    std::string step(text::Trim(std::string_view(d).substr(start, end - start)));
    start = end + 1;
    if (step.empty()) continue;
    // "%JawsScriptPath%" becomes "JawsScriptPath". "%%" is too short to strip and passes to
    // SafeName as it is.
    if (step.size() > 2 && step.front() == '%' && step.back() == '%') step = step.substr(1, step.size() - 2);
    target /= P(SafeName(step));
  }
  return target / P(SafeName(e.name));
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Args a;
  std::string error;
  if (!ParseArgs(args, {"--password"}, a, error)) return WrongArguments("extract", error, err);
  if (a.help) return Help("extract", out);
  if (a.positional.size() != 2) return WrongArguments("extract", "name the installer and a folder", err);
  const std::string& setup = a.positional[0];
  const std::string& dir = a.positional[1];
  // Presence is tested apart from the value, since Option gives "" both for "--password ''" and
  // for no option at all.
  const bool hasPassword = a.options.count("--password") > 0;
  const std::string password = a.Option("--password");
  // A password that could never be valid is a command-line mistake, reported before the installer
  // is opened.
  if (hasPassword) {
    if (const auto problem = PasswordProblem(password))
      return WrongArguments("extract", "--password: " + *problem, err);
  }
  Opened o;
  if (!Open(setup, o, err)) return 1;
  Package& p = o.package;
  Md5Crypto crypto;
  // The installer's rule: the password's digest, or an empty entry when the package has none.
  const bool unlocked = package::PasswordMatches(crypto, p.info.passwordHash, password);
  // Only a password that was given and is wrong stops the extraction. Without one, the protected
  // files are merely skipped below.
  if (hasPassword && !unlocked) {
    err << "velupack: wrong password (it is case-sensitive): nothing extracted\n";
    return 1;
  }

  int failures = 0, skipped = 0, written = 0;
  std::set<std::string> writtenPaths;  // lowered: one folder may disregard case
  for (const FileEntry& e : p.files) {
    if (e.Has(package::file_flags::Protected) && !unlocked) {
      out << "  skipped (protected; give --password): " << e.name << "\n";
      ++skipped;
      continue;
    }
    const fs::path relative = ExtractedPath(p, e);
    const fs::path target = P(dir) / relative;
    const auto fail = [&](const std::string& why) {
      ++failures;
      out << "  FAIL  " << U(relative) << ": " << why << "\n";
    };
    // The first record to claim a path keeps it. Later ones fail rather than overwrite, also when
    // they differ only in case or spelling.
    if (!writtenPaths.insert(text::LowerUtf8(U(relative.lexically_normal()))).second) {
      fail("a file of this run is already there: not replaced");
      continue;
    }
    // The installer's own path is checked before any folder is created or file written.
    if (SameFile(target, P(setup))) {
      fail("that is the installer itself: not replaced");
      continue;
    }
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Taken after create_directories, so only the lines ExtractFile adds are echoed under this
    // file.
    const std::size_t before = o.ui.logLines.size();
    if (ec) {
      fail("cannot create its folder");
      continue;
    }
    // Given a target path, ExtractFile writes the record's bytes there.
    if (!package::ExtractFile(p, o.files, o.log, &e, U(target), false)) {
      fail("cannot be extracted");
      for (std::size_t l = before; l < o.ui.logLines.size(); ++l) out << "        | " << o.ui.logLines[l] << "\n";
      continue;
    }
    ++written;
    out << "  " << U(relative) << "\n";
  }
  out << "Extracted " << written << " file(s) into " << dir;
  if (skipped) out << ", " << skipped << " protected file(s) left out";
  out << ".\n";
  // Skipped protected files alone still exit 0; only failures give 1.
  if (failures) {
    err << "velupack: " << failures << " file(s) could not be extracted\n";
    return 1;
  }
  return 0;
}

}  // namespace

// args[0] is the command, which is why ParseArgs starts at index 1. No arguments at all is a wrong
// command line, exit 2, with the usage on err.
int RunVelupack(const std::vector<std::string>& args, const std::string& selfPath, std::ostream& out,
                std::ostream& err) {
  if (args.empty()) {
    PrintUsage(err);
    return 2;
  }
  const std::string& command = args[0];
  if (command == "-h" || command == "--help") {
    PrintUsage(out);
    return 0;
  }
  if (command == "help") {
    if (args.size() == 1) {
      PrintUsage(out);
      return 0;
    }
    // Only a known command gets help; anything else, or extra words, prints the usage to err and
    // exits 2.
    if (args.size() != 2 || FindUsage(args[1]) == nullptr) {
      err << "velupack help: unknown command \"" << args[1] << "\"\n";
      PrintUsage(err);
      return 2;
    }
    return Help(args[1], out);
  }
  // Both "--version" and "version" print the version and exit 0.
  if (command == "--version" || command == "version") {
    out << "velupack " << VELU_VERSION << "\n";
    return 0;
  }
  // Each command gets the full argument list, its own name included.
  if (command == "build") return Build(args, selfPath, out, err);
  if (command == "init") return Init(args, out, err);
  if (command == "inspect") return Inspect(args, out, err);
  if (command == "verify") return Verify(args, out, err);
  if (command == "extract") return Extract(args, out, err);
  err << "velupack: unknown command \"" << command << "\"\n";
  PrintUsage(err);
  return 2;
}

}  // namespace velu::velupack
