// velupack merge-preview as an author uses it: files in, the installer's Default.Jss out.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "merge_preview.h"
#include "support/fixtures.h"

namespace velu::velupack {
namespace {

namespace fs = std::filesystem;

class MergePreview : public ::testing::Test {
 protected:
  MergePreview() {
    // Unique per run: several build folders may run these tests at the same time.
    dir_ = fs::temp_directory_path() /
           ("velu-merge-preview-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~MergePreview() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  static std::string Read(const std::string& path) { return test::ReadText(path); }

  // Runs the command; its standard error goes to `err`.
  static int Run(std::vector<std::string> args, std::string* err = nullptr) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int rc = RunMergePreview(static_cast<int>(argv.size()), argv.data());
    const std::string captured = ::testing::internal::GetCapturedStderr();
    if (err) *err = captured;
    return rc;
  }

  fs::path dir_;
};

const std::string kScript = "Script SayHello ()\r\n  Say(\"hi\")\r\nEndScript\r\n";

TEST_F(MergePreview, WritesTheMergedTextAndRemovalGivesItBack) {
  const std::string jss = Write("Default.Jss", kScript);
  const std::string merge = Write("pkg.velumerge.jss", "; merge_addendscript SayHello Beep()\r\n");
  // No merge_tag: the tag is the path as given, less the suffix.
  const std::string tag = Path("pkg");
  ASSERT_EQ(Run({jss, merge, "-o", Path("out.jss")}), 0);
  EXPECT_EQ(Read(Path("out.jss")),
            "Include \"pkg.velumerge.jss\" ; [ VeLu-" + tag + " ]\r\nScript SayHello ()\r\n"
            "  Say(\"hi\")\r\nBeep() ; [ VeLu-" + tag + " ]\r\nEndScript\r\n");
  EXPECT_EQ(Read(jss), kScript);
  // The dispatcher may pass the command name first.
  ASSERT_EQ(Run({"merge-preview", "--remove", Path("out.jss"), merge, "-o", Path("back.jss")}), 0);
  EXPECT_EQ(Read(Path("back.jss")), kScript);
}

TEST_F(MergePreview, ConflictPrintsTheReportWritesNothingAndFails) {
  const std::string jss = Write("Default.Jss", "Script SayHello (); [ VeLuComment-Other ]\r\nEndScript\r\n");
  const std::string merge =
      Write("pkg.velumerge.jss", "; merge_tag Mine\r\n; merge_replacescript SayHello Beep()\r\n");
  std::string err;
  EXPECT_NE(Run({jss, merge, "-o", Path("out.jss")}, &err), 0);
  EXPECT_FALSE(fs::exists(Path("out.jss")));
  EXPECT_NE(err.find("Le script \"sayhello\" est déja utilisé par other\n"), std::string::npos)
      << err;
}

// Exit codes as everywhere in velupack: 1 for a failure (a missing input included), 2 for a
// wrong command line; nothing written either way.
TEST_F(MergePreview, RefusesWhatTheInstallerWouldNotProcess) {
  const std::string merge = Write("pkg.velumerge.jss", "; merge_tag T\r\n");
  const std::string jss = Write("Default.Jss", kScript);
  const std::string nul = Write("Nul.Jss", std::string("Script A ()\r\n\0", 14));
  const struct {
    std::vector<std::string> args;
    int rc;
    std::string expected;
  } cases[] = {
      {{nul, merge, "-o", Path("out.jss")}, 1, "holds a NUL byte"},
      {{Path("missing.jss"), merge, "-o", Path("out.jss")}, 1, "cannot read " + Path("missing.jss") + ": no such file"},
      {{jss, Path("missing.velumerge.jss"), "-o", Path("out.jss")}, 1, "cannot read"},
      {{dir_.string(), merge, "-o", Path("out.jss")}, 1, ": it is a folder"},
      {{jss}, 2, "usage: velupack merge-preview"},
      {{jss, merge, "-o"}, 2, "-o needs a value"},
      {{jss, merge, "--colour", "-o", Path("out.jss")}, 2, "unknown option \"--colour\""},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(Run(c.args, &err), c.rc) << c.expected;
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(Path("out.jss")));
}

// -o may name DEFAULT.JSS (written beside it and renamed), never a merge file; a write that fails
// (here the file size limit, as a full disk would) leaves DEFAULT.JSS whole.
TEST_F(MergePreview, TheOutputIsWrittenBesideItsPlaceAndNeverOverAMergeFile) {
  const std::string merge = Write("pkg.velumerge.jss", "; merge_tag T\r\n; merge_addendscript SayHello Beep ()\r\n");
  const std::string mergeBytes = Read(merge);
  fs::create_directory(dir_ / "sub");
  std::string err;
  EXPECT_EQ(Run({Write("Default.Jss", kScript), merge, "-o", Path("sub/../pkg.velumerge.jss")}, &err), 1);
  EXPECT_NE(err.find("is the merge file"), std::string::npos) << err;
  EXPECT_EQ(Read(merge), mergeBytes);

  ASSERT_EQ(Run({Path("Default.Jss"), merge, "-o", Path("Default.Jss")}), 0);
  const std::string merged = Read(Path("Default.Jss"));
  EXPECT_NE(merged.find("Beep () ; [ VeLu-T ]"), std::string::npos) << merged;

  const std::string big = kScript + std::string(1 << 20, ';') + "\r\n";
  Write("Big.Jss", big);
  const auto mergeUnderALimit = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::string> args = {Path("Big.Jss"), merge, "-o", Path("Big.Jss")};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::exit(RunMergePreview(static_cast<int>(argv.size()), argv.data()));  // its own stderr: the death test reads it
  };
  EXPECT_EXIT(mergeUnderALimit(), ::testing::ExitedWithCode(1), "cannot write .*Big.Jss: .*\\(nothing written\\)");
  EXPECT_EQ(Read(Path("Big.Jss")), big);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("velupack-"), std::string::npos) << entry.path();
}

// Each script or function directive that lands nowhere is named with its line: no such block, or
// a block that a block comment hides. With --remove, only what concerns the removal.
TEST_F(MergePreview, ReportsDirectivesThatLandNowhere) {
  const std::string jss = Write("Default.Jss",
                                "Script A ()\r\n"
                                "EndScript\r\n"
                                "/* kept for later\r\n"
                                "Script B ()\r\n"
                                "EndScript\r\n"
                                "*/\r\n"
                                "Void Function C ()\r\n"
                                "  Say (\"/* not a comment\")\r\n"
                                "EndFunction\r\n"
                                "Script \xC9t\xE9 ()\r\n"
                                "EndScript\r\n"
                                ";/*\r\n"  // switched on: a ";" comment ends at its line end
                                "Script E ()\r\n"
                                "EndScript\r\n"
                                ";*/\r\n");
  const std::string merge = Write("pkg.velumerge.jss",
                                  "; merge_tag T\r\n"                         // 1
                                  "; merge_addendscript A Beep ()\r\n"        // 2: lands
                                  "; merge_addendscript B Beep ()\r\n"        // 3: in a block comment
                                  "; merge_replacefunction C Beep ()\r\n"     // 4: lands
                                  "; merge_addendfunction D Beep ()\r\n"      // 5: no such function
                                  "; merge_addendscript \xE9t\xE9 Beep ()\r\n"  // 6: lands (case disregarded)
                                  "; merge_addendscript Z Beep ()\r\n"        // 7: no such script
                                  "; merge_addendscript\tA Beep ()\r\n"       // 8: not recognised
                                  "; merge_addendscript A Say (\"\xE9)\r\n"   // 9: its tag cannot be removed
                                  "; merge_addendscript E Beep ()\r\n");      // 10: lands
  std::string err;
  ASSERT_EQ(Run({jss, merge, "-o", Path("out.jss")}, &err), 0) << err;
  const std::string name = Path("pkg.velumerge.jss");
  for (const std::string& line :
       {name + ":3: the script \"B\" stands inside a block comment (/* ... */) of " + jss + ": the installer merges nothing into it\n",
        name + ":5: no function \"D\" in " + jss + ": the directive merges nothing\n",
        name + ":7: no script \"Z\" in " + jss + ": the directive merges nothing\n",
        name + ":8: \"merge_addendscript\" is followed by a tab",
        name + ":9: the line \"Say (\"\xC3\xA9)\" leaves a string open"})
    EXPECT_NE(err.find("warning: " + line), std::string::npos) << line << "\n" << err;
  for (const char* quiet : {":2:", ":4:", ":6:", ":10:"}) EXPECT_EQ(err.find(name + quiet), std::string::npos) << quiet << err;

  ASSERT_EQ(Run({"--remove", Path("out.jss"), merge, "-o", Path("back.jss")}, &err), 0);
  EXPECT_NE(err.find(name + ":9: the line"), std::string::npos) << err;
  for (const char* merging : {":3:", ":5:", ":7:", ":8:"}) EXPECT_EQ(err.find(name + merging), std::string::npos) << merging << err;
}

// "/*" in a ";" comment or, in a replaced body, in a string is no limit: no warning for those.
TEST_F(MergePreview, WarnsAboutTheKnownLimits) {
  const std::string jss = Write("Default.Jss",
                                "Script A ()\r\n"
                                "  Let s = \"/*\"\r\n"
                                "EndScript\r\n"
                                "; old code: /*\r\n"
                                "Script B ()\r\n"
                                "EndScript\r\n"
                                "; */\r\n");
  const std::string merge = Write("pkg.velumerge.jss",
                                  "; merge_tag T\r\n"
                                  "; merge_replacescript A Beep()\r\n"
                                  "; merge_addendscript B Say(\"open)\r\n");
  std::string err;
  ASSERT_EQ(Run({jss, merge, "-o", Path("out.jss")}, &err), 0);
  EXPECT_EQ(err.find("/*"), std::string::npos) << err;
  EXPECT_NE(err.find("the line \"Say(\"open)\" leaves a string open"), std::string::npos) << err;
  EXPECT_NE(err.find("would not give back this Default.Jss"), std::string::npos) << err;
  // Script B, after the ";" comment holding "/*", is merged into.
  EXPECT_NE(Read(Path("out.jss")).find("Script B ()\r\nSay(\"open) ; [ VeLu-T ]\r\nEndScript\r\n"),
            std::string::npos);
}

// The two real scripts with the example package's merge file: merged, then removed again.
TEST_F(MergePreview, RealScriptsWithTheExampleMergeFile) {
  const std::string merge = test::SourcePath("examples/notepad/2024/Notepad.velumerge.jss");
  for (const char* name : {"audacity-2018.jss", "audacity-2016.jss"}) {
    const std::string original = test::ReadText(test::SharedPath(std::string("testdata/jss/") + name));
    const std::string jss = Write(name, original);
    ASSERT_EQ(Run({jss, merge, "-o", Path("merged.jss")}), 0) << name;
    const std::string merged = Read(Path("merged.jss"));
    EXPECT_NE(merged.find("Include \"Notepad.velumerge.jss\" ; [ VeLu-BlocNotesVeLu ]\r\n"),
              std::string::npos)
        << name;
    ASSERT_EQ(Run({"--remove", Path("merged.jss"), merge, "-o", Path("back.jss")}), 0) << name;
    // Line ends normalised to CR LF, nothing else changed.
    std::string expected;
    for (std::size_t k = 0; k < original.size(); ++k) {
      if (original[k] == '\n' && (k == 0 || original[k - 1] != '\r')) expected += '\r';
      expected += original[k];
    }
    EXPECT_EQ(Read(Path("back.jss")), expected) << name;
  }
}

}  // namespace
}  // namespace velu::velupack
