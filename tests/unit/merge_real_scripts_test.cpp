// The merge engine on two versions of a real, public JAWS script used as Default.Jss.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "merge/merge_file.h"
#include "merge_support.h"
#include "support/fixtures.h"

namespace velu::merge {
namespace {

using mergetest::Merge;
using mergetest::Normalised;
using mergetest::Remove;

// Inserts `what` before the one occurrence of `anchor` (which must be unique).
void InsertBefore(std::string& text, const std::string& anchor, const std::string& what) {
  const std::size_t at = text.find(anchor);
  ASSERT_NE(at, std::string::npos) << anchor;
  ASSERT_EQ(text.find(anchor, at + 1), std::string::npos) << anchor;
  text.insert(at, what);
}

std::string Tagged(const std::string& code) { return code + " ; [ VeLu-Audacity Extras ]\n"; }
const std::string kMarker = "; [ VeLuComment-Audacity Extras ]";

const std::string kMergeFile =
    "; Merge directives for the real Audacity script\r\n"
    "; merge_tag Audacity Extras\r\n"
    "; merge_addendfunction GetQuickSetting SayString(\"setting\")\r\n"
    "; merge_addendfunction NewTextEventShouldBeSilent SayString(\"silent\")\r\n"
    "; merge_replacefunction SayNotStopped SayString(\"not stopped\")\r\n"
    "; merge_addendscript SaySelectionStart SayString(\"start\")\r\n"
    "; merge_addendinclude Include \"extras.jsh\"\r\n"
    // Scripts that stand between ";/*" and ";*/" lines: live code for the compiler.
    "; merge_addendscript Enter SayString(\"enter\")\r\n"
    "; merge_replacescript CtrlEnter SayString(\"ctrl enter\")\r\n"
    "; merge_addendscript TempoTap SayString(\"tap\")\r\n";

struct RealScript {
  const char* file;
  bool hasTwoLineHeader;
  bool hasTempoScripts;  // TempoTap twice: in a block comment, then live after a ";/*" line
};

// Expects a replaced block: the marker after `header`, then before every line up to `end`.
void MarkReplaced(std::string& text, const std::string& header, const std::string& end) {
  const std::size_t at = text.find(header + "\n");
  ASSERT_NE(at, std::string::npos) << header;
  text.insert(at + header.size(), kMarker);
  for (std::size_t line = text.find('\n', at) + 1; text.compare(line, end.size(), end) != 0;) {
    text.insert(line, kMarker);
    line = text.find('\n', line) + 1;
  }
}

class RealScripts : public ::testing::TestWithParam<RealScript> {};

TEST_P(RealScripts, MergeLandsWhereExpectedReinstallIsStableRemovalRestores) {
  const std::string original = test::ReadText(test::SharedPath(GetParam().file));
  ASSERT_TRUE(IsLoadableText(original));
  const std::string normalised = Normalised(original);
  // Every line of these files ends with a line break: the save gives back CR LF throughout.
  EXPECT_EQ(ToSavedText(normalised), text::ReplaceAll(normalised, "\n", "\r\n"));
  EXPECT_EQ(normalised, text::ReplaceAll(original, "\r\n", "\n"));

  std::string expected = normalised;
  InsertBefore(expected, "Int Function GetQuickSetting (String sKey)\n",
               "Include \"audacity.velumerge.jss\" ; [ VeLu-Audacity Extras ]\n");
  // The function's last Return is followed by an EndIf: the line goes before EndFunction.
  InsertBefore(expected, "EndFunction ; GetQuickSetting\n", Tagged("SayString(\"setting\")"));
  if (GetParam().hasTwoLineHeader) {
    // Header over two lines; the line goes before the final Return.
    InsertBefore(expected, "Return iRtn\nEndFunction ; NewTextEventShouldBeSilent\n",
                 Tagged("SayString(\"silent\")"));
  }
  MarkReplaced(expected, "Void Function SayNotStopped ()", "EndFunction ; SayNotStopped\n");
  InsertBefore(expected, "EndFunction ; SayNotStopped\n", Tagged("SayString(\"not stopped\")"));
  {
    // The script's own end: the first EndScript after its header.
    const std::size_t h = expected.find("Script SaySelectionStart ()\n");
    ASSERT_NE(h, std::string::npos);
    const std::size_t e = expected.find("\nEndScript", h);
    expected.insert(e + 1, Tagged("SayString(\"start\")"));
  }
  InsertBefore(expected, "EndScript ; Enter\n", Tagged("SayString(\"enter\")"));
  MarkReplaced(expected, "Script CtrlEnter ()", "EndScript ; CtrlEnter\n");
  InsertBefore(expected, "EndScript ; CtrlEnter\n", Tagged("SayString(\"ctrl enter\")"));
  if (GetParam().hasTempoScripts) {
    // Only the live copy: the one in the block comment ends without "; TempoTap".
    InsertBefore(expected, "EndScript ; TempoTap\n", Tagged("SayString(\"tap\")"));
  }
  expected += Tagged("Include \"extras.jsh\"");

  const std::string merged =
      mergetest::RunFiles(original, {{"audacity.velumerge.jss", kMergeFile}}, false);
  EXPECT_EQ(mergetest::FirstDifference(merged, expected), "");
  EXPECT_EQ(mergetest::RunFiles(merged, {{"audacity.velumerge.jss", kMergeFile}}, false), merged);
  EXPECT_EQ(mergetest::RunFiles(merged, {{"audacity.velumerge.jss", kMergeFile}}, true),
            normalised);
  // Saved and loaded again (CR LF on disk), the removal still gives the original.
  EXPECT_EQ(mergetest::RunFiles(ToSavedText(merged), {{"audacity.velumerge.jss", kMergeFile}},
                                true),
            normalised);
}

INSTANTIATE_TEST_SUITE_P(Audacity, RealScripts,
                         ::testing::Values(RealScript{"testdata/jss/audacity-2018.jss", true, true},
                                           RealScript{"testdata/jss/audacity-2016.jss", false, false}),
                         [](const ::testing::TestParamInfo<RealScript>& param) {
                           return param.index == 0 ? std::string("Audacity2018") : std::string("Audacity2016");
                         });

}  // namespace
}  // namespace velu::merge
