// The installation without a window: the command line read into options, the options into the
// choices of each run, and whole runs on the fake platform with their log file and exit code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main.h"
#include "app/quiet_run.h"
#include "app_example_installer.h"
#include "app_package_builder.h"
#include "core/text.h"
#include "jaws_fake_layout.h"
#include "session/preselection.h"
#include "wizard_walk.h"

namespace velu::test {
namespace {

using app::CommandLine;
using app::JawsSelection;
using app::ParseCommandLine;
using jaws::RestartChoice;
using session::Action;

TEST(QuietCommandLine, AcceptedLinesGiveTheirOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(const CommandLine&)> check;
  };
  const std::vector<Case> cases = {
      {{}, [](const CommandLine& l) { EXPECT_FALSE(l.quiet || l.usage); }},
      {{"/quiet"}, [](const CommandLine& l) {
         EXPECT_TRUE(l.quiet);
         EXPECT_FALSE(l.options.action.has_value());
         EXPECT_EQ(l.options.jaws, JawsSelection::Preselected);
         EXPECT_FALSE(l.options.restart.has_value());
       }},
      {{"/Q", "/ACTION=Remove", "/Jaws=ALL"}, [](const CommandLine& l) {
         EXPECT_TRUE(l.quiet);
         EXPECT_EQ(l.options.action, Action::RemoveAssociation);
         EXPECT_EQ(l.options.jaws, JawsSelection::All);
       }},
      {{"/quiet", "/action=backup", "/jaws=2024, 10.0", "/lang=FRA", "/group=2020", "/files=all",
        "/aliases=notepad;bloc", "/password=Clé-2024", "/norestart"},
       [](const CommandLine& l) {
         const app::QuietOptions& o = l.options;
         EXPECT_EQ(o.action, Action::InstallAfterBackup);
         EXPECT_EQ(o.jaws, JawsSelection::Listed);
         EXPECT_EQ(o.versions, (std::vector<std::string>{"2024", "10.0"}));
         EXPECT_EQ(o.language, "fra");
         EXPECT_EQ(o.group, "2020");
         EXPECT_TRUE(o.allFiles);
         EXPECT_EQ(o.aliases, "notepad;bloc");
         EXPECT_EQ(o.password, "Clé-2024");
         EXPECT_EQ(o.restart, RestartChoice::Never);
         EXPECT_EQ(l.shown, "/quiet /action=backup \"/jaws=2024, 10.0\" /lang=FRA /group=2020 /files=all "
                            "/aliases=notepad;bloc /password=*** /norestart");
       }},
      // A quoted path with blanks arrives whole; the folder gets its final separator.
      {{"/quiet", "/action=copy", "/folder=C:\\Mes scripts", "/log=C:\\Journaux\\velu quiet.log"},
       [](const CommandLine& l) {
         EXPECT_EQ(l.options.folder, "C:\\Mes scripts\\");
         EXPECT_EQ(l.logFile, "C:\\Journaux\\velu quiet.log");
         EXPECT_TRUE(l.error.empty());
       }},
      {{"/quiet", "/jaws=running", "/restart", "/shared", "/log=velu.log"}, [](const CommandLine& l) {
         EXPECT_EQ(l.options.jaws, JawsSelection::Running);
         EXPECT_EQ(l.options.restart, RestartChoice::Always);
         EXPECT_TRUE(l.options.shared);
         EXPECT_EQ(l.logFile, "velu.log");  // relative: below the current folder
       }},
      {{"/?"}, [](const CommandLine& l) { EXPECT_TRUE(l.usage); }},
      {{"/quiet", "/ui=EN"}, [](const CommandLine& l) { EXPECT_EQ(l.options.ui, core::LanguageChoice::English); }},
      {{"/q", "/UI=fr"}, [](const CommandLine& l) { EXPECT_EQ(l.options.ui, core::LanguageChoice::French); }},
      // Without /quiet, the wizard starts: its arguments are not its business.
      {{"/jaws=all"}, [](const CommandLine& l) { EXPECT_FALSE(l.quiet); }},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.error, "");
    c.check(parsed);
  }
}

TEST(QuietCommandLine, RefusedLinesSayWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"/quiet", "install"}, "« install » n'est pas une option (les options commencent par /)."},
      {{"/quiet", "/silent"}, "Option inconnue : /silent"},
      {{"/quiet", "-q"}, "« -q » n'est pas une option (les options commencent par /)."},
      {{"/quiet", "/q"}, "L'option /quiet est donnée deux fois."},
      {{"/quiet", "/jaws=2024", "/JAWS=2020"}, "L'option /jaws est donnée deux fois."},
      {{"/quiet", "/restart", "/norestart"}, "/restart et /norestart s'excluent."},
      {{"/quiet", "/action"}, "L'option /action demande une valeur : /action=..."},
      {{"/quiet", "/shared=yes"}, "L'option /shared ne prend pas de valeur."},
      {{"/quiet", "/action=uninstall"}, "/action=uninstall : valeur inconnue (backup, install, copy, remove)."},
      {{"/quiet", "/files=some"}, "/files=some : valeur inconnue (default, all)."},
      {{"/quiet", "/ui=de"}, "/ui=de : valeur inconnue (fr, en)."},
      {{"/quiet", "/ui=en", "/ui=fr"}, "L'option /ui est donnée deux fois."},
      {{"/quiet", "/jaws=2024,,2020"}, "/jaws : une version de la liste est vide."},
      {{"/quiet", "/jaws=2024,2024"}, "/jaws : JAWS 2024 est nommé deux fois."},
      {{"/quiet", "/lang="}, "L'option /lang demande une valeur : /lang=..."},
      {{"/quiet", "/folder=scripts"},
       "/folder=scripts : le chemin doit être complet (C:\\... ou \\\\serveur\\...)."},
      // "C:\Mes scripts\" as Windows splits it: the last backslash took the quote.
      {{"/quiet", "/folder=C:\\Mes scripts\" /log=x"},
       "/folder : le chemin contient un guillemet. Écrivez le dossier sans barre oblique inverse avant le "
       "guillemet fermant (\"C:\\Mes scripts\" et non \"C:\\Mes scripts\\\")."},
      {{"/quiet", "/log="}, "L'option /log demande une valeur : /log=..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_TRUE(parsed.quiet);
    EXPECT_EQ(parsed.error, c.error);
  }
}

const std::string kUser = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
const std::string kShared = "C:\\ProgramData\\Freedom Scientific\\JAWS\\";

// The machine of the quiet runs: JAWS 2024 (running) and 2020, French, English and German user
// settings, shared French ones; the sample pack of examples/ as Setup.exe.
struct QuietMachine {
  FakePlatform fake;
  std::string logPath = "C:\\Journaux\\velu quiet.log";

  explicit QuietMachine(bool running2024 = true, std::string installer = ExampleInstaller()) {
    AddJawsVersion(fake, {"2024", {"fra", "enu", "deu"}, {"fra"}});
    AddJawsVersion(fake, {"2020", {"enu", "fra"}, {"fra"}});
    for (const std::string version : {"2024", "2020"}) {
      fake.files.AddFile(kShared + version + "\\Settings\\fra\\ConfigNames.Ini", "[ConfigNames]\r\nwordpad=wordpad\r\n");
      // The simulated JAWS's Default.Jss, with the functions the sample pack extends.
      fake.files.AddFile(kShared + version + "\\Settings\\fra\\Default.Jss",
                         ReadText(SourcePath("tools/jawssim/data/Default.Jss")));
    }
    if (running2024) fake.processes.AddRunning(412, "jfw.exe", ProgramFolder("2024"));
    fake.files.AddFile(fake.shell.executable, installer);
    fake.files.AddFolder("C:\\Journaux");
  }
  // The session as the program opens it, with the options' password tried.
  app::QuietPlan Plan(const std::vector<std::string>& arguments) {
    const CommandLine line = ParseCommandLine(arguments);
    EXPECT_EQ(line.error, "");
    session::Session session(fake.Get());
    EXPECT_EQ(app::OpenSession(session), package::ScanResult::Ok);
    return app::PlanQuietRun(session, line.options);
  }
  // The whole program with `arguments` after "/quiet /log=...".
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/quiet", "/log=" + logPath});
    platform::Platform p = fake.Get();
    return app::Main(p, arguments);
  }
  std::string Log() const {
    const std::string bytes = fake.files.Content(logPath).value_or("<no log>");
    return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
  }
  bool LogHas(const std::string& line) const { return Log().find(line + "\r\n") != std::string::npos; }
};


TEST(QuietPlan, OptionsGiveTheChoicesOfEachRun) {
  // Installation list: 0 user 2024 (running), 1 shared 2024, 2 user 2020, 3 shared 2020, 4 folder.
  struct Run {
    Action action;
    int installation;
    std::string language;
    int group;
    std::size_t files, ticked;
    std::string aliases;
    RestartChoice restart;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::vector<Run> runs;
  };
  const Action backup = Action::InstallAfterBackup;
  const RestartChoice always = RestartChoice::Always;  // the package asks for the restart
  const std::vector<Case> cases = {
      // Everything preselected: the running JAWS, French, its group; the optional key map
      // unticked, the protected script not listed.
      {{"/quiet"}, {{backup, 0, "fra", 0, 4, 3, "notepad;bloc-notes", always}}},
      // Each version with its own group and aliases, newest first.
      {{"/quiet", "/jaws=all"},
       {{backup, 0, "fra", 0, 4, 3, "notepad;bloc-notes", always}, {backup, 2, "fra", 1, 3, 3, "notepad", always}}},
      {{"/quiet", "/jaws=2020,2024", "/lang=enu", "/files=all", "/norestart"},
       {{backup, 2, "enu", 1, 3, 3, "notepad", RestartChoice::Never},
        {backup, 0, "enu", 0, 4, 4, "notepad;bloc-notes", RestartChoice::Never}}},
      {{"/quiet", "/jaws=running", "/group=Jaws 2020", "/aliases=bloc"},
       {{backup, 0, "fra", 1, 3, 3, "bloc", always}}},
      {{"/quiet", "/shared", "/action=install"}, {{Action::Install, 1, "fra", 0, 4, 3, "notepad;bloc-notes", always}}},
      {{"/quiet", "/action=remove", "/jaws=2020"}, {{Action::RemoveAssociation, 2, "fra", 1, 1, 1, "notepad", always}}},
      // The password unlocks the protected script.
      {{"/quiet", "/password=Clé-2024"}, {{backup, 0, "fra", 0, 5, 4, "notepad;bloc-notes", always}}},
      {{"/quiet", "/action=copy", "/folder=D:\\Copie"}, {{Action::CopyToFolder, 4, "", 0, 4, 3, "notepad;bloc-notes", always}}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    QuietMachine m;
    const CommandLine parsed = ParseCommandLine(c.arguments);
    session::Session session(m.fake.Get());
    ASSERT_EQ(app::OpenSession(session), package::ScanResult::Ok);
    if (parsed.options.password) session.package.unlocked = true;
    const app::QuietPlan plan = app::PlanQuietRun(session, parsed.options);
    ASSERT_EQ(plan.error, "");
    ASSERT_EQ(plan.runs.size(), c.runs.size());
    for (std::size_t k = 0; k < c.runs.size(); ++k) {
      const session::Choices& got = plan.runs[k];
      const Run& want = c.runs[k];
      EXPECT_EQ(got.action, want.action);
      EXPECT_EQ(got.target.installation, want.installation);
      EXPECT_EQ(got.target.language, want.language);
      EXPECT_EQ(got.group, want.group);
      EXPECT_EQ(got.files.size(), want.files);
      std::size_t ticked = 0;
      for (const session::FileChoice& f : got.files) ticked += f.ticked ? 1 : 0;
      EXPECT_EQ(ticked, want.ticked);
      EXPECT_EQ(got.aliases, want.aliases);
      EXPECT_EQ(got.restart, want.restart);
      // The files are the wizard's list for that target and group.
      EXPECT_EQ(got.files.size(), session::FilesListed(session, got.action, got.target, got.group).size());
    }
  }
  // The copy's folder is the one given.
  QuietMachine m;
  EXPECT_EQ(m.Plan({"/quiet", "/action=copy", "/folder=D:\\Copie"}).runs.at(0).target.folder, "D:\\Copie\\");
}

TEST(QuietPlan, WhatThisComputerOrPackageCannotDoIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
    bool running = true;  // JAWS 2024
  };
  const std::vector<Case> cases = {
      {{"/quiet", "/jaws=1999"}, "/jaws : JAWS 1999 n'est pas installé sur cet ordinateur."},
      {{"/quiet", "/jaws=2024,1999"}, "/jaws : JAWS 1999 n'est pas installé sur cet ordinateur."},
      {{"/quiet", "/shared", "/jaws=2020,10"}, "/jaws : JAWS 10 n'a pas de paramètres partagés sur cet ordinateur."},
      {{"/quiet", "/lang=deu", "/jaws=all"}, "/lang=deu : Mes paramètres de jaws 2020 n'a pas ce dossier de langue."},
      {{"/quiet", "/group=2019"}, "/group=2019 : ce groupe n'existe pas (groupes : 2024, 2020)."},
      {{"/quiet", "/action=copy"}, "/action=copy demande le dossier de la copie : /folder=DOSSIER."},
      {{"/quiet", "/action=copy", "/folder=D:\\C", "/jaws=all"}, "L'option /jaws ne sert pas pour une copie."},
      {{"/quiet", "/action=copy", "/folder=D:\\C", "/aliases=x"}, "L'option /aliases ne sert pas pour une copie."},
      {{"/quiet", "/folder=D:\\C", "/lang=fra"}, "L'option /lang ne sert pas avec /folder."},
      {{"/quiet", "/aliases=notepad;[x]"},
       "/aliases : l'alias « [x] » contient un caractère interdit (crochet, signe égal, point-virgule ou "
       "caractère de contrôle)."},
      {{"/quiet", "/jaws=running"}, "/jaws=running : aucun JAWS n'est en fonctionnement.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    QuietMachine m(c.running);
    const app::QuietPlan plan = m.Plan(c.arguments);
    EXPECT_EQ(plan.error, c.error);
    EXPECT_TRUE(plan.runs.empty());
  }
}

TEST(QuietPlan, NoJawsAndNoRemovalToOffer) {
  // No JAWS at all: a folder must be named.
  QuietMachine none(false);
  none.fake.registry = FakeRegistry();
  EXPECT_EQ(none.Plan({"/quiet"}).error, "Aucune version de JAWS n'est installée (utilisez /folder=DOSSIER).");
  EXPECT_EQ(none.Plan({"/quiet", "/folder=D:\\Scripts"}).error, "");
  // The system account: JAWS installed, no settings folder of its own.
  QuietMachine system(false);
  system.fake.shell.appData = "C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming\\";
  EXPECT_EQ(system.Plan({"/quiet"}).error,
            "Ce compte n'a pas de dossier de paramètres de JAWS (un compte système n'en a pas) : utilisez /shared.");
  EXPECT_EQ(system.Plan({"/quiet", "/shared"}).error, "");
  // A package that merges nothing offers no removal.
  PackageBuilder b;
  b.info.applicationName = "Bloc-notes";
  b.info.scriptName = "Notepad";
  b.groups = {{"2024", "notepad"}};
  b.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"}};
  QuietMachine plain(true, b.Build());
  EXPECT_EQ(plain.Plan({"/quiet", "/action=remove"}).error,
            "/action=remove : ce programme d'installation n'a rien à retirer du Default.JSS.");
}

// The wizard walked with every preselection taken and the quiet run without options give the
// same choices: both come from the same rules. Only the restart differs as it must: the wizard
// asks, the quiet run does what the package asks without a question.
TEST(QuietPlan, SameChoicesAsTheWizardsPreselection) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "JAWS 2024 running" : "no JAWS running");
    QuietMachine wizardMachine(running);
    std::vector<std::string> calls;
    std::vector<session::Choices> runs;
    int step = 0;
    wizardMachine.fake.ui.maxIdleWaits = 1000;
    wizardMachine.fake.ui.onWait = [&](RecordingUi& ui) {
      if (ui.waits.back().has_value() || !ui.events.empty()) return;
      if (step < 5) {
        ui.events.push_back(kAltS(ui));
      } else if (step == 5) {
        ui.events.push_back(Click(Control::ActionButton)(ui));
      }
      ++step;
    };
    platform::Platform p = wizardMachine.fake.Get();
    EXPECT_EQ(app::Main(p, MakeFakeOperations(calls, nullptr, &runs)), 0);
    ASSERT_EQ(runs.size(), 1u);

    QuietMachine quietMachine(running);
    const app::QuietPlan plan = quietMachine.Plan({"/quiet"});
    ASSERT_EQ(plan.runs.size(), 1u);
    session::Choices quiet = plan.runs[0];
    EXPECT_EQ(quiet.restart, RestartChoice::Always);
    EXPECT_EQ(runs[0].restart, RestartChoice::AskIfRunning);
    quiet.restart = RestartChoice::AskIfRunning;
    EXPECT_EQ(quiet, runs[0]);
  }
}

// The files of a run in the simulated settings folder of a version, in French.
std::string UserFile(const std::string& version, const std::string& name) {
  return kUser + version + "\\Settings\\fra\\" + name;
}

// How many times a program of that file name was started.
int StartedNamed(const QuietMachine& m, const std::string& name) {
  int count = 0;
  for (const StartedProgram& s : m.fake.processes.started()) {
    if (text::LowerUtf8(text::FileNamePart(s.program)) == text::LowerUtf8(name)) ++count;
  }
  return count;
}

TEST(QuietRun, InstallsIntoEveryVersionWithoutWindowSoundOrBox) {
  QuietMachine m;
  EXPECT_EQ(m.Run({"/jaws=all"}), 0) << m.Log();
  for (const std::string version : {"2024", "2020"}) {
    SCOPED_TRACE(version);
    EXPECT_TRUE(m.fake.files.Content(UserFile(version, "Notepad.jss")).has_value());
    const std::string defaultJss = m.fake.files.Content(UserFile(version, "Default.Jss")).value_or("");
    EXPECT_NE(defaultJss.find("BlocNotesVeLu"), std::string::npos) << defaultJss;
    EXPECT_NE(m.fake.files.Content(UserFile(version, "ConfigNames.Ini")).value_or("").find("notepad=Notepad"),
              std::string::npos);
  }
  // Each version's own group.
  EXPECT_TRUE(m.fake.files.Content(UserFile("2024", "Notepad.jkm")).has_value() == false);  // optional
  EXPECT_FALSE(m.fake.files.Content(UserFile("2024", "NotepadDev.jss")).has_value());      // protected
  EXPECT_NE(m.fake.files.Content(UserFile("2024", "ConfigNames.Ini")).value_or("").find("bloc-notes=Notepad"),
            std::string::npos);
  EXPECT_EQ(m.fake.files.Content(UserFile("2020", "ConfigNames.Ini")).value_or("").find("bloc-notes"),
            std::string::npos);

  // Nothing shown, played, downloaded or opened; no question.
  EXPECT_FALSE(m.fake.ui.built);
  EXPECT_FALSE(m.fake.ui.shown);
  EXPECT_TRUE(m.fake.ui.messages.empty());
  EXPECT_TRUE(m.fake.ui.controls[Control::ProgressList].lines.empty());
  EXPECT_EQ(m.fake.sound.inits, 0);
  EXPECT_TRUE(m.fake.network.downloads.empty());
  EXPECT_TRUE(m.fake.shell.opened.empty());
  EXPECT_FALSE(m.fake.instance.mutexHeld);

  // The log: the command line, a part per version, the warning of the scan, the protected file
  // left out, the restart of the running JAWS done without a question, the exit code.
  const std::string log = m.Log();
  EXPECT_TRUE(m.LogHas("* Ligne de commande : /quiet \"/log=C:\\Journaux\\velu quiet.log\" /jaws=all")) << log;
  EXPECT_TRUE(m.LogHas("***** 1/2 : Mes paramètres de jaws 2024 en fonctionnement, Français : " + kUser +
                       "2024\\Settings\\fra\\"))
      << log;
  EXPECT_TRUE(m.LogHas("***** 2/2 : Mes paramètres de jaws 2020, Français : " + kUser + "2020\\Settings\\fra\\"));
  EXPECT_TRUE(m.LogHas(" Installer les fichiers après la sauvegarde des anciens scrips, groupe Jaws 2020"));
  EXPECT_TRUE(m.LogHas("! Attention : Detection de l'utilisation de fonction sensible à la sécurité."));
  // The scan's report, a text of several lines, is written line by line.
  EXPECT_TRUE(m.LogHas("- Adaptation de fonctions sensible à la sécurité par Notepad.velumerge.jss\r\n"
                       "Function KeyPressedEvent"));
  EXPECT_EQ(log.find("Function KeyPressedEvent\n"), std::string::npos);
  EXPECT_TRUE(m.LogHas("- NotepadDev.jss : fichier protégé, non installé (donnez le mot de passe avec /password)."));
  EXPECT_TRUE(m.LogHas("* ReStart Jaws "));
  EXPECT_EQ(StartedNamed(m, "JfwKill.Exe"), 1);  // the running 2024 only, without a question
  EXPECT_TRUE(m.LogHas("Les modifications seront actives aus prochain lancement de JAWS 2020"));
  EXPECT_TRUE(m.LogHas("Toutes les opérations se sont terminées avec succés ! "));
  EXPECT_TRUE(log.size() > 3 && log.substr(log.size() - 2) == "\r\n");
  EXPECT_EQ(log.substr(log.rfind("*****")), "***** Code de sortie : 0\r\n");
}

TEST(QuietRun, ExitCodes) {
  struct Case {
    const char* what;
    std::function<void(QuietMachine&)> machine;
    std::vector<std::string> arguments;
    int code;
    std::string line;  // a line of the log
  };
  const std::vector<Case> cases = {
      {"all done", nullptr, {}, 0, "***** Code de sortie : 0"},
      {"a script the compiler rejects",
       [](QuietMachine& m) { m.fake.processes.SetProgram(ProgramFolder("2020") + "scompile.exe", {false, {}, 1, {}}); },
       {"/jaws=all"}, 1, "- Erreur durant la compilation des scripts !"},
      {"an unknown option", nullptr, {"/jaws=all", "/lang=fra", "/silent"}, 2,
       "! Ligne de commande refusée : Option inconnue : /silent"},
      {"a version not installed", nullptr, {"/jaws=1999"}, 2,
       "! Ligne de commande refusée : /jaws : JAWS 1999 n'est pas installé sur cet ordinateur."},
      {"another copy runs", [](QuietMachine& m) { m.fake.instance.mutexExists = true; }, {}, 3,
       "! Une autre copie de VeLu est déjà ouverte."},
      {"the single-instance lock fails", [](QuietMachine& m) { m.fake.instance.mutexFails = true; }, {}, 3,
       "! Impossible de vérifier qu'aucune autre copie de VeLu n'est ouverte."},
      {"the script manager is open",
       [](QuietMachine& m) { m.fake.processes.AddRunning(77, "jscript.exe", ProgramFolder("2024")); }, {}, 3,
       "! Le gestionnaire de scripts de JAWS est ouvert : fermez-le."},
      {"the package cannot be read",
       [](QuietMachine& m) { m.fake.files.AddFile(m.fake.shell.executable, "MZ without a package"); }, {}, 4,
       "! Les données du fichier d'installation sont érronées !"},
      {"a wrong password: the protected file left out, the rest installed", nullptr, {"/password=faux"}, 0,
       "! /password : le mot de passe est incorrect."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuietMachine m;
    if (c.machine) c.machine(m);
    EXPECT_EQ(m.Run(c.arguments), c.code) << m.Log();
    EXPECT_TRUE(m.LogHas(c.line)) << m.Log();
    EXPECT_TRUE(m.LogHas("***** Code de sortie : " + std::to_string(c.code)));
    EXPECT_TRUE(m.fake.ui.messages.empty());
    EXPECT_FALSE(m.fake.ui.built);
  }
}

TEST(QuietRun, PasswordShutFilesAndRemoval) {
  QuietMachine m;
  ASSERT_EQ(m.Run({"/password=Clé-2024", "/files=all"}), 0) << m.Log();
  EXPECT_TRUE(m.fake.files.Content(UserFile("2024", "NotepadDev.jss")).has_value());
  EXPECT_TRUE(m.fake.files.Content(UserFile("2024", "Notepad.jkm")).has_value());
  EXPECT_EQ(m.Log().find("fichier protégé"), std::string::npos);
  EXPECT_EQ(m.Log().find("Clé-2024"), std::string::npos);  // the password is not written down
  ASSERT_NE(m.fake.files.Content(UserFile("2024", "Default.Jss")).value_or("").find("BlocNotesVeLu"),
            std::string::npos);

  ASSERT_EQ(m.Run({"/action=remove"}), 0) << m.Log();
  EXPECT_EQ(m.fake.files.Content(UserFile("2024", "Default.Jss")).value_or("").find("BlocNotesVeLu"),
            std::string::npos);
  EXPECT_EQ(m.fake.files.Content(UserFile("2024", "ConfigNames.Ini")).value_or("").find("=Notepad"),
            std::string::npos);
}

TEST(QuietRun, NeverLooksForANewVersion) {
  // A package that checks for a new version at every start of the wizard.
  PackageBuilder b;
  b.info.applicationName = "Bloc-notes";
  b.info.scriptName = "Notepad";
  b.info.updateSiteUrl = "http://example.org/scripts";
  b.info.packageFlags = package::package_flags::CheckVersionAtStart | package::package_flags::OfferVersionCheck;
  b.groups = {{"2024", "notepad"}};
  b.files = {{"Notepad.jsm", "%JawsScriptPath%\\", 0, 0, 0, "Messages\r\nEndMessages\r\n"}};
  QuietMachine m(true, b.Build());
  EXPECT_EQ(m.Run({}), 0) << m.Log();
  EXPECT_TRUE(m.fake.network.downloads.empty());
  EXPECT_TRUE(m.fake.shell.opened.empty());
  EXPECT_TRUE(m.fake.files.Content(UserFile("2024", "Notepad.jsm")).has_value());
  // Nor does it restart the running JAWS: this package does not ask for it.
  EXPECT_EQ(StartedNamed(m, "JfwKill.Exe"), 0);
}

TEST(QuietRun, LogFileAndUsage) {
  // A log that cannot be written: exit 2 and nothing else done.
  QuietMachine m;
  m.logPath = "C:\\Absent\\velu.log";
  EXPECT_EQ(m.Run({}), 2);
  EXPECT_FALSE(m.fake.instance.mutexHeld);
  EXPECT_FALSE(m.fake.files.Content(UserFile("2024", "Notepad.jss")).has_value());

  // Without /log nothing is written, but the run is done.
  QuietMachine noLog;
  platform::Platform p = noLog.fake.Get();
  const std::size_t filesBefore = noLog.fake.files.Files().size();
  EXPECT_EQ(app::Main(p, std::vector<std::string>{"/quiet"}), 0);
  EXPECT_TRUE(noLog.fake.files.Content(UserFile("2024", "Notepad.jss")).has_value());
  EXPECT_GT(noLog.fake.files.Files().size(), filesBefore);

  // A relative log path is below the current folder.
  QuietMachine relative;
  platform::Platform q = relative.fake.Get();
  EXPECT_EQ(app::Main(q, std::vector<std::string>{"/q", "/log=velu.log", "/jaws=1999"}), 2);
  EXPECT_TRUE(relative.fake.files.Content("C:\\Users\\u\\Downloads\\velu.log").has_value());

  // "/?": the usage in a box, nothing else.
  QuietMachine usage;
  platform::Platform u = usage.fake.Get();
  EXPECT_EQ(app::Main(u, std::vector<std::string>{"/?"}), 0);
  ASSERT_EQ(usage.fake.ui.messages.size(), 1u);
  EXPECT_EQ(usage.fake.ui.messages[0].title, "VeLu - Installation silencieuse");
  EXPECT_NE(usage.fake.ui.messages[0].text.find("/jaws=2024,2023 | all | running"), std::string::npos);
  EXPECT_FALSE(usage.fake.ui.built);
}

TEST(QuietRun, TheLanguageOfTheTexts) {
  // /ui=en: the operations' lines in the log are the English wizard's.
  QuietMachine english;
  EXPECT_EQ(english.Run({"/ui=en"}), 0) << english.Log();
  EXPECT_TRUE(english.LogHas(" Installed successfully.")) << english.Log();
  EXPECT_FALSE(english.LogHas(" Installé avec succés !"));
  // A French Windows without /ui: French, as before.
  QuietMachine french;
  EXPECT_EQ(french.Run({}), 0) << french.Log();
  EXPECT_TRUE(french.LogHas(" Installé avec succés !")) << french.Log();

  // The usage box follows Windows' display language, and /ui= over it.
  const auto usageTitle = [](std::uint16_t windowsLanguage, std::vector<std::string> arguments) {
    QuietMachine m;
    m.fake.shell.displayLanguage = windowsLanguage;
    platform::Platform p = m.fake.Get();
    EXPECT_EQ(app::Main(p, arguments), 0);
    return m.fake.ui.messages.empty() ? std::string("<no box>") : m.fake.ui.messages[0].title;
  };
  EXPECT_EQ(usageTitle(0x0409, {"/?"}), "VeLu - Silent install");
  EXPECT_EQ(usageTitle(0x0409, {"/?", "/ui=fr"}), "VeLu - Installation silencieuse");
  EXPECT_EQ(usageTitle(0x100C, {"/?"}), "VeLu - Installation silencieuse");
  EXPECT_EQ(usageTitle(0x040C, {"/?", "/ui=en"}), "VeLu - Silent install");
}

}  // namespace
}  // namespace velu::test
