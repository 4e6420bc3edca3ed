// velupack init on folders of scripts as authors keep them: which files it packs, which folders
// make groups and languages, what it suggests, what it leaves out and says, and that what it
// writes builds once the application's name is filled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/text.h"
#include "init.h"
#include "manifest.h"
#include "package/extraction.h"
#include "package/language_files.h"
#include "package/package_reader.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "unit/package_test_payload.h"
#include "unit/velupack_support.h"

namespace velu::velupack {
namespace {

namespace fs = std::filesystem;
using test_support::Ran;
using test_support::TempDir;
using test_support::Velupack;

constexpr const char* kExe = "C:\\Setup.exe";

// The manifest with a placeholder's line given `value`; the text unchanged when it has none.
std::string Filled(std::string manifest, const std::string& key, const std::string& value) {
  const std::size_t at = manifest.find("\n" + key + " = <");
  if (at == std::string::npos) return manifest;
  const std::size_t start = at + 1, end = manifest.find('\n', start);
  return manifest.replace(start, end - start, key + " = " + value);
}

// init FOLDER -o INI, then the application's name filled in; returns the manifest's text.
std::string InitAndFill(const TempDir& dir, const std::string& folder, const std::string& ini, Ran& init) {
  init = Velupack({"init", dir / folder, "-o", dir / ini});
  if (init.rc != 0) return {};
  const std::string filled = Filled(test::ReadText(dir / ini), "ApplicationName", "Bloc-notes");
  dir.Write(ini, filled);
  return filled;
}

Ran Build(const TempDir& dir, const std::string& ini, const std::string& exe = "Setup.exe") {
  if (!fs::exists(dir.path / "VeLu.exe")) dir.Write("VeLu.exe", test::PeStub(0, 0));
  return Velupack({"build", dir / ini, "-o", dir / exe, "--stub", dir / "VeLu.exe"});
}

std::optional<Manifest> Parse(const TempDir& dir, const std::string& ini) {
  std::vector<std::string> errors;
  auto m = ParseManifest(dir.path / ini, test::ReadText(dir / ini), 0, errors);
  EXPECT_TRUE(m.has_value()) << (errors.empty() ? "" : errors[0]);
  return m;
}

// The comment lines of the manifest's last part, from `heading` on, without their "; ".
std::vector<std::string> CommentsFrom(const std::string& manifest, const std::string& heading) {
  std::vector<std::string> lines;
  const std::size_t at = manifest.find(heading);
  if (at == std::string::npos) return lines;
  std::size_t start = manifest.find('\n', at) + 1;
  while (start < manifest.size()) {
    std::size_t end = manifest.find('\n', start);
    if (end == std::string::npos) end = manifest.size();
    const std::string line = manifest.substr(start, end - start);
    if (text::StartsWith(line, "; ")) lines.push_back(line.substr(2));
    start = end + 1;
  }
  return lines;
}

// --- what is packed -----------------------------------------------------------------------------

TEST(VelupackInitKinds, OnlyFilesJawsReadsFromASettingsFolder) {
  for (const char* name : {"Editor.jss", "EDITOR.JSS", "a.jsh", "a.jsm", "a.jsd", "a.jsb", "a.jkm", "a.jcf", "a.jsi",
                           "a.jdf", "a.jgf", "a.jff", "a.jbs", "a.qs", "a.qsm", "a.smf", "a.vpf", "Notepad.velumerge.jss",
                           "\xC3\x89" "diteur.jsm"})
    EXPECT_NE(JawsFileKindOf(name), nullptr) << name;
  // Documents, licences, build scripts, other installers' sources, settings of other tools, and
  // the extensions we are not sure JAWS reads from there.
  for (const char* name : {"readme.md", "LICENSE", "CONTRIBUTING.md", "build.cmd", "build.ps1", "setup.nsi", "lang.nsh",
                           "md2html.ini", "style.css", "a.qsh", "a.qsd", "a.jbt", "a.sbl", "Welcome.wav", "a.jss.bak",
                           "a.jssx", "jss", ".jss", "a.zip"})
    EXPECT_EQ(JawsFileKindOf(name), nullptr) << name;
}

// The README lists the kinds init packs, exactly those of the table.
TEST(VelupackInitKinds, TheReadmeListsTheTable) {
  const std::string readme = test::ReadText(test::SourcePath("README.md"));
  const std::size_t section = readme.find("#### What `init` packs");
  ASSERT_NE(section, std::string::npos);
  const std::size_t end = readme.find("\n#", section + 1);
  std::set<std::string> listed;
  for (std::size_t at = readme.find("\n| `.", section); at < end; at = readme.find("\n| `.", at + 1)) {
    const std::size_t open = at + 4, close = readme.find('`', open);  // after "\n| `"
    listed.insert(readme.substr(open, close - open));
  }
  std::set<std::string> table;
  for (const JawsFileKind& kind : JawsFileKinds()) table.insert(kind.extension);
  EXPECT_EQ(listed, table);
}

// --- groups -------------------------------------------------------------------------------------

TEST(VelupackInitGroups, FolderNamesThatAreJawsVersions) {
  const struct {
    const char* folder;
    const char* group;  // nullptr: not a group
  } cases[] = {
      {"2024", "2024"},
      {"Jaws 2024", "2024"},
      {"JAWS2020", "2020"},
      {"jaws_2022", "2022"},
      {"Jaws-2021", "2021"},
      {"JFW 2019", "2019"},
      {"2018", "2018"},
      {"2020-2023", "2020-2023"},
      {"Jaws 2020-2023", "2020-2023"},
      {"2020 - 2023", "2020-2023"},
      {"2020_2023", "2020-2023"},
      {"JAWS 2020 to 2023", "2020-2023"},
      {"2020\xE2\x80\x93" "2023", "2020-2023"},  // an en dash
      {"2024+", "2024+"},
      {"Jaws 2019+", "2019+"},
      {"Jaws 17", "17"},
      {"18", "18"},
      {"Jaws 13.0", "13.0"},
      {"17-2019", "17-2019"},
      {"2024.2", "2024.2"},
      // Not versions of JAWS: kept as folders.
      {"lang", nullptr},
      {"deu", nullptr},
      {"Jaws_script_installer", nullptr},
      {"Jaws", nullptr},
      {"JAWS scripts", nullptr},
      {"installer", nullptr},
      {"2017", nullptr},
      {"1999", nullptr},
      {"9", nullptr},
      {"Jaws 9", nullptr},
      {"2100", nullptr},
      {"20240", nullptr},
      {"Jaws 2024010112345678901234567890", nullptr},
      {"202", nullptr},
      {"2023-2020", nullptr},
      {"2020-2020", nullptr},
      {"2020-", nullptr},
      {"-2020", nullptr},
      {"2024 beta", nullptr},
      {"v2024", nullptr},
      {"2024++", nullptr},
      {"2020-2023+", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto group = JawsVersionGroupName(c.folder);
    if (c.group == nullptr) {
      EXPECT_FALSE(group.has_value()) << c.folder << " -> " << group.value_or("");
    } else {
      EXPECT_EQ(group.value_or("(none)"), c.group) << c.folder;
    }
  }
}

// Version folders are groups, newest first (two spellings of one version are one group); a
// version folder without a JAWS file makes none; any other folder is kept below the settings
// folder, for every group, and the manifest says so.
TEST(VelupackInitGroups, VersionFoldersAreGroupsOtherFoldersAreKept) {
  TempDir dir;
  dir.Write("s/2020-2023/App.jss", "Script A ()\r\nEndScript\r\n");
  dir.Write("s/Jaws 2024/App.jss", "Script A ()\r\nEndScript\r\n");
  dir.Write("s/2024/App.jsm", "Messages\r\nEndMessages\r\n");
  dir.Write("s/2019/notes.txt", "no script here");
  dir.Write("s/Jaws_script_installer/Extra.jsd", "doc");
  dir.Write("s/Jaws_script_installer/setup.nsi", "nsis");
  dir.Write("s/App.jkm", "[Common Keys]\r\n");
  Ran init;
  InitAndFill(dir, "s", "pack.ini", init);
  ASSERT_EQ(init.rc, 0) << init.err;
  EXPECT_NE(init.out.find("Wrote " + (dir / "pack.ini") + ": 2 group(s), 7 file(s).\n"), std::string::npos) << init.out;
  EXPECT_NE(init.out.find("  Groups, newest first: 2024 (from 2024, Jaws 2024); 2020-2023 (from 2020-2023).\n"),
            std::string::npos)
      << init.out;
  EXPECT_NE(init.out.find("  Sub-folders kept below the settings folder: Jaws_script_installer.\n"), std::string::npos)
      << init.out;
  const std::string text = test::ReadText(dir / "pack.ini");
  EXPECT_NE(text.find("; The folder Jaws_script_installer is kept as a sub-folder of the settings folder"),
            std::string::npos)
      << text;
  const Ran built = Build(dir, "pack.ini");
  ASSERT_EQ(built.rc, 0) << built.err << text;

  const auto m = Parse(dir, "pack.ini");
  ASSERT_TRUE(m.has_value());
  ASSERT_EQ(m->groups.size(), 2u);
  EXPECT_EQ(m->groups[0].name, "2024");
  EXPECT_EQ(m->groups[1].name, "2020-2023");
  std::multiset<std::string> got;
  for (const ManifestFile& f : m->files)
    got.insert(m->groups[static_cast<std::size_t>(f.group)].name + " " + f.destination + f.name);
  const std::multiset<std::string> want = {
      "2024 %JawsScriptPath%\\App.jkm",
      "2020-2023 %JawsScriptPath%\\App.jkm",
      "2024 %JawsScriptPath%\\Jaws_script_installer\\Extra.jsd",
      "2020-2023 %JawsScriptPath%\\Jaws_script_installer\\Extra.jsd",
      "2024 %JawsScriptPath%\\App.jsm",
      "2024 %JawsScriptPath%\\App.jss",
      "2020-2023 %JawsScriptPath%\\App.jss",
  };
  EXPECT_EQ(got, want);
}

// --- suggestions --------------------------------------------------------------------------------

TEST(VelupackInitSuggestions, TheVersionLineOfAScriptsHeader) {
  const struct {
    std::string script;
    std::string version;
  } cases[] = {
      {"; Version 1.2 - lit la ligne\r\nScript A ()\r\n", "1.2"},
      {"; Scripts for the editor\r\n; Version: 2.3 (2024-05-01)\r\n", "2.3"},
      {"\xEF\xBB\xBF; version : 3.0.1b\n", "3.0.1b"},
      {";;; Script version 4.1\n", "4.1"},
      {"; @version v5.0\n", "5.0"},
      {"; ScriptVersion = 6\n", "6"},
      {"\r\n\r\n\t; Version 7.2.\r\n", "7.2"},
      {"; Version 1.2\n; Version 9.9\n", "1.2"},
      {"; Versions supported: 2024\n", ""},
      {"; Version history\n; see below\n", ""},
      {"Script A ()\r\n; Version 1.0\r\n", ""},  // after the first line of code: not the header
      {"; no version here\n", ""},
      {"", ""},
      {"; Version " + std::string(40, '1') + "\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptVersionFromHeader(c.script), c.version) << c.script;
}

// ScriptName comes from the main script: the only .jss name (merge files aside), or the only one
// with a key map; its version from the newest group's copy, the one without a language first.
// Without a main script, or with a name Windows refuses, the placeholder stays.
TEST(VelupackInitSuggestions, TheMainScriptsNameAndVersion) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::string scriptName, scriptVersion;
  } cases[] = {
      {"one script", {{"App.jss", "; Version 1.0\r\n"}}, "App", "1.0"},
      {"a merge file beside it", {{"App.jss", ""}, {"Z.velumerge.jss", "; Version 3\r\n"}}, "App", ""},
      {"two scripts", {{"App.jss", ""}, {"Tools.jss", ""}}, "", ""},
      {"two scripts, one key map", {{"App.jss", ""}, {"Tools.jss", ""}, {"Tools.jkm", ""}}, "Tools", ""},
      {"two key maps", {{"App.jss", ""}, {"Tools.jss", ""}, {"App.jkm", ""}, {"Tools.jkm", ""}}, "", ""},
      {"one script in two groups",
       {{"2020/App.jss", "; Version 1.0\r\n"}, {"2024/App.jss", "; Version 2.0\r\n"}}, "App", "2.0"},
      {"a language's copy", {{"lang/deu/App.jss", "; Version 9\r\n"}, {"App.jss", "; Version 1\r\n"}}, "App", "1"},
      {"no script", {{"App.jsm", ""}}, "", ""},
      {"a name Windows refuses", {{"CON.jss", ""}}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const auto& [path, content] : c.files) dir.Write("s/" + path, content);
    Ran init;
    const std::string text = InitAndFill(dir, "s", "pack.ini", init);
    ASSERT_EQ(init.rc, 0) << init.err;
    const std::string nameLine = "\nScriptName = " + c.scriptName + "\n";
    if (!c.scriptName.empty()) {
      EXPECT_NE(text.find(nameLine), std::string::npos) << text;
      EXPECT_NE(init.out.find("Suggested: ScriptName = " + c.scriptName), std::string::npos) << init.out;
      EXPECT_NE(init.out.find("Fill in ApplicationName, then: velupack build"), std::string::npos) << init.out;
    } else {
      EXPECT_NE(text.find("\nScriptName = <"), std::string::npos) << text;
      EXPECT_NE(init.out.find("Fill in ApplicationName and ScriptName, then:"), std::string::npos) << init.out;
    }
    const std::string versionLine = c.scriptVersion.empty() ? "\nScriptVersion =" : "\nScriptVersion = " + c.scriptVersion + "\n";
    EXPECT_EQ(text.find(versionLine) != std::string::npos, !c.scriptVersion.empty()) << text;
    // A suggestion is a value the build takes as it is.
    if (!c.scriptName.empty()) {
      const Ran built = Build(dir, "pack.ini");
      EXPECT_EQ(built.rc, 0) << built.err;
      const auto m = Parse(dir, "pack.ini");
      ASSERT_TRUE(m.has_value());
      EXPECT_EQ(m->scriptName, c.scriptName);
      EXPECT_EQ(m->scriptVersion, c.scriptVersion);
    }
  }
}

// --- the sample, and language folders -----------------------------------------------------------

TEST(VelupackInit, TheSampleBuildsOnceTheApplicationIsNamed) {
  TempDir dir;
  const fs::path ini = dir.path / "pack.ini";
  const Ran init = Velupack({"init", test::SourcePath("examples/notepad"), "-o", ini.string()});
  ASSERT_EQ(init.rc, 0) << init.err;
  EXPECT_NE(init.out.find("2 group(s), 8 file(s)."), std::string::npos) << init.out;
  EXPECT_NE(init.out.find("  A startup sound candidate, commented out: Welcome.wav.\n"), std::string::npos) << init.out;
  EXPECT_NE(init.out.find("  Suggested: ScriptName = Notepad (from 2024/Notepad.jss), ScriptVersion = 1.2"),
            std::string::npos)
      << init.out;
  // Never over an existing file.
  const std::string text = test::ReadText(ini.string());
  const Ran again = Velupack({"init", test::SourcePath("examples/notepad"), "-o", ini.string()});
  EXPECT_EQ(again.rc, 1);
  EXPECT_EQ(test::ReadText(ini.string()), text);

  const Ran unfilled = Build(dir, "pack.ini");
  EXPECT_EQ(unfilled.rc, 1);
  EXPECT_NE(unfilled.err.find("pack.ini:6: ApplicationName still holds the placeholder"), std::string::npos)
      << unfilled.err;
  EXPECT_NE(unfilled.err.find("(1 mistake)"), std::string::npos) << unfilled.err;

  // The sound's lines, with their "; " taken away, make it the startup sound.
  std::string filled = Filled(text, "ApplicationName", "Bloc-notes");
  for (const char* line : {"[File]\n", "Source = ", "Group = StartupSound\n"}) {
    const std::size_t at = filled.find("\n; " + std::string(line), filled.find("; --- A startup sound?"));
    ASSERT_NE(at, std::string::npos) << line << filled;
    filled.erase(at + 1, 2);
  }
  dir.Write("pack.ini", filled);
  const Ran built = Build(dir, "pack.ini");
  ASSERT_EQ(built.rc, 0) << built.err;

  const auto m = Parse(dir, "pack.ini");
  ASSERT_TRUE(m.has_value());
  ASSERT_EQ(m->groups.size(), 2u);
  EXPECT_EQ(m->groups[0].name, "2024");
  EXPECT_EQ(m->groups[1].name, "2020");
  EXPECT_EQ(m->scriptName, "Notepad");
  EXPECT_EQ(m->scriptVersion, "1.2");
  // Sources are relative to the manifest's folder.
  std::map<std::string, std::int32_t> flags;
  std::map<std::string, int> records;
  for (const ManifestFile& f : m->files) {
    EXPECT_EQ(f.destination, "%JawsScriptPath%\\") << f.sourceText;
    flags[f.sourceText] = f.flags;
    ++records[f.sourceText];
  }
  using namespace package::file_flags;
  const std::string base = fs::relative(test::SourcePath("examples/notepad"), dir.path).generic_string() + "/";
  EXPECT_EQ(flags[base + "2024/Notepad.jss"], Compile);
  EXPECT_EQ(flags[base + "2024/NotepadDev.jss"], Compile);
  EXPECT_EQ(flags[base + "2024/Notepad.velumerge.jss"], AssociateDefaultJss);
  EXPECT_EQ(flags[base + "2020/Notepad.jsm"], 0);
  EXPECT_EQ(records[base + "Welcome.wav"], 1);
  EXPECT_EQ(m->files.back().group, package::kStartupSoundGroup);
}

// Folders named by a JAWS language code, "deu/" or "lang/deu/", at the top or at the top of a
// group, give files of that language; the folders below them are kept.
TEST(VelupackInit, LanguageFoldersGiveLanguageFiles) {
  TempDir dir;
  // One group (no version folders): files at the top, translations beside them.
  dir.Write("one/Notepad.jss", "Script A ()\r\nEndScript\r\n");
  dir.Write("one/Notepad.jsm", "english");
  dir.Write("one/lang/deu/Notepad.jsm", "deutsch");
  dir.Write("one/lang/deu/doc/Hilfe.jsd", "Hilfe");
  dir.Write("one/lang/deu/Hilfe.txt", "Hilfe");
  dir.Write("one/ESN/Notepad.jsm", "espanol");
  // Version folders, one with its own translation.
  dir.Write("two/2024/Notepad.jsm", "english 2024");
  dir.Write("two/2024/deu/Notepad.jsm", "deutsch 2024");
  dir.Write("two/2020/Notepad.jsm", "english 2020");
  dir.Write("two/2020/docs/x.jsd", "not a language");
  dir.Write("two/lang/esn/Notepad.jsd", "espanol");

  struct Want {
    std::string destination, language;
    int records;
  };
  const struct {
    const char* folder;
    const char* summary;
    std::map<std::string, Want> files;  // by source, below the folder
  } cases[] = {
      {"one",
       "1 group(s), 5 file(s), files for the languages deu esn.",
       {{"Notepad.jss", {"%JawsScriptPath%\\", "", 1}},
        {"Notepad.jsm", {"%JawsScriptPath%\\", "", 1}},
        {"lang/deu/Notepad.jsm", {"%JawsScriptPath%\\", "deu", 1}},
        {"lang/deu/doc/Hilfe.jsd", {"%JawsScriptPath%\\doc\\", "deu", 1}},
        {"ESN/Notepad.jsm", {"%JawsScriptPath%\\", "esn", 1}}}},
      {"two",
       "2 group(s), 6 file(s), files for the languages deu esn.",
       {{"2024/Notepad.jsm", {"%JawsScriptPath%\\", "", 1}},
        {"2024/deu/Notepad.jsm", {"%JawsScriptPath%\\", "deu", 1}},
        {"2020/Notepad.jsm", {"%JawsScriptPath%\\", "", 1}},
        {"2020/docs/x.jsd", {"%JawsScriptPath%\\docs\\", "", 1}},
        {"lang/esn/Notepad.jsd", {"%JawsScriptPath%\\", "esn", 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string ini = std::string(c.folder) + ".ini";
    Ran init;
    const std::string filled = Filled(InitAndFill(dir, c.folder, ini, init), "ScriptName", "Notepad");
    ASSERT_EQ(init.rc, 0) << init.err;
    EXPECT_NE(init.out.find(c.summary), std::string::npos) << init.out;
    dir.Write(ini, filled);
    const Ran built = Build(dir, ini);
    ASSERT_EQ(built.rc, 0) << built.err << filled;

    const auto m = Parse(dir, ini);
    ASSERT_TRUE(m.has_value());
    std::map<std::string, Want> got;
    for (const ManifestFile& f : m->files) {
      Want& w = got[f.sourceText.substr(std::string(c.folder).size() + 1)];
      w.destination = f.destination;
      w.language = f.language;
      ++w.records;
    }
    ASSERT_EQ(got.size(), c.files.size());
    for (const auto& [source, want] : c.files) {
      SCOPED_TRACE(source);
      EXPECT_EQ(got[source].destination, want.destination);
      EXPECT_EQ(got[source].language, want.language);
      EXPECT_EQ(got[source].records, want.records);
    }
  }
}

// --- a repository as its author keeps it --------------------------------------------------------

// English scripts at the top, translations in lang/deu and lang/esn, the author's own NSIS
// installer in a folder of its own, documents, a build script, HTML-conversion settings, the
// compiled script committed by mistake, and version control. init makes one group of the JAWS
// files with their languages and lists the rest as left out; once the application is named it
// builds, and the package gives a German user the German files in the settings folder itself.
TEST(VelupackInit, ARepositoryAsItsAuthorKeepsIt) {
  TempDir dir;
  const std::map<std::string, std::string> repository = {
      {"Editor.jss", "; JAWS scripts for the editor\r\n; Version: 2.3 (2024-05-01)\r\n\r\nInclude \"Editor.jsh\"\r\n"
                     "Script Hello ()\r\n  SayMessage (OT_MESSAGE, msgHello)\r\nEndScript\r\n"},
      {"Editor.jsh", "Const\r\n  EditorId = 1\r\n"},
      {"Editor.jsm", "Messages\r\n@msgHello\r\nHello\r\n@@\r\nEndMessages\r\n"},
      {"Editor.jsd", ":Script Hello\r\n:Synopsis Says hello\r\n"},
      {"Editor.jkm", "[Common Keys]\r\nControl+Shift+H=Hello\r\n"},
      {"Editor.qs", "<?xml version=\"1.0\"?>\r\n<Settings/>\r\n"},
      {"Editor.qsm", "Messages\r\n@qsHello\r\nHello\r\n@@\r\nEndMessages\r\n"},
      {"Editor.jsb", std::string("JSB\0\x01", 5)},
      {"EditorTools.jss", "Script Tools ()\r\nEndScript\r\n"},
      {"lang/deu/Editor.jsm", "Messages\r\n@msgHello\r\nHallo\r\n@@\r\nEndMessages\r\n"},
      {"lang/deu/Editor.jsd", ":Script Hello\r\n:Synopsis Sagt hallo\r\n"},
      {"lang/deu/Editor.qsm", "Messages\r\n@qsHello\r\nHallo\r\n@@\r\nEndMessages\r\n"},
      {"lang/deu/Editor.jkm", "[Common Keys]\r\nControl+Shift+H=Hello\r\n; deu\r\n"},
      {"lang/esn/Editor.jsm", "Messages\r\n@msgHello\r\nHola\r\n@@\r\nEndMessages\r\n"},
      {"lang/esn/Editor.jsd", ":Script Hello\r\n:Synopsis Dice hola\r\n"},
      {"lang/esn/Editor.qsm", "Messages\r\n@qsHello\r\nHola\r\n@@\r\nEndMessages\r\n"},
      {"lang/esn/Editor.jkm", "[Common Keys]\r\nControl+Shift+H=Hello\r\n; esn\r\n"},
      {"Jaws_script_installer/setup.nsi", "OutFile \"EditorSetup.exe\"\r\n"},
      {"Jaws_script_installer/languages.nsh", "LangString Hello ${LANG_GERMAN} \"Hallo\"\r\n"},
      {"Jaws_script_installer/header.bmp", "BM"},
      {"readme.md", "# Editor scripts\n"},
      {"LICENSE", "MIT License\n"},
      {"CONTRIBUTING.md", "Pull requests welcome.\n"},
      {"build.cmd", "@echo off\r\nmakensis Jaws_script_installer\\setup.nsi\r\n"},
      {"md2html.ini", "[html]\r\ntemplate=readme.html\r\n"},
      {".gitignore", "*.jsb\n"},
      {".git/HEAD", "ref: refs/heads/main\n"},
      {".git/config", "[core]\n"},
      {".git/objects/1f/0a3b", "blob"},
  };
  for (const auto& [path, content] : repository) dir.Write("editor-scripts/" + path, content);

  Ran init;
  const std::string filled = InitAndFill(dir, "editor-scripts", "pack.ini", init);
  ASSERT_EQ(init.rc, 0) << init.err;
  // What it guessed, in its words.
  for (const std::string& said : std::vector<std::string>{
           "pack.ini: 1 group(s), 16 file(s), files for the languages deu esn.\n",
           "  Group editor-scripts: no folder is named like a JAWS version",
           "  Suggested: ScriptName = Editor (from Editor.jss), ScriptVersion = 2.3 (from its header): check them.\n",
           "  Left out, listed at the end of " + (dir / "pack.ini") +
               ": 10 file(s) and 1 folder(s) whole (hidden, version control):\n    .git/\n    .gitignore\n",
           "    readme.md\n",
           "Fill in ApplicationName, then: velupack build " + (dir / "pack.ini") + " -o Setup.exe\n"})
    EXPECT_NE(init.out.find(said), std::string::npos) << said << "\n---\n" << init.out;

  // The rest, listed as left out with the paths to name them by; version control as one folder.
  const std::vector<std::string> leftOut = CommentsFrom(filled, "; --- Left out:");
  const std::vector<std::string> listed(std::find(leftOut.begin(), leftOut.end(), "  Flags = Optional") + 1,
                                        leftOut.end());
  const std::vector<std::string> wantListed = {
      "editor-scripts/.git/  (version control: none of its files)",
      "editor-scripts/.gitignore",
      "editor-scripts/build.cmd",
      "editor-scripts/CONTRIBUTING.md",
      "editor-scripts/Editor.jsb  (the installer compiles it from Editor.jss)",
      "editor-scripts/Jaws_script_installer/header.bmp",
      "editor-scripts/Jaws_script_installer/languages.nsh",
      "editor-scripts/Jaws_script_installer/setup.nsi",
      "editor-scripts/LICENSE",
      "editor-scripts/md2html.ini",
      "editor-scripts/readme.md",
  };
  EXPECT_EQ(listed, wantListed) << filled;
  EXPECT_EQ(filled.find(".git/objects"), std::string::npos);
  EXPECT_EQ(filled.find("HEAD"), std::string::npos);

  // One group, the JAWS files with their languages, all in the settings folder itself.
  const Ran built = Build(dir, "pack.ini");
  ASSERT_EQ(built.rc, 0) << built.err << filled;
  EXPECT_EQ(Velupack({"verify", dir / "Setup.exe", "--against", dir / "pack.ini"}).rc, 0);
  const auto m = Parse(dir, "pack.ini");
  ASSERT_TRUE(m.has_value());
  ASSERT_EQ(m->groups.size(), 1u);
  EXPECT_EQ(m->scriptName, "Editor");
  EXPECT_EQ(m->scriptVersion, "2.3");
  std::map<std::string, std::int32_t> records;  // "language/name" -> flags
  for (const ManifestFile& f : m->files) {
    EXPECT_EQ(f.destination, "%JawsScriptPath%\\") << f.sourceText;
    records[(f.language.empty() ? "" : f.language + "/") + f.name] = f.flags;
  }
  using namespace package::file_flags;
  const std::map<std::string, std::int32_t> wantRecords = {
      {"Editor.jss", Compile}, {"EditorTools.jss", Compile}, {"Editor.jsh", 0},     {"Editor.jsm", 0},
      {"Editor.jsd", 0},       {"Editor.jkm", 0},            {"Editor.qs", 0},      {"Editor.qsm", 0},
      {"deu/Editor.jsm", 0},   {"deu/Editor.jsd", 0},        {"deu/Editor.qsm", 0}, {"deu/Editor.jkm", 0},
      {"esn/Editor.jsm", 0},   {"esn/Editor.jsd", 0},        {"esn/Editor.qsm", 0}, {"esn/Editor.jkm", 0},
  };
  EXPECT_EQ(records, wantRecords);

  // The installer's reader and its language rule: what each target gets, byte for byte.
  test::FakePlatform fake;
  core::Log log{fake.ui};
  package::Package p;
  fake.files.AddFile(kExe, test::ReadBytes(dir / "Setup.exe"));
  ASSERT_EQ(package::ScanPackage(p, fake.files, log, kExe), package::ScanResult::Ok);
  const auto written = [&](const package::FileTarget& target) {
    std::map<std::string, std::string> files;  // destination and name -> content
    for (int k : package::FilesForTarget(p.files, 0, target, true)) {
      const package::FileEntry& e = p.files[static_cast<std::size_t>(k)];
      EXPECT_TRUE(package::ExtractFile(p, fake.files, log, &e, "", true)) << e.name;
      files[e.destination + e.name] = std::string(p.fileBuffer.begin(), p.fileBuffer.begin() + e.size);
    }
    return files;
  };
  const auto source = [&](const std::string& path) { return repository.at(path); };
  const std::map<std::string, std::string> english = {
      {"%JawsScriptPath%\\Editor.jss", source("Editor.jss")}, {"%JawsScriptPath%\\EditorTools.jss", source("EditorTools.jss")},
      {"%JawsScriptPath%\\Editor.jsh", source("Editor.jsh")}, {"%JawsScriptPath%\\Editor.jsm", source("Editor.jsm")},
      {"%JawsScriptPath%\\Editor.jsd", source("Editor.jsd")}, {"%JawsScriptPath%\\Editor.jkm", source("Editor.jkm")},
      {"%JawsScriptPath%\\Editor.qs", source("Editor.qs")},   {"%JawsScriptPath%\\Editor.qsm", source("Editor.qsm")},
  };
  for (const char* code : {"deu", "esn"}) {
    SCOPED_TRACE(code);
    std::map<std::string, std::string> want = english;
    for (const char* name : {"Editor.jsm", "Editor.jsd", "Editor.qsm", "Editor.jkm"})
      want["%JawsScriptPath%\\" + std::string(name)] = source("lang/" + std::string(code) + "/" + name);
    EXPECT_EQ(written({package::TargetKind::LanguageFolder, code}), want);
  }
  EXPECT_EQ(written({package::TargetKind::LanguageFolder, "fra"}), english);
  EXPECT_EQ(written({package::TargetKind::PlainFolder, ""}), english);

  // The left-out list's example, its "; " taken away, ships the document on purpose.
  std::string withReadme = filled;
  for (const std::string& line : CommentsFrom(filled, "; --- Left out:"))
    if (text::StartsWith(line, "  ")) withReadme += line.substr(2) + "\n";
  dir.Write("pack.ini", withReadme);
  const Ran again = Build(dir, "pack.ini", "Readme.exe");
  ASSERT_EQ(again.rc, 0) << again.err << withReadme;
  const auto withDocument = Parse(dir, "pack.ini");
  ASSERT_TRUE(withDocument.has_value());
  EXPECT_EQ(withDocument->files.back().name, "readme.md");
  EXPECT_EQ(withDocument->files.back().flags, Optional);
}

// A folder without a file JAWS reads: nothing written, and what was left out is said.
TEST(VelupackInit, AFolderWithoutJawsFilesWritesNothing) {
  TempDir dir;
  dir.Write("docs/readme.md", "# Docs\n");
  dir.Write("docs/Welcome.wav", "RIFF");
  const Ran init = Velupack({"init", dir / "docs", "-o", dir / "pack.ini"});
  EXPECT_EQ(init.rc, 1);
  EXPECT_NE(init.err.find("holds no file that JAWS reads from a settings folder (.jss .jsh"), std::string::npos)
      << init.err;
  EXPECT_NE(init.err.find("; left out: readme.md"), std::string::npos) << init.err;
  EXPECT_FALSE(fs::exists(dir.path / "pack.ini"));
}

}  // namespace
}  // namespace velu::velupack
