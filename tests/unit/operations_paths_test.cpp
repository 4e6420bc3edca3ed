// The checks of names and destinations from the package, before the operations write.
#include <gtest/gtest.h>

#include "operations/path_checks.h"

namespace velu::operations {
namespace {

TEST(PathChecks, Names) {
  struct Case {
    std::string name;
    const char* problem;  // nullptr: accepted
  };
  const std::vector<Case> cases = {
      {"notepad.jss", nullptr},
      {"Bloc-notes Scripts 2.0Jaws 2024", nullptr},
      {" leading blank.txt", nullptr},
      {"café %User%.jss", nullptr},
      {"console.jss", nullptr},  // only the exact device names
      {"COM10", nullptr},
      {"", "an empty name"},
      {".", "a step out of its folder"},
      {"..", "a step out of its folder"},
      {"a<b", "a character Windows forbids in a name"},
      {"a\"b", "a character Windows forbids in a name"},
      {"a*", "a character Windows forbids in a name"},
      {"a:stream", "a character Windows forbids in a name"},
      {"tab\there", "a character Windows forbids in a name"},
      {"x/y", "a character Windows forbids in a name"},
      {"name.", "a name ending with a dot or a blank"},
      {"name ", "a name ending with a dot or a blank"},
      {"CON", "a device name of Windows"},
      {"prn.txt", "a device name of Windows"},
      {"Aux .jss", "a device name of Windows"},
      {"nul.tar.gz", "a device name of Windows"},
      {"lpt9", "a device name of Windows"},
      {"COM\xC2\xB9", "a device name of Windows"},
      {"CONOUT$", "a device name of Windows"},
      {std::string(255, 'a'), nullptr},
      {std::string(256, 'a'), "a name longer than 255 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> problem = NameProblem(c.name);
    if (c.problem == nullptr) {
      EXPECT_FALSE(problem.has_value()) << *problem;
    } else {
      EXPECT_EQ(problem.value_or("<accepted>"), c.problem);
    }
  }
  // Windows counts characters: 200 "é" take 400 bytes and are a valid name.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  EXPECT_FALSE(NameProblem(accents).has_value());
}

TEST(PathChecks, Destinations) {
  core::FolderBases bases;
  bases.userJaws = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
  bases.userAppData = "C:\\Users\\u\\AppData\\Roaming\\";
  bases.sharedJaws = "\\\\server\\share\\JAWS\\";
  bases.documents = "";  // a shell without a documents folder
  const std::string dest = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\fra\\";
  struct Case {
    std::string destination;
    std::string folder;   // resolved; "" when refused
    std::string mirror;   // "" when refused
  };
  const std::vector<Case> cases = {
      {"%JawsScriptPath%\\", dest, "\\"},
      {"%jawsscriptpath%\\doc\\", dest + "doc\\", "\\doc\\"},
      {"%User%\\Settings\\", bases.userJaws + "Settings\\",
       "Disque C\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\Settings\\"},
      {"%UserAppData%/x/", "C:\\Users\\u\\AppData\\Roaming/x/", "Disque C\\Users\\u\\AppData\\Roaming/x/"},
      {"%AllUsers%\\x\\", "\\\\server\\share\\JAWS\\x\\", "\\\\server\\share\\JAWS\\x\\"},
      {"%MyDoc%\\x\\%User%\\", "", "\\x\\%User%\\"},  // no documents folder: only a copy can place it
      // A second macro further on is replaced too: its drive would land inside the path.
      {"%JawsScriptPath%\\x\\%JAWSSCRIPTPATH%\\", "", "\\x\\\\"},
      {"%User%\\x\\%user%\\", "", ""},
      {"%JawsScriptPath%", "", ""},
      {"%JawsScriptPath%\\x", "", ""},
      {"C:\\Windows\\", "", ""},
      {"\\\\server\\share\\", "", ""},
      {"x%JawsScriptPath%\\", "", ""},
      {"%JawsScriptPath%\\..\\", "", ""},
      {"%JawsScriptPath%\\a\\.\\", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    const ResolvedFolder resolved = ResolveDestination(c.destination, bases, dest);
    EXPECT_EQ(resolved.problem.has_value(), c.folder.empty());
    EXPECT_EQ(resolved.folder, c.folder);
    const ResolvedFolder mirror = MirrorDestination(c.destination, bases);
    EXPECT_EQ(mirror.problem.has_value(), c.mirror.empty());
    EXPECT_EQ(mirror.folder, c.mirror);
  }
  // The folder a macro stands for must be known before anything is placed in it.
  EXPECT_EQ(ResolveDestination("%JawsScriptPath%\\", bases, "").problem,
            "the folder its macro stands for is unknown");
  // A mirror that would hold a "\\?\" prefix cannot be a folder below another one.
  bases.userJaws = "\\\\?\\C:\\JAWS\\";
  EXPECT_TRUE(MirrorDestination("%User%\\x\\", bases).problem.has_value());
}

}  // namespace
}  // namespace velu::operations
