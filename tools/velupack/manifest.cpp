/*
 * Turns a manifest (UTF-8 text of [Package], [Group] and [File] sections holding "Key = Value"
 * lines) into a Manifest, or into messages of the form "file:line: message". ReadSections splits
 * the text into sections of entries. Values given on the command line then replace entries of the
 * first [Package]. ReadPackage, ReadGroup and ReadFileSection check each section on its own, and
 * ParseManifest then resolves each file's groups and makes one ManifestFile per matched source and
 * group. A Checker shared by every step gathers the messages and hands them over sorted by line,
 * and any message at all makes ParseManifest return nothing.
 */
#include "manifest.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "core/dates.h"
#include "core/fatal.h"
#include "core/text.h"
#include "md5.h"
#include "merge/aliases.h"
#include "package/language_files.h"
#include "package/package.h"

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;
using velu::package::kStartupSoundGroup;

// A flag's spelling in the manifest with its bit; the same table serves reading (Checker::Flags)
// and writing (Words).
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

// Names the set bits in table order, separated by blanks, then puts every bit the table does not
// know into one hex number at the end; flags 0 gives "".
template <std::size_t N>
std::string Words(const Word (&table)[N], std::int32_t flags) {
  std::string out;
  std::int32_t known = 0;
  // Gathers all the table's bits as it goes, so the unknown remainder is whatever is left in flags
  // after the loop.
  for (const Word& w : table) {
    known |= w.bit;
    if (flags & w.bit) out += (out.empty() ? "" : " ") + std::string(w.name);
  }
  if (flags & ~known) {
    // Room for "0x", eight hex digits of a 32-bit value and the terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(flags & ~known));
    out += (out.empty() ? "" : " ") + std::string(hex);
  }
  return out;
}

// --- UTF-8 --------------------------------------------------------------------------------------

// The accented letters of Windows-1252 as a letter and a combining accent.
struct Composition {
  char base;
  char32_t accent, letter;
};
// Lets PasswordProblem rebuild a precomposed letter from an ASCII base followed by a combining
// accent. Every base is one ASCII byte, which PasswordProblem relies on when it drops that byte.
constexpr Composition kCompositions[] = {
    {'A', 0x300, 0xC0}, {'E', 0x300, 0xC8}, {'I', 0x300, 0xCC}, {'O', 0x300, 0xD2}, {'U', 0x300, 0xD9},
    {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC}, {'o', 0x300, 0xF2}, {'u', 0x300, 0xF9},
    {'A', 0x301, 0xC1}, {'E', 0x301, 0xC9}, {'I', 0x301, 0xCD}, {'O', 0x301, 0xD3}, {'U', 0x301, 0xDA},
    {'Y', 0x301, 0xDD}, {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA}, {'y', 0x301, 0xFD}, {'A', 0x302, 0xC2}, {'E', 0x302, 0xCA}, {'I', 0x302, 0xCE},
    {'O', 0x302, 0xD4}, {'U', 0x302, 0xDB}, {'a', 0x302, 0xE2}, {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE},
    {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB}, {'A', 0x303, 0xC3}, {'N', 0x303, 0xD1}, {'O', 0x303, 0xD5},
    {'a', 0x303, 0xE3}, {'n', 0x303, 0xF1}, {'o', 0x303, 0xF5}, {'A', 0x308, 0xC4}, {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'Y', 0x308, 0x178}, {'a', 0x308, 0xE4},
    {'e', 0x308, 0xEB}, {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6}, {'u', 0x308, 0xFC}, {'y', 0x308, 0xFF},
    {'A', 0x30A, 0xC5}, {'a', 0x30A, 0xE5}, {'C', 0x327, 0xC7}, {'c', 0x327, 0xE7}, {'S', 0x30C, 0x160},
    {'s', 0x30C, 0x161}, {'Z', 0x30C, 0x17D}, {'z', 0x30C, 0x17E},
};

// The Unicode block of combining diacritical marks, U+0300 to U+036F.
bool IsCombiningAccent(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// --- names and destinations ---------------------------------------------------------------------

constexpr const char* kFolderMacros[] = {"%JawsScriptPath%", "%User%", "%AllUsers%", "%UserAppData%",
                                         "%AllUsersAppData%", "%MyDoc%"};

// All folder macros separated by blanks, for error messages.
std::string MacroList() {
  std::string macros;
  for (const char* macro : kFolderMacros) macros += (macros.empty() ? "" : " ") + std::string(macro);
  return macros;
}

// The folder macro that `destination` begins with, or "".
std::string LeadingMacro(const std::string& destination) {
  // Matches the prefix without regard to case but returns the destination's own spelling, e.g.
  // "%USER%\Foo" gives "%USER%". The closing "%" keeps "%User%" from matching "%UserAppData%".
  const std::string lower = text::LowerUtf8(destination);
  for (const char* macro : kFolderMacros)
    if (text::StartsWith(lower, text::LowerUtf8(macro))) return destination.substr(0, std::string_view(macro).size());
  return {};
}

// Looks only at the part before the first dot, with trailing blanks dropped, e.g. "COM3 .txt"
// gives "com3" (a device), while "com0" and "com10" are not devices.
bool IsDeviceName(std::string_view name) {
  // Windows takes "CON", "con.txt" or "CON .jss" for the device.
  std::string base = text::LowerUtf8(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "con" || base == "prn" || base == "aux" || base == "nul") return true;
  return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

// What is wrong with `name` as one file or folder name on Windows, or "".
std::string NameProblem(std::string_view name) {
  // Checks run in order and the first failure is the answer. Bytes at 0x80 and above pass, so
  // UTF-8 letters are allowed.
  if (name.empty()) return "is empty";
  for (unsigned char c : name) {
    if (c < 0x20) return "holds a control character";
    if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return "holds \"" + std::string(1, static_cast<char>(c)) + "\", which Windows forbids in names (\\ / : * ? \" < > |)";
  }
  // Covers names such as ".", ".." or " . ".
  if (name.find_first_not_of(". ") == std::string_view::npos) return "is only dots and spaces";
  if (name.back() == '.' || name.back() == ' ') return "ends with a dot or a space, which Windows drops";
  if (IsDeviceName(name)) return "is a Windows device name";
  return {};
}

// What is wrong with a destination (separators already "\"), or "".
std::string DestinationProblem(const std::string& destination) {
  const std::string macro = LeadingMacro(destination);
  if (macro.empty()) {
    // Only picks the wording of the message; a destination without a macro is refused either way.
    const bool absolute = destination.size() >= 2 && (destination[1] == ':' || destination.compare(0, 2, "\\\\") == 0);
    return std::string("Destination must begin with a folder macro") +
           (absolute ? ", not an absolute path or a share" : "") + ": " + MacroList();
  }
  std::string rest = destination.substr(macro.size());
  // Refuses e.g. "%User%Foo", where the macro runs straight into a folder name.
  if (!rest.empty() && rest[0] != '\\')
    return "Destination: the folder macro " + macro + " must be followed by \\ or end the destination";
  const std::string lower = text::LowerUtf8(rest);
  // Also catches the same macro written a second time, since the search is on the rest after the
  // first one.
  for (const char* other : kFolderMacros)
    if (lower.find(text::LowerUtf8(other)) != std::string::npos)
      return "Destination holds a second folder macro (" + std::string(other) + ")";
  if (rest.find(':') != std::string::npos)
    return "Destination holds an absolute path after " + macro + ": the rest must be folders under it";
  if (!rest.empty()) rest.erase(0, 1);
  if (!rest.empty() && rest.back() == '\\') rest.pop_back();
  // Nothing left means the macro's own folder, e.g. "%MyDoc%\".
  if (rest.empty()) return {};
  // A rest that started with "\\" still begins with "\" after one was dropped.
  if (rest[0] == '\\') return "Destination holds a share (\\\\) after " + macro + ": the rest must be folders under it";
  std::size_t start = 0;
  // The "<=" lets a last step be read; because the trailing "\" is gone, an empty step can only
  // come from "\\" inside the path. The loop ends once start passes the end.
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    const std::string step = rest.substr(start, end - start);
    if (step.empty()) return "Destination holds an empty folder name (\\\\)";
    if (step == "..") return "Destination must not hold \"..\"";
    if (const std::string problem = NameProblem(step); !problem.empty())
      return "Destination: the folder \"" + step + "\" " + problem;
    start = end + 1;
  }
  return {};
}

// Catches template values left as written, e.g. "<your name>".
bool IsPlaceholder(std::string_view value) { return value.size() >= 2 && value.front() == '<' && value.back() == '>'; }

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// "*" any run of characters, "?" one character; case disregarded (the same on every system).
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++, mark = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      // "?" stands for one character: skip a whole UTF-8 sequence.
      if (pattern[p] == '?') {
        ++n;
        while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) ++n;
      } else {
        ++n;
      }
      ++p;
    } else if (star != std::string_view::npos) {
      // On a mismatch after a "*", the star takes one more byte and matching starts again just
      // after it.
      p = star + 1, n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Goes through u8string so the bytes are read as UTF-8 and not in the platform's narrow encoding,
// and Utf8FromPath does the reverse.
fs::path PathFromUtf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }
std::string Utf8FromPath(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// A short or unreadable file reads fewer than 12 bytes and so is not a wave.
bool IsWave(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  return in.gcount() == 12 && std::string_view(head, 4) == "RIFF" && std::string_view(head + 8, 4) == "WAVE";
}

// --- the reading ------------------------------------------------------------------------------

struct Entry {
  // Lowercased so keys match without regard to case, while spelled keeps the user's spelling for
  // messages.
  std::string key;  // lower-cased
  std::string spelled;
  std::string value;
  int line = 0;  // 0: from the command line
};

// "unknown" marks a section with an unrecognised header, whose keys ReadSections then drops.
struct Section {
  std::string kind;  // "package", "group", "file"
  int line = 0;
  std::vector<Entry> entries;
};

// Collects messages paired with their lines and only writes them into the caller's vector on
// Flush, so that vector must outlive the Checker.
class Checker {
 public:
  Checker(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}
  void Error(int line, const std::string& message) {
    // A line of 0 stands for a value from the command line, which gets ": --set: " in place of a
    // line number.
    found_.push_back({line, file_ + (line > 0 ? ":" + std::to_string(line) + ": " : ": --set: ") + message});
  }
  bool failed() const { return !found_.empty(); }
  // Hands the messages over in line order.
  void Flush() {
    // A stable sort keeps the messages of one line in the order they were found.
    std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found_) errors_.push_back(std::move(f.second));
    found_.clear();
  }

  // The value as it will be stored: it must fit Windows-1252.
  std::string Text(const Entry& e) { return Text(e, e.value); }
  // Only tests the conversion: the UTF-8 value is returned unchanged, and a failure adds an error.
  std::string Text(const Entry& e, const std::string& value) {
    if (!text::Utf8ToCp1252(value)) Error(e.line, e.spelled + ": \"" + value + "\" cannot be written in Windows-1252");
    return value;
  }

  // Splits the value on blanks, tabs, "," and "|", and matches each word against the table without
  // regard to case. E.g. "Optional, compile|Optional" gives Optional|Compile plus a "given twice"
  // error. An unknown word adds no bit.
  template <std::size_t N>
  std::int32_t Flags(const Word (&table)[N], const Entry& e) {
    std::int32_t flags = 0;
    std::string word;
    const auto take = [&] {
      if (word.empty()) return;
      bool found = false;
      for (const Word& w : table)
        if (text::LowerUtf8(w.name) == text::LowerUtf8(word)) {
          if (flags & w.bit) Error(e.line, "flag \"" + std::string(w.name) + "\" is given twice");
          flags |= w.bit, found = true;
        }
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

// Only "\n" and "\\" are escapes, and any other backslash stays. E.g. the text a\nb\\c reads as
// "a", a newline, "b\c". EscapeComments writes the same form.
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

// The lines of the manifest as sections; a manifest that is not UTF-8 gives none (one mistake).
std::vector<Section> ReadSections(const std::string& content, Checker& check, int& lastLine) {
  std::vector<Section> sections;
  if (content.compare(0, 2, "\xFF\xFE") == 0 || content.compare(0, 2, "\xFE\xFF") == 0) {
    check.Error(1, "the manifest is UTF-16: save it as UTF-8");
    return sections;
  }
  std::size_t pos = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int lineNumber = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    // A last line without "\n" is still read, and a final "\n" does not make an empty extra line,
    // since pos then equals the size.
    pos = end + 1;
    ++lineNumber;
    if (!text::IsUtf8(line)) {
      check.Error(lineNumber, "the manifest is not UTF-8 (this is its first line that is not): save it as UTF-8");
      // Dropping every section makes ParseManifest stop after this one message, since failed with
      // no sections ends it early.
      sections.clear();
      return sections;
    }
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
        // Kept as "unknown" so that its keys do not land in the section above it.
        sections.push_back({"unknown", lineNumber, {}});
        continue;
      }
      // A second [Package] is reported but still kept; the command-line values go only into the
      // first.
      if (name == "package")
        for (const Section& s : sections)
          if (s.kind == "package")
            check.Error(lineNumber, "a second [Package] section (the first is at line " + std::to_string(s.line) + ")");
      sections.push_back({name, lineNumber, {}});
      continue;
    }
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
      check.Error(lineNumber, "expected \"Key = Value\"");
      continue;
    }
    // A key before any header.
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
    // The first spelling of a key wins and each later one is reported with the first one's line.
    bool duplicate = false;
    for (const Entry& other : section.entries)
      if (other.key == e.key) {
        check.Error(lineNumber, e.spelled + " is given twice in this section (first at line " +
                                    std::to_string(other.line) + ")");
        duplicate = true;
      }
    if (!duplicate) section.entries.push_back(std::move(e));
  }
  lastLine = lineNumber;
  return sections;
}

// A [File] section as written, before its groups and matches are known.
struct FileSection {
  // A line field of 0 means the key was not given, and ParseManifest uses that to tell missing
  // from given and to place its messages. sources and sourceTexts run in parallel, one entry per
  // match.
  int line = 0;
  std::string sourceValue;
  int sourceLine = 0, nameLine = 0, groupLine = 0, flagsLine = 0, languageLine = 0;
  bool groupPlaceholder = false;
  std::vector<fs::path> sources;       // the matches, in name order
  std::vector<std::string> sourceTexts;
  std::string name;                    // given Name, or empty
  std::string destination = "%JawsScriptPath%\\";
  std::string groupValue;
  std::string language;                // a JAWS language code, lower case, or empty
  std::int32_t compileOrder = 0, flags = 0;
  bool compress = true;
};

// Keys in texts go straight to their Manifest fields after the Windows-1252 check. The Flags and
// Password lines go back to the caller to place later errors.
void ReadPackage(const Section& section, Manifest& m, Checker& check, int& flagsLine,
                 int& passwordLine) {
  const std::map<std::string, std::string*> texts = {
      {"applicationname", &m.applicationName}, {"applicationversion", &m.applicationVersion},
      {"recommendedwith", &m.recommendedWith}, {"recommendedjaws", &m.recommendedJaws},
      {"scriptname", &m.scriptName},           {"scriptversion", &m.scriptVersion},
      {"author", &m.author},                   {"contact", &m.contact},
      {"authorsite", &m.authorSite},           {"applicationsite", &m.applicationSite},
      {"creationlabel", &m.creationLabel},     {"updatesiteurl", &m.updateSiteUrl},
      {"reserved", &m.reserved}};
  bool hasApplicationName = false, hasScriptName = false;
  for (const Entry& e : section.entries) {
    if (IsPlaceholder(e.value)) {
      check.Error(e.line, e.spelled + " still holds the placeholder " + e.value + ": fill it in");
      // A placeholder counts as present, so it does not also raise the "needs" error.
      hasApplicationName |= e.key == "applicationname";
      hasScriptName |= e.key == "scriptname";
      continue;
    }
    if (auto it = texts.find(e.key); it != texts.end()) {
      *it->second = check.Text(e);
      // An empty ScriptName does not count, and a given one must also be a valid folder name under
      // Bak.
      if (e.key == "scriptname" && !e.value.empty()) {
        hasScriptName = true;
        if (const std::string problem = NameProblem(e.value); !problem.empty())
          check.Error(e.line, "ScriptName names a folder (Bak\\" + e.value + "): it " + problem);
      }
      if (e.key == "applicationname" && !e.value.empty()) hasApplicationName = true;
    } else if (e.key == "comments") {
      m.comments = check.Text(e, Unescape(e.value));
    } else if (e.key == "flags") {
      m.packageFlags = check.Flags(kPackageFlags, e);
      flagsLine = e.line;
    } else if (e.key == "installerlanguage") {
      const std::string word = text::LowerUtf8(text::Trim(e.value));
      if (word == "auto") m.installerLanguage = core::LanguageChoice::Auto;
      else if (word == "fr") m.installerLanguage = core::LanguageChoice::French;
      else if (word == "en") m.installerLanguage = core::LanguageChoice::English;
      else check.Error(e.line, "InstallerLanguage must be auto, fr or en, not \"" + e.value + "\"");
    } else if (e.key == "password") {
      // Recorded even when the password is refused, so that Protected files do not get a second
      // message about a missing password.
      if (!e.value.empty()) passwordLine = e.line;
      if (const auto problem = PasswordProblem(e.value)) {
        check.Error(e.line, *problem);
      } else if (!e.value.empty()) {
        // PasswordProblem ends with the same conversion test, so a password it lets through always
        // converts. The hash is taken over the Windows-1252 bytes.
        const std::string bytes = *text::Utf8ToCp1252(e.value);
        m.passwordHash = Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      }
    } else if (e.key == "creationdate") {
      // The longer form is tried first, then the date alone.
      auto date = core::ParseDate("%yyyy-%mm-%dd %hh:%ii:%ss", e.value);
      if (!date) date = core::ParseDate("%yyyy-%mm-%dd", e.value);
      if (!date) check.Error(e.line, "CreationDate must read YYYY-MM-DD or YYYY-MM-DD hh:mm:ss (1970 to 2037)");
      else m.creationDate = static_cast<std::int32_t>(*date);
    } else {
      check.Error(e.line, "unknown key \"" + e.spelled + "\" in [Package]");
    }
  }
  if (!hasApplicationName) check.Error(section.line, "[Package] needs an ApplicationName");
  if (!hasScriptName) check.Error(section.line, "[Package] needs a ScriptName");
}

// Aliases are split on ";", each is trimmed and empty ones are dropped, then they are joined
// again, e.g. " notepad ; ;wordpad" gives "notepad;wordpad". Aliases with errors are still stored,
// since any error fails the whole parse.
ManifestGroup ReadGroup(const Section& section, Checker& check) {
  ManifestGroup g;
  g.line = section.line;
  for (const Entry& e : section.entries) {
    if (IsPlaceholder(e.value)) {
      check.Error(e.line, e.spelled + " still holds the placeholder " + e.value + ": fill it in");
    } else if (e.key == "name") {
      g.name = check.Text(e);
    } else if (e.key == "aliases") {
      // One application name per entry, as ConfigNames.Ini keys them.
      std::string stored;
      std::size_t start = 0;
      while (start <= e.value.size()) {
        std::size_t end = e.value.find(';', start);
        if (end == std::string::npos) end = e.value.size();
        const std::string alias(text::Trim(std::string_view(e.value).substr(start, end - start)));
        start = end + 1;
        if (alias.empty()) continue;
        // The installer writes each alias as the key of a ConfigNames.Ini line, and refuses
        // one that such a key cannot hold.
        const std::optional<char> forbidden = merge::AliasForbiddenCharacter(alias);
        if (alias.find(' ') != std::string::npos) {
          check.Error(e.line, "the alias \"" + alias + "\" holds a blank: aliases are application names "
                                                       "separated by \";\"");
        } else if (forbidden) {
          const auto c = static_cast<unsigned char>(*forbidden);
          const std::string what =
              c < 0x20 || c == 0x7F ? "a control character" : "\"" + std::string(1, *forbidden) + "\"";
          check.Error(e.line, "the alias \"" + alias + "\" holds " + what +
                                  ", which a ConfigNames.Ini key cannot hold (the installer refuses it): "
                                  "aliases are application names separated by \";\"");
        }
        stored += (stored.empty() ? "" : ";") + alias;
      }
      g.alias = check.Text(e, stored);
    } else {
      check.Error(e.line, "unknown key \"" + e.spelled + "\" in [Group] (known: Name, Aliases)");
    }
  }
  if (g.name.empty()) check.Error(section.line, "[Group] needs a Name");
  return g;
}

// Source is a path relative to base (the manifest's folder) with either separator, and "*" and "?"
// are allowed only in its file part. Destination is stored with "\" separators and a trailing "\",
// so that destination plus name is the target path.
FileSection ReadFileSection(const Section& section, const fs::path& base, Checker& check) {
  FileSection f;
  f.line = section.line;
  for (const Entry& e : section.entries) {
    if (IsPlaceholder(e.value)) {
      check.Error(e.line, e.spelled + " still holds the placeholder " + e.value + ": fill it in");
      if (e.key == "source") f.sourceLine = e.line;
      if (e.key == "group") f.groupLine = e.line, f.groupPlaceholder = true;
      continue;
    }
    if (e.key == "source") {
      f.sourceLine = e.line;
      f.sourceValue = e.value;
      // Either separator, on every system.
      std::string value = e.value;
      std::replace(value.begin(), value.end(), '\\', '/');
      const std::size_t slash = value.rfind('/');
      const std::string folderPart = slash == std::string::npos ? "" : value.substr(0, slash + 1);
      const std::string filePart = value.substr(slash == std::string::npos ? 0 : slash + 1);
      std::error_code ec;
      if (value.empty() || filePart.empty()) {
        check.Error(e.line, "Source \"" + e.value + "\" is not a file (paths are relative to the manifest)");
      } else if (HasWildcard(folderPart)) {
        check.Error(e.line, "Source \"" + e.value + "\": \"*\" and \"?\" may stand only in the file name");
      } else if (HasWildcard(filePart)) {
        std::vector<std::pair<std::string, fs::path>> matches;
        // With no folder part the pattern is read in the manifest's own folder.
        const fs::path folder = base / PathFromUtf8(folderPart.empty() ? "." : folderPart);
        // A folder that cannot be opened or read ends the loop quietly and leaves no matches,
        // which is reported below as matching no file.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
          const std::string name = Utf8FromPath(it->path().filename());
          std::error_code fileEc;
          if (it->is_regular_file(fileEc) && WildcardMatch(text::LowerUtf8(filePart), text::LowerUtf8(name)))
            matches.emplace_back(name, it->path());
        }
        // Name order, case disregarded, as a folder listing shows them.
        std::sort(matches.begin(), matches.end(), [](const auto& x, const auto& y) {
          const std::string lx = text::LowerUtf8(x.first), ly = text::LowerUtf8(y.first);
          // Names equal in lower case are ordered by their bytes, e.g. "A.jss" before "a.jss", so
          // the order does not depend on the folder listing.
          return lx != ly ? lx < ly : x.first < y.first;
        });
        if (matches.empty())
          check.Error(e.line, "Source \"" + e.value + "\" matches no file (paths are relative to the manifest)");
        for (const auto& [name, path] : matches) {
          f.sources.push_back(path);
          // Keeps the folder as written (with "/" separators) and the match's real name, for
          // messages.
          f.sourceTexts.push_back(folderPart + name);
        }
      } else {
        const fs::path path = base / PathFromUtf8(value);
        const auto status = fs::status(path, ec);
        if (ec || !fs::is_regular_file(status)) {
          check.Error(e.line, "Source \"" + e.value + "\" is not a file (paths are relative to the manifest)");
        } else {
          f.sources.push_back(path);
          f.sourceTexts.push_back(value);
        }
      }
      // Sizes above 0x7FFFFFFF, and sizes that cannot be read, get the same message.
      for (const fs::path& source : f.sources)
        if (std::error_code sizeEc; fs::file_size(source, sizeEc) > 0x7FFFFFFF || sizeEc)
          check.Error(e.line, "Source \"" + Utf8FromPath(source) + "\" is 2 GiB or more");
    } else if (e.key == "name") {
      f.nameLine = e.line;
      f.name = e.value;
      if (f.name.empty()) check.Error(e.line, "Name is empty");
    } else if (e.key == "destination") {
      std::string d = check.Text(e);
      std::replace(d.begin(), d.end(), '/', '\\');
      // E.g. "%User%/Foo" becomes "%User%\Foo\" before it is checked.
      if (!d.empty() && d.back() != '\\') d += '\\';
      if (const std::string problem = DestinationProblem(d); !problem.empty()) check.Error(e.line, problem);
      f.destination = d;
    } else if (e.key == "group") {
      f.groupValue = e.value;
      f.groupLine = e.line;
    } else if (e.key == "compileorder") {
      std::int32_t n = 0;
      // The whole value must be digits, so "+3", "3x" and values too large for 32 bits are
      // refused. When from_chars fails, n stays 0.
      const auto [end, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), n);
      if (ec != std::errc() || end != e.value.data() + e.value.size()) check.Error(e.line, "CompileOrder must be a whole number");
      else if (n < 0) check.Error(e.line, "CompileOrder must not be negative");
      f.compileOrder = n;
    } else if (e.key == "flags") {
      f.flags = check.Flags(kFileFlags, e);
      f.flagsLine = e.line;
    } else if (e.key == "language") {
      f.languageLine = e.line;
      // Lowercased before the check, so "EN" and "en" are the same.
      f.language = text::LowerUtf8(e.value);
      if (f.language.empty())
        check.Error(e.line, "Language is empty: give the JAWS language code of the file, or leave the key out");
      else if (!core::IsJawsLanguageCode(f.language))
        check.Error(e.line, "Language \"" + e.value + "\" is not a JAWS language code (the settings folder "
                            "names: " + core::JawsLanguageCodes() + ")");
    } else if (e.key == "storage") {
      const std::string v = text::LowerUtf8(e.value);
      if (v == "compress") f.compress = true;
      else if (v == "store") f.compress = false;
      else check.Error(e.line, "Storage must be Compress or Store");
    } else {
      check.Error(e.line, "unknown key \"" + e.spelled +
                              "\" in [File] (known: Source, Name, Destination, Group, Language, CompileOrder, Flags, "
                              "Storage)");
    }
  }
  // These run after the loop so that a placeholder Source or Group counts as given.
  if (f.sourceLine == 0) check.Error(section.line, "[File] needs a Source");
  if (f.groupLine == 0) check.Error(section.line, "[File] needs a Group (a group's Name, or StartupSound)");
  if (f.nameLine != 0 && HasWildcard(f.sourceValue))
    check.Error(f.nameLine, "Name cannot be given with a Source pattern: each match keeps its own name");
  return f;
}

// The group indexes a [File] names (kStartupSoundGroup for the startup sound); `ok` false on a
// mistake (the groups found are still given, so that they do not look unused).
std::vector<std::int32_t> ResolveGroups(const FileSection& f, const std::vector<ManifestGroup>& groups,
                                        Checker& check, bool& ok) {
  const auto find = [&](std::string_view name) -> std::optional<std::int32_t> {
    // StartupSound is checked before the groups, so it wins over a group of that name.
    if (text::LowerUtf8(name) == "startupsound") return kStartupSoundGroup;
    for (std::size_t k = 0; k < groups.size(); ++k)
      if (text::LowerUtf8(groups[k].name) == text::LowerUtf8(name)) return static_cast<std::int32_t>(k);
    return std::nullopt;
  };
  // A group name may hold blanks: the whole value first, then its words.
  if (const auto whole = find(f.groupValue)) return {*whole};
  std::vector<std::int32_t> out;
  std::string word;
  ok = true;
  const auto take = [&] {
    if (word.empty()) return;
    const auto g = find(word);
    if (!g) {
      check.Error(f.groupLine, "no [Group] named \"" + word + "\"");
      ok = false;
    } else if (*g == kStartupSoundGroup) {
      // StartupSound is allowed only as the whole value, never in a list.
      check.Error(f.groupLine, "StartupSound stands alone: the startup sound belongs to no group");
      ok = false;
    } else if (std::find(out.begin(), out.end(), *g) != out.end()) {
      check.Error(f.groupLine, "the group \"" + word + "\" is named twice");
      ok = false;
    } else {
      out.push_back(*g);
    }
    word.clear();
  };
  for (char c : f.groupValue) {
    if (c == ' ' || c == '\t' || c == ',') take();
    else word += c;
  }
  take();
  // A value of only separators leaves no words.
  if (out.empty() && ok) {
    check.Error(f.groupLine, "Group is empty: name a group, or StartupSound");
    ok = false;
  }
  return out;
}

}  // namespace

// Rebuilds the password with each ASCII letter plus a combining accent turned into its one
// precomposed letter. If every accent could be composed and the result fits Windows-1252, the
// message suggests that spelling. A password without accents only has to fit Windows-1252.
std::optional<std::string> PasswordProblem(const std::string& password) {
  std::string composed;
  bool combining = false, composable = true;
  char32_t previous = 0;
  for (std::size_t i = 0; i < password.size();) {
    // The loop has no step of its own: NextCodePoint must move i past the code point it reads.
    const auto c = text::NextCodePoint(password, i);
    if (!c) return "Password is not UTF-8 text";
    if (!IsCombiningAccent(*c)) {
      text::AppendUtf8(composed, *c);
      previous = *c;
      continue;
    }
    combining = true;
    const Composition* found = nullptr;
    for (const Composition& k : kCompositions)
      if (static_cast<char32_t>(k.base) == previous && k.accent == *c) found = &k;
    if (found == nullptr) {
      composable = false;
      continue;
    }
    composed.pop_back();  // the base letter is ASCII: one byte
    text::AppendUtf8(composed, found->letter);
    previous = 0;
  }
  // Any combining accent is refused, even when the password would otherwise fit Windows-1252.
  if (combining) {
    std::string how = composable && text::Utf8ToCp1252(composed)
                          ? "write it as \"" + composed + "\", each accented letter as one character"
                          : std::string("write each accented letter as one character");
    return "Password holds a combining accent (a letter followed by a separate accent, as some editors "
           "save \"\xC3\xA9\"): the installer compares what a Windows keyboard types, so it would never match; " +
           how;
  }
  if (!text::Utf8ToCp1252(password))
    return "Password holds a character that Windows-1252 cannot hold: the installer could never match it";
  return std::nullopt;
}

// Gives other files the same name rules as the manifest uses.
std::string WindowsNameProblem(std::string_view name) { return NameProblem(name); }

std::string PackageFlagWords(std::int32_t flags) {
  // The language bits are told as InstallerLanguage, not as flags.
  return Words(kPackageFlags,
               flags & ~(package::package_flags::InstallerLanguageAuto | package::package_flags::InstallerLanguageEnglish));
}

// French has no bit of its own: neither language bit set means French.
std::int32_t InstallerLanguageBits(core::LanguageChoice language) {
  switch (language) {
    case core::LanguageChoice::Auto: return package::package_flags::InstallerLanguageAuto;
    case core::LanguageChoice::English: return package::package_flags::InstallerLanguageEnglish;
    case core::LanguageChoice::French: break;
  }
  return 0;
}

// The words are the ones ReadPackage accepts for InstallerLanguage.
std::string InstallerLanguageWord(core::LanguageChoice language) {
  switch (language) {
    case core::LanguageChoice::Auto: return "auto";
    case core::LanguageChoice::English: return "en";
    case core::LanguageChoice::French: break;
  }
  return "fr";
}
std::string FileFlagWords(std::int32_t flags) { return Words(kFileFlags, flags); }

// Backslashes are doubled first so the "\" of each "\n" written after is not doubled; Unescape
// reads the result back.
std::string EscapeComments(const std::string& comments) {
  return text::ReplaceAll(text::ReplaceAll(comments, "\\", "\\\\"), "\n", "\\n");
}

// The local wall-clock time counted as if it were UTC through FromCivil. If localtime fails, the
// plain time_t is returned.
std::int64_t LocalNow() {
  const std::time_t t = std::time(nullptr);
  const std::tm* tm = std::localtime(&t);
  if (tm == nullptr) return static_cast<std::int64_t>(t);
  core::CivilTime c;
  c.year = tm->tm_year + 1900, c.month = tm->tm_mon + 1, c.day = tm->tm_mday;
  c.hour = tm->tm_hour, c.minute = tm->tm_min, c.second = tm->tm_sec;
  return core::FromCivil(c);
}

// defaultDate is kept unless CreationDate parses. Every message found, sorted by line, is added to
// errors, and any message at all gives nullopt.
std::optional<Manifest> ParseManifest(const fs::path& manifestPath, const std::string& content,
                                      std::int64_t defaultDate, std::vector<std::string>& errors,
                                      const std::vector<Override>& overrides) {
  Checker check(Utf8FromPath(manifestPath), errors);
  int lastLine = 0;
  std::vector<Section> sections = ReadSections(content, check, lastLine);
  // Stops early only when nothing usable was read, e.g. a UTF-16 or non-UTF-8 file. An empty file
  // goes on and reports its missing sections.
  if (check.failed() && sections.empty()) {
    check.Flush();
    return std::nullopt;
  }

  // Values from the command line replace the first [Package]'s.
  for (const auto& [key, value] : overrides) {
    for (Section& s : sections) {
      if (s.kind != "package") continue;
      Entry e{text::LowerUtf8(key), key, value, 0};
      auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& x) { return x.key == e.key; });
      if (it != s.entries.end()) *it = e;
      else s.entries.push_back(e);
      break;
    }
  }

  Manifest m;
  m.creationDate = static_cast<std::int32_t>(defaultDate);
  const fs::path base = manifestPath.parent_path();
  bool sawPackage = false;
  int packageFlagsLine = 0, passwordLine = 0;
  std::vector<FileSection> fileSections;

  for (const Section& section : sections) {
    if (section.kind == "package") {
      sawPackage = true;
      ReadPackage(section, m, check, packageFlagsLine, passwordLine);
    } else if (section.kind == "group") {
      ManifestGroup g = ReadGroup(section, check);
      for (const ManifestGroup& other : m.groups)
        if (!g.name.empty() && text::LowerUtf8(other.name) == text::LowerUtf8(g.name))
          check.Error(section.line, "a second group named \"" + g.name + "\" (the first is at line " +
                                        std::to_string(other.line) + ")");
      // Duplicate groups are still kept so that each group's index stays its place in the
      // manifest.
      m.groups.push_back(std::move(g));
    } else if (section.kind == "file") {
      fileSections.push_back(ReadFileSection(section, base, check));
    }
  }

  if (!sawPackage) check.Error(1, "no [Package] section");
  // Put at the last line so these messages come after the others.
  if (m.groups.empty()) check.Error(lastLine > 0 ? lastLine : 1, "no [Group] section: a package needs one");
  if (fileSections.empty()) check.Error(lastLine > 0 ? lastLine : 1, "no [File] section: a package needs one");
  using package::package_flags::CheckVersionAtStart;
  using package::package_flags::OfferVersionCheck;
  if ((m.packageFlags & (OfferVersionCheck | CheckVersionAtStart)) && m.updateSiteUrl.empty())
    check.Error(packageFlagsLine, "OfferVersionCheck and CheckVersionAtStart need an UpdateSiteUrl");

  // One record per match and group.
  std::map<std::string, int> firstTarget;
  std::vector<bool> groupUsed(m.groups.size(), false);
  int startupSoundLine = 0;
  for (const FileSection& f : fileSections) {
    // A file with a missing or placeholder Group was already reported.
    if (f.groupLine == 0 || f.groupPlaceholder) continue;
    bool groupsOk = true;
    // Groups found are used even when ok is false, so they are not also reported as having no
    // file.
    const std::vector<std::int32_t> groups = ResolveGroups(f, m.groups, check, groupsOk);
    for (std::int32_t g : groups) {
      if (g == kStartupSoundGroup) {
        if (startupSoundLine != 0)
          check.Error(f.line, "a second StartupSound file (the first is at line " + std::to_string(startupSoundLine) + ")");
        else startupSoundLine = f.line;
        if (f.flags & package::file_flags::Compile)
          check.Error(f.flagsLine, "Compile on the startup sound: only .jss scripts are compiled");
        if (f.languageLine != 0)
          check.Error(f.languageLine, "Language on the startup sound: it plays whatever the user's language");
      } else {
        groupUsed[static_cast<std::size_t>(g)] = true;
      }
    }
    // passwordLine also counts a refused password, which has its own message.
    if ((f.flags & package::file_flags::Protected) && m.passwordHash.empty() && passwordLine == 0)
      check.Error(f.flagsLine, "Protected needs a Password in [Package]: without one, the installer would "
                               "show the file to anyone who gives an empty password");

    // No records are made for a file whose groups failed.
    if (!groupsOk) continue;
    for (std::size_t k = 0; k < f.sources.size(); ++k) {
      ManifestFile r;
      r.source = f.sources[k];
      r.sourceText = f.sourceTexts[k];
      r.line = f.line;
      r.destination = f.destination;
      r.compileOrder = f.compileOrder;
      r.flags = f.flags;
      r.compress = f.compress;
      r.language = f.language;
      // Name errors go on the Name line when Name was given, otherwise on the Source line.
      const int nameLine = f.nameLine != 0 ? f.nameLine : f.sourceLine;
      r.name = f.nameLine != 0 ? f.name : Utf8FromPath(r.source.filename());
      if (f.nameLine != 0 && r.name.empty()) continue;  // reported above
      if (const std::string problem = NameProblem(r.name); !problem.empty())
        check.Error(nameLine, "file name \"" + r.name + "\" " + problem);
      else if (!text::Utf8ToCp1252(r.name))
        check.Error(nameLine, "file name \"" + r.name + "\" cannot be written in Windows-1252");
      // The startup sound is excluded here because Compile on it is reported above. StartupSound
      // can only be the whole value, so groups is then exactly that one group.
      if ((r.flags & package::file_flags::Compile) && !text::EndsWith(text::LowerUtf8(r.name), ".jss") &&
          !(groups.size() == 1 && groups[0] == kStartupSoundGroup))
        check.Error(f.flagsLine, "Compile on \"" + r.name + "\", which is not a .jss script");
      if (groups.size() == 1 && groups[0] == kStartupSoundGroup && !IsWave(r.source))
        check.Error(f.sourceLine, "the startup sound \"" + r.sourceText + "\" is not a WAV file (RIFF/WAVE)");
      // A file in two groups gives two records that differ only in group.
      for (std::int32_t g : groups) {
        r.group = g;
        if (g != kStartupSoundGroup) {
          // A file of a language may share its target with a file for every language: it
          // replaces that one in a folder of its language.
          const std::string target =
              std::to_string(g) + "|" + r.language + "|" + text::LowerUtf8(r.destination + r.name);
          if (auto [it, inserted] = firstTarget.emplace(target, f.line); !inserted)
            check.Error(f.line, "two files with one target in group \"" + m.groups[static_cast<std::size_t>(g)].name +
                                    "\"" + (r.language.empty() ? "" : " and language " + r.language) + ": " +
                                    r.destination + r.name + " (also at line " + std::to_string(it->second) + ")");
          // Reported at the Group line when the group's index is too high for a file of one
          // language.
          if (!r.language.empty() && !package::EncodeLanguageGroup(g, r.language))
            check.Error(f.groupLine, "the group \"" + m.groups[static_cast<std::size_t>(g)].name + "\" comes after the " +
                                         std::to_string(package::kMaxLanguageFileGroup + 1) +
                                         " groups that can hold files of one language");
        }
        m.files.push_back(r);
      }
    }
  }
  // Groups with an empty name have already been reported as missing a Name.
  for (std::size_t g = 0; g < m.groups.size(); ++g)
    if (!groupUsed[g] && !m.groups[g].name.empty())
      check.Error(m.groups[g].line, "the group \"" + m.groups[g].name + "\" has no file");

  if (check.failed()) {
    check.Flush();
    return std::nullopt;
  }
  return m;
}

}  // namespace velu::velupack
