// velupack merge-preview as an author uses it: files in, the installer's Default.Jss out.
#include <gtest/gtest.h>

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

TEST_F(MergePreview, RefusesWhatTheInstallerWouldNotProcess) {
  const std::string merge = Write("pkg.velumerge.jss", "; merge_tag T\r\n");
  const std::string nul = Write("Nul.Jss", std::string("Script A ()\r\n\0", 14));
  EXPECT_NE(Run({nul, merge, "-o", Path("out.jss")}), 0);
  EXPECT_NE(Run({Path("missing.jss"), merge, "-o", Path("out.jss")}), 0);
  EXPECT_NE(Run({nul, Path("missing.velumerge.jss"), "-o", Path("out.jss")}), 0);
  EXPECT_NE(Run({nul}), 0);
  EXPECT_FALSE(fs::exists(Path("out.jss")));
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
