// Backups under Bak\: one rule for the files an installation replaces and for Default.Jss and
// ConfigNames.Ini. Within a run a backup is never replaced; across runs an older backup that
// differs is kept under a numbered name; only files about to be replaced are saved; no copy is
// read-only.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/text.h"
#include "operations/runner.h"
#include "operations_fixture.h"

namespace velu::operations {
namespace {

using test::kBak;
using test::kDest;
using test::OperationsRun;
using Action = session::Action;
namespace ff = package::file_flags;

// The content the fixture's package ships for notepad.jss in group 2024, so it is what that file
// holds after one installation.
const std::string kScript = "Script A ()\r\nEndScript\r\n";
// The user's own Default.Jss as it stands before any run.
const std::string kMine = "; mine\r\nScript X ()\r\nEndScript\r\n";
// The text kMine becomes once group 2024's merge file is applied. An Include of the merge file is
// placed after the leading comment line, and the Include named in kMergeText is appended at the
// end, both tagged with the script name.
const std::string kMineMerged =
    "; mine\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\nScript X ()\r\nEndScript\r\n"
    "Include \"fin.jsh\" ; [ VeLu-BlocNotes ]\r\n";

// Every file below the backup folder: its path below it, lower-cased, and its content.
std::map<std::string, std::string> Backups(const OperationsRun& r) {
  std::map<std::string, std::string> out;
  const std::string bak = text::LowerUtf8(kBak);
  // FilesUnder matches the part as spelled, so only paths written with "Bak" are found.
  for (const std::string& path : r.FilesUnder("\\Bak\\")) {
    // Both sides are lower-cased, so the prefix length matches. This relies on every path found
    // starting with kBak.
    std::string relative = text::LowerUtf8(path).substr(bak.size());
    while (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
    // The map is keyed and sorted by path, so the comparison with a case's expected map ignores
    // the order the files were written in.
    out[relative] = r.Content(path);
  }
  return out;
}

TEST(Backups, OneRuleForEveryFileUnderBak) {
  using Step = std::function<void(OperationsRun&)>;
  struct Case {
    const char* name;
    Step setUp;                  // the user's files and the package of the first run
    std::vector<Action> actions;    // one run each
    // Left empty when a case needs no change between runs; the loop then skips it.
    Step betweenRuns;            // before every run after the first
    std::map<std::string, std::string> bak;      // what Bak\BlocNotes\ holds at the end
    std::map<std::string, std::string> written;  // files of the settings folder at the end
    std::vector<std::string> logged;             // log lines of the last run
  };
  const Action install = Action::InstallAfterBackup;
  // With the alias emptied, Prepare sets choices.aliases to an empty value.
  const Step noAliases = [](OperationsRun& r) { r.package.groups[0].alias = ""; };
  const std::vector<Case> cases = {
      {"two rows of one group with one target: the user's file stays in Bak",
       [&](OperationsRun& r) {
         noAliases(r);
         // This second row of group 0 writes the same notepad.jss. Bak must still hold "the
         // user's" and not the first row's output, since within a run a backup is never replaced.
         r.package.files.push_back({"Notepad.jss", "%JawsScriptPath%\\", 0, 2, ff::Compile,
                                    "Script B ()\r\nEndScript\r\n"});
         r.fake.files.AddFile(kDest + "notepad.jss", "the user's");
         r.fake.files.AddFile(kDest + "Default.Jss", kMine);
       },
       {install}, {},
       {{"notepad.jss", "the user's"}, {"default.jss", kMine}},
       {{"notepad.jss", "Script B ()\r\nEndScript\r\n"}},
       {" Backup of this run kept : " + kBak + "\\Notepad.jss"}},
      {"Default.Jss shipped beside a merge file: the merge keeps the user's copy in Bak",
       [&](OperationsRun& r) {
         noAliases(r);
         r.package.files.push_back({"Default.Jss", "%JawsScriptPath%\\", 0, 0, 0, "; the package's\r\n"});
         r.fake.files.AddFile(kDest + "Default.Jss", kMine);
       },
       {install}, {},
       {{"default.jss", kMine}},
       {{"Default.Jss", "; the package's\r\nInclude \"fin.jsh\" ; [ VeLu-BlocNotes ]\r\n"}},
       {" Backup of this run kept : " + kBak + "Default.Jss"}},
      {"ConfigNames.Ini shipped: the alias update keeps the user's copy in Bak",
       [](OperationsRun& r) {
         // Index 1 of the fixture's package is notepad.velumerge.jss, the merge file.
         r.package.files.erase(r.package.files.begin() + 1);  // no merge file
         r.package.files.push_back(
             {"ConfigNames.Ini", "%JawsScriptPath%\\", 0, 0, 0, "[ConfigNames]\r\npkg=Pkg\r\n"});
         r.fake.files.AddFile(kDest + "ConfigNames.Ini", "[ConfigNames]\r\nmine=Mine\r\n");
       },
       {install}, {},
       {{"confignames.ini", "[ConfigNames]\r\nmine=Mine\r\n"}},
       {{"ConfigNames.Ini", "[ConfigNames]\r\nnotepad=BlocNotes\r\nbloc=BlocNotes\r\npkg=Pkg\r\n"}},
       {" Backup of this run kept : " + kBak + "ConfigNames.Ini"}},
      {"versions 1, 2 and 3 installed in turn: each older backup kept under a number",
       [](OperationsRun& r) {
         r.package.groups[0].alias = "";
         r.package.files.erase(r.package.files.begin() + 1);
         r.fake.files.AddFile(kDest + "notepad.jss", "the user's");
       },
       {install, install, install},
       [](OperationsRun& r) { r.package.files[0].bytes += "; again\r\n"; },
       {{"notepad.jss", kScript + "; again\r\n"},
        {"notepad.jss.1", "the user's"},
        {"notepad.jss.2", kScript}},
       {{"notepad.jss", kScript + "; again\r\n; again\r\n"}},
       {" Older backup kept : " + kBak + "\\notepad.jss.2"}},
      {"the same version again: nothing new in Bak",
       [](OperationsRun& r) {
         r.package.groups[0].alias = "";
         r.package.files.erase(r.package.files.begin() + 1);
         // Run 2 finds kScript already in place, equal to the package's file, so it saves nothing
         // and the first backup stays.
         r.fake.files.AddFile(kDest + "notepad.jss", "the user's");
       },
       {install, install}, {},
       {{"notepad.jss", "the user's"}},
       {{"notepad.jss", kScript}},
       {" Same as the package's file, the backup is kept : " + kDest + "notepad.jss"}},
      {"installed, removed, installed: Default.Jss from before the first run kept",
       [&](OperationsRun& r) {
         noAliases(r);
         r.fake.files.AddFile(kDest + "Default.Jss", kMine);
       },
       {install, Action::RemoveAssociation, install}, {},
       {{"default.jss", kMine}, {"default.jss.1", kMine}, {"default.jss.2", kMineMerged}},
       {{"Default.Jss", kMineMerged}},
       {}},
      {"an unticked row replaces nothing and saves nothing",
       [&](OperationsRun& r) {
         noAliases(r);
         // Only notepad.jss is unticked. The merge file and lisezmoi.txt are still installed, so
         // their targets are saved.
         r.unchecked = {"notepad.jss"};
         r.fake.files.AddFile(kDest + "notepad.jss", "the user's");
         r.fake.files.AddFile(kDest + "doc\\lisezmoi.txt", "old text");
         r.fake.files.AddFile(kDest + "Default.Jss", kMine);
       },
       {install}, {},
       {{"doc\\lisezmoi.txt", "old text"}, {"default.jss", kMine}},
       {{"notepad.jss", "the user's"}, {"doc\\lisezmoi.txt", "Bonjour"}},
       {}},
      {"a read-only Default.Jss: its backup can be replaced by the next one",
       [&](OperationsRun& r) {
         noAliases(r);
         r.fake.files.AddFile(kDest + "Default.Jss", kMine);
         // The source is read-only, yet its backup must not be, or the next run could not move it
         // to .1.
         r.fake.files.SetReadOnly(kDest + "Default.Jss");
       },
       {install, install},
       [](OperationsRun& r) {
         // The user makes it writable and changes it before trying again.
         r.fake.files.SetReadOnly(kDest + "Default.Jss", false);
         // AddFile replaces the content of the file in place.
         r.fake.files.AddFile(kDest + "Default.Jss", "; edited\r\n" + kMine);
       },
       {{"default.jss", "; edited\r\n" + kMine}, {"default.jss.1", kMine}},
       {{"Default.Jss", "; edited\r\n" + kMineMerged}},
       {" Older backup kept : " + kBak + "Default.Jss.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh fixture, so no file or backup carries over between cases.
    OperationsRun r;
    c.setUp(r);
    session::Outcome last;
    for (std::size_t run = 0; run < c.actions.size(); ++run) {
      // Only the first run uses Prepare directly. NextRun also clears backupsWritten, so each
      // later run counts as a new start of the program.
      if (run == 0) {
        r.Prepare(c.actions[run]);
      } else {
        if (c.betweenRuns) c.betweenRuns(r);
        r.NextRun(c.actions[run]);
      }
      // Only the outcome of the last run is checked.
      last = r.Run();
    }
    // The whole map is compared, so an extra backup fails the case as much as a missing one.
    EXPECT_EQ(Backups(r), c.bak);
    // Only the listed files of the settings folder are checked.
    for (const auto& [file, content] : c.written) EXPECT_EQ(r.Content(kDest + file), content) << file;
    // Logged matches a prefix, so the log line may go on after the expected text.
    for (const std::string& line : c.logged) EXPECT_TRUE(r.Logged(line)) << line;
    for (const std::string& path : r.FilesUnder("\\Bak\\")) EXPECT_FALSE(r.fake.files.IsReadOnly(path)) << path;
    // The last run went well, and said so.
    EXPECT_TRUE(last.Succeeded());
    EXPECT_EQ(r.Progress().back(), "Toutes les opérations se sont terminées avec succés ! ");
  }
}

// A backup that cannot keep the older copy under a number replaces nothing: the step fails and
// the user's file stays in place.
TEST(Backups, AnOlderBackupThatCannotBeKeptStopsTheReplacement) {
  OperationsRun r;
  r.package.groups[0].alias = "";
  r.package.files.erase(r.package.files.begin() + 1);
  // An earlier run's backup that differs from the user's file. It has to move to .1 before the
  // user's copy can take its name.
  r.fake.files.AddFile(kBak + "notepad.jss", "an earlier run's");
  r.fake.files.AddFile(kDest + "notepad.jss", "the user's");
  // This makes that move fail.
  r.fake.files.FailWrite(kBak + "notepad.jss.1");
  r.Prepare(Action::InstallAfterBackup);
  const session::Outcome outcome = r.Run();
  // Neither the user's file nor the earlier backup is touched when the older copy cannot be kept.
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), "the user's");
  EXPECT_EQ(r.Content(kBak + "notepad.jss"), "an earlier run's");
  EXPECT_TRUE(r.Logged("! Older backup not kept : " + kBak + "\\notepad.jss -> " + kBak + "\\notepad.jss.1"));
  EXPECT_EQ(r.Progress().at(5), "! La sauvegarde a échouée");
  // The only failed step is the installation of the files.
  EXPECT_EQ(outcome.failedSteps, std::vector<std::string>{"- Erreur durant l'installation des fichiers !\n"});
}

}  // namespace
}  // namespace velu::operations
