// Compiling the installed scripts with the selected JAWS's compiler.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log.h"
#include "jaws/compile.h"
#include "jaws_fake_layout.h"

namespace velu::jaws {
namespace {

using platform::Control;
using platform::WaitResult;
using test::FakePlatform;

// A fake platform with one JAWS 2024 installation for French, found through DiscoverInstallations.
// Its destination folder is the "fra\" folder under the script base path, and the main window is
// built before any run. Tests add rows, and Run passes them all as group 0.
struct Compile {
  FakePlatform fake;
  core::Log log{fake.ui};
  JawsEnvironment env{fake.files, fake.processes, log};
  JawsInstallation jaws;
  std::vector<CompileRow> rows;
  Compile() {
    test::AddJawsVersion(fake, {"2024", {"fra"}, {}});
    std::vector<JawsInstallation> list;
    DiscoverInstallations(list, fake.registry, fake.files, fake.shell);
    jaws = list.at(0);
    jaws.destinationFolder = jaws.scriptBasePath + "fra\\";
    fake.ui.BuildMainWindow();
  }
  // The program every started compiler process is expected to name.
  std::string compiler() const { return jaws.installPath + "scompile.exe"; }
  // A row of group 0, checked, installed into the destination folder.
  CompileRow& Add(const std::string& name, std::int32_t order, bool compile = true, bool associate = false) {
    CompileRow row;
    row.name = name;
    row.path = jaws.destinationFolder + name;
    row.compileOrder = order;
    row.compile = compile;
    row.associateDefaultJss = associate;
    row.checked = true;
    rows.push_back(row);
    fake.files.AddFile(jaws.destinationFolder + (compile ? name : "Default.Jss"), "Script x\r\nEndScript\r\n");
    return rows.back();
  }
  // Runs group 0 of rows; removing selects a removal run, and timeoutMs is the wait given to each
  // compiler process.
  bool Run(bool removing = false, std::uint32_t timeoutMs = kDefaultWaitMs) {
    return CompileScripts({rows, 0, jaws, removing}, env, timeoutMs);
  }
  // Each started process's arguments, in start order: the quoted full path of the file it
  // compiled.
  std::vector<std::string> CompiledNames() const {
    std::vector<std::string> names;
    for (const auto& s : fake.processes.started()) names.push_back(s.arguments);
    return names;
  }
  std::string Quoted(const std::string& name) const { return "\"" + jaws.destinationFolder + name + "\""; }
  std::vector<std::string>& progress() { return fake.ui.At(Control::ProgressList).lines; }
  std::vector<std::string>& logLines() { return fake.ui.At(Control::LogList).lines; }
};

// Rows sort by ascending compileOrder and keep list order among ties: b and c both have 2, and b
// was added first, so the order is a, b, c. Each process runs hidden in the destination folder
// with the default 60000 ms wait. Progress opens with an empty line and a heading, then gives two
// lines per script.
TEST(JawsCompile, CompileOrderThenFileListOrder) {
  Compile c;
  c.Add("b.jss", 2);
  c.Add("a.jss", 1);
  c.Add("c.jss", 2);
  EXPECT_TRUE(c.Run());
  EXPECT_EQ(c.CompiledNames(), (std::vector<std::string>{c.Quoted("a.jss"), c.Quoted("b.jss"), c.Quoted("c.jss")}));
  const auto& first = c.fake.processes.started().at(0);
  EXPECT_EQ(first.program, c.compiler());
  EXPECT_EQ(first.workingFolder, c.jaws.destinationFolder);
  EXPECT_TRUE(first.hidden);
  EXPECT_EQ(first.waitedMs, 60000u);
  EXPECT_EQ(c.progress(), (std::vector<std::string>{
                              "", "* Compilation de fichier JSS",
                              "- Script a.jss", " Compilation effectuée avec succés !",
                              "- Script b.jss", " Compilation effectuée avec succés !",
                              "- Script c.jss", " Compilation effectuée avec succés !"}));
  // Only the first five log lines are checked: the search, the compiler path, the first file and
  // the process id.
  EXPECT_EQ(std::vector<std::string>(c.logLines().begin(), c.logLines().begin() + 5),
            (std::vector<std::string>{"* Search file to compile", "* Script to compile ",
                                      " - JCompil = " + c.compiler(),
                                      " - File = " + c.jaws.destinationFolder + "a.jss",
                                      " Id scompile.exe = " + std::to_string(first.id)}));
}

// In an install run, app.jss compiles itself, and each merge row marked to associate compiles
// Default.Jss once, without merging the two into one. The unmarked readme starts nothing. In a
// removal run, the three associated rows each compile Default.Jss instead, app.jss included.
TEST(JawsCompile, DefaultScriptEntriesByRunKind) {
  Compile install;
  install.Add("app.jss", 0, true, true);
  install.Add("merge1.jsm", 0, false, true);
  install.Add("merge2.jsm", 0, false, true);
  install.Add("readme.txt", 0, false, false);
  install.fake.files.AddFile(install.jaws.destinationFolder + "readme.txt", "text");
  EXPECT_TRUE(install.Run());
  EXPECT_EQ(install.CompiledNames(), (std::vector<std::string>{install.Quoted("app.jss"),
                                                              install.Quoted("Default.Jss"),
                                                              install.Quoted("Default.Jss")}));
  Compile removal;
  removal.rows = install.rows;
  removal.fake.files.AddFile(removal.jaws.destinationFolder + "Default.Jss", "; default");
  EXPECT_TRUE(removal.Run(true));
  EXPECT_EQ(removal.CompiledNames(), (std::vector<std::string>(3, removal.Quoted("Default.Jss"))));
}

// A default-script entry compiles the Default.Jss of the destination folder, the one the merge
// edited, never one beside the merge file; a path the checks refused is neither looked at nor
// compiled, and fails its script.
TEST(JawsCompile, PathsComeFromTheChecksAndDefaultJssFromTheDestination) {
  // The merge lies in a subfolder beside its own Default.Jss, which must not be compiled. The
  // refused far.jss has no path: it fails with the inaccessible line and a logged refusal, yet
  // near.jss still compiles, and Run returns false.
  Compile c;
  c.Add("sub.jsm", 0, false, true).path = c.jaws.destinationFolder + "sub\\sub.jsm";
  // Copied now, before later Adds can move rows, for the removal run below.
  const CompileRow merge = c.rows.back();
  c.fake.files.AddFile(c.jaws.destinationFolder + "sub\\Default.Jss", "; not the edited one");
  const std::string refusal = "destination \\\\serveur\\partage\\ : no folder macro at its start";
  c.Add("far.jss", 1).refusal = refusal;
  c.rows.back().path.clear();
  c.Add("near.jss", 2);
  EXPECT_FALSE(c.Run());
  EXPECT_EQ(c.CompiledNames(), (std::vector<std::string>{c.Quoted("Default.Jss"), c.Quoted("near.jss")}));
  EXPECT_EQ(c.progress(), (std::vector<std::string>{
                              "", "* Compilation de fichier JSS",
                              "- Script Default.Jss", " Compilation effectuée avec succés !",
                              "- Script far.jss", "! Le fichier est inaccéssible",
                              "- Script near.jss", " Compilation effectuée avec succés !"}));
  EXPECT_NE(std::find(c.logLines().begin(), c.logLines().end(), "! Refused " + refusal),
            c.logLines().end());
  // A removal run compiles the same Default.Jss.
  Compile removal;
  removal.rows = {merge};
  removal.fake.files.AddFile(removal.jaws.destinationFolder + "Default.Jss", "; edited");
  EXPECT_TRUE(removal.Run(true));
  EXPECT_EQ(removal.CompiledNames(), std::vector<std::string>{removal.Quoted("Default.Jss")});
}

// No row is in group 0, since both are moved to group 1. In the removal run, the single row
// compiles but is not associated, so there is nothing to do either way. Each run leaves no
// progress, only the search log line, and starts no process.
TEST(JawsCompile, NothingToCompile) {
  Compile c;
  c.Add("app.jss", 0);
  c.Add("other.jss", 0).group = 1;
  c.rows[0].group = 1;
  EXPECT_TRUE(c.Run());
  Compile removal;
  removal.Add("app.jss", 0);
  EXPECT_TRUE(removal.Run(true));
  for (Compile* x : {&c, &removal}) {
    EXPECT_TRUE(x->progress().empty());
    EXPECT_EQ(x->logLines(), std::vector<std::string>{"* Search file to compile"});
    EXPECT_TRUE(x->fake.processes.started().empty());
  }
}

// An unticked row, a refused compile and a refused association each give the deselected line at
// progress indices 3, 5 and 7, after the empty line, the heading and each "- Script" line. No
// process starts, and Run still succeeds.
TEST(JawsCompile, UserChoicesSkipWithoutFailing) {
  Compile c;
  c.Add("unticked.jss", 0).checked = false;
  c.Add("refused.jss", 0).compileRefused = true;
  c.Add("unassociated.jss", 0).associationRefused = true;
  EXPECT_TRUE(c.Run());
  EXPECT_TRUE(c.fake.processes.started().empty());
  EXPECT_EQ(c.progress().at(3), " Désélectionnée par l'utilisateur");
  EXPECT_EQ(c.progress().at(5), " Désélectionnée par l'utilisateur");
  EXPECT_EQ(c.progress().at(7), " Désélectionnée par l'utilisateur");
}

// The missing file fails without starting anything. The other three each start a compiler that
// ends with code 1, and the call count of 3 shows that a failure does not stop the rows after it.
// The 25 ms timeout reaches the wait unchanged.
TEST(JawsCompile, FailuresDoNotStopTheOthers) {
  Compile c;
  c.Add("missing.jss", 0);
  c.fake.files.Remove(c.jaws.destinationFolder + "missing.jss");
  c.Add("broken.jss", 1);
  c.Add("other.jss", 2);
  c.Add("third.jss", 3);
  int call = 0;
  c.fake.processes.SetProgram(c.compiler(), {false, WaitResult::Ended, 1, [&call] { ++call; }});
  EXPECT_FALSE(c.Run(false, 25));
  EXPECT_EQ(c.progress().at(3), "! Le fichier est inaccéssible");
  EXPECT_EQ(c.progress().at(5), "! La compilation a échouée");
  EXPECT_EQ(c.progress().at(7), "! La compilation a échouée");
  EXPECT_EQ(c.progress().at(9), "! La compilation a échouée");
  EXPECT_EQ(call, 3);
  EXPECT_EQ(c.fake.processes.started().at(0).waitedMs, 25u);
  EXPECT_NE(std::find(c.logLines().begin(), c.logLines().end(), " ExitCode = 1"), c.logLines().end());
}

// A compiler still running when the wait ends fails its script, and no exit code is logged, so the
// process id line stays the last log line.
TEST(JawsCompile, CompilerThatDoesNotEndInTime) {
  Compile c;
  c.Add("slow.jss", 0);
  c.fake.processes.SetProgram(c.compiler(), {false, WaitResult::TimedOut, 0, {}});
  EXPECT_FALSE(c.Run(false, 5));
  EXPECT_EQ(c.fake.processes.started().at(0).waitedMs, 5u);
  EXPECT_EQ(c.progress().back(), "! La compilation a échouée");
  EXPECT_EQ(c.logLines().back().rfind(" Id scompile.exe = ", 0), 0u);  // no exit code line
}

// An empty, bare "\" or relative install path, or an absolute one without the compiler, fails
// before any process starts, and logs the file as not found.
TEST(JawsCompile, MissingOrRelativeCompilerFails) {
  for (const char* installPath : {"", "\\", "JAWS\\", "C:\\NoJaws\\"}) {
    Compile c;
    c.jaws.installPath = installPath;
    c.Add("app.jss", 0);
    EXPECT_FALSE(c.Run()) << installPath;
    EXPECT_EQ(c.logLines().back(), "! Error, file not found") << installPath;
    EXPECT_EQ(c.progress().back(), "! La compilation a échouée") << installPath;
    EXPECT_TRUE(c.fake.processes.started().empty()) << installPath;
  }
}

// A compiler that cannot start logs id 0 as its last line, and Run fails.
TEST(JawsCompile, CompilerThatCannotStart) {
  Compile c;
  c.Add("app.jss", 0);
  c.fake.processes.SetProgram(c.compiler(), {true, WaitResult::Ended, 0, {}});
  EXPECT_FALSE(c.Run());
  EXPECT_EQ(c.logLines().back(), " Id scompile.exe = 0");
}

// The drive must be a letter, so "1:\" fails. A UNC path needs a non-empty server, a non-empty
// share and a file after them. Rooted and dot-relative paths fail too.
TEST(JawsCompile, AbsoluteProgramPaths) {
  for (const char* ok : {"C:\\a.exe", "z:\\x\\y.exe", "\\\\server\\share\\a.exe"})
    EXPECT_TRUE(IsAbsoluteProgramPath(ok)) << ok;
  for (const char* bad : {"", "a.exe", "\\a.exe", "C:a.exe", "1:\\a.exe", "\\\\server", "\\\\server\\share",
                          "\\\\\\share\\a.exe", "\\\\server\\\\a.exe", ".\\a.exe"})
    EXPECT_FALSE(IsAbsoluteProgramPath(bad)) << bad;
}

}  // namespace
}  // namespace velu::jaws
