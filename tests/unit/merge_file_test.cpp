// Merge files, the removal of earlier insertions, and the load and save rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace velu::merge {
namespace {

using namespace std::string_literals;

MergeEntry Entry(std::int32_t kind, std::int32_t atStart, std::string name, std::string text) {
  return MergeEntry{kind, atStart, std::move(name), std::move(text)};
}

MergeEntry SelfInclude(const std::string& fileName) {
  return Entry(TargetInclude, 1, "", "Include \"" + fileName + "\"");
}

TEST(ParseMergeFile, DirectivesBecomeEntriesInFileOrder) {
  const std::string content =
      "Script NotADirective ()\r\n"
      ";merge_addendfunction Foo Say(\"a b\")  \r"
      "   ;   MERGE_AddEndScript   Bar    Beep ()\n"
      "; merge_replacescript Baz X\x00"
      "; merge_replacefunction Qux Y\r\n"
      "; merge_addbegininclude Include \"b.jsh\"\n"
      "; merge_addendinclude Include \"e.jsh\"\n"
      "; merge_addendfunction NoCode\n"
      "; merge_addendinclude\n"
      "; merge_addendfunction\tTab X\n"
      ";; merge_addendfunction Commented X\n"
      "; unknown_directive A B\n"
      "; merge_tag  My Tag \n"s;
  const MergeFile mf = ParseMergeFile(content, "C:\\x\\p.velumerge.jss");
  EXPECT_EQ(mf.tag, "My Tag");
  const std::vector<MergeEntry> expected = {
      Entry(TargetFunction, 0, "Foo", "Say(\"a b\")"),
      Entry(TargetScript, 0, "Bar", "Beep ()"),
      Entry(ReplaceScript, 0, "Baz", "X"),
      Entry(ReplaceFunction, 0, "Qux", "Y"),
      Entry(TargetInclude, 1, "", "Include \"b.jsh\""),
      Entry(TargetInclude, 0, "", "Include \"e.jsh\""),
      SelfInclude("p.velumerge.jss"),
  };
  EXPECT_EQ(mf.entries, expected);
}

TEST(ParseMergeFile, TagRules) {
  struct Case {
    const char* name;
    std::string content;
    std::string path;
    std::string tag;
  };
  const Case cases[] = {
      {"default: the path less the suffix, any case", "; x\n",
       "C:\\Scripts\\Pkg.VeLuMerge.JSS", "C:\\Scripts\\Pkg"},
      {"every occurrence of the suffix goes", "; x\n", "a.velumerge.jss\\b.velumerge.jss",
       "a\\b"},
      {"the last merge_tag wins", "; merge_tag One\n; Merge_Tag Two\n", "p.velumerge.jss", "Two"},
      {"an empty merge_tag gives an empty tag", "; merge_tag One\n; merge_tag\n",
       "p.velumerge.jss", ""},
      {"a path in UTF-8 becomes Windows-1252", "; x\n", "C:\\Donn\xC3\xA9\x65s\\p.velumerge.jss",
       "C:\\Donn\xE9\x65s\\p"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMergeFile(c.content, c.path).tag, c.tag) << c.name;
}

TEST(ParseMergeFile, EmptyContentGivesNoEntryNotEvenTheInclude) {
  EXPECT_TRUE(ParseMergeFile("", "p.velumerge.jss").entries.empty());
  EXPECT_EQ(ParseMergeFile("\n", "dir/p.velumerge.jss").entries,
            std::vector<MergeEntry>{SelfInclude("p.velumerge.jss")});
}

struct CleanCase {
  const char* name;
  std::string text;
  std::string cleaned;
};

TEST(RemoveTaggedText, RemovesTagLinesAndMarkersOfItsTagOnly) {
  const CleanCase cases[] = {
      {"tag line, tag in another case, blanks in the brackets",
       "a\nSay(1) ; [ VeLu-T ]\nb\nSay(2) ;[velu-t]\n", "a\nb\n"},
      {"other tags and longer tags stay", "x ; [ VeLu-T2 ]\ny ; [ VeLu-U ]\nz ; [ VeLuX-T ]\n",
       "x ; [ VeLu-T2 ]\ny ; [ VeLu-U ]\nz ; [ VeLuX-T ]\n"},
      {"found in a later bracket pair", "x ; [ a ] [ VeLu-T ]\n", ""},
      {"inside a string or a block comment it is not a comment",
       "x = \"; [ VeLu-T ]\"\n/*\nx ; [ VeLu-T ]\n*/\n",
       "x = \"; [ VeLu-T ]\"\n/*\nx ; [ VeLu-T ]\n*/\n"},
      {"a line whose code leaves a quote open keeps its tag",
       "Say(\"x) ; [ VeLu-T ]\n", "Say(\"x) ; [ VeLu-T ]\n"},
      {"header marker after the header's own comment",
       "Script A () ; mine; [ VeLuComment-T ]\n", "Script A () ; mine\n"},
      {"header marker without a comment of its own", "Script A (); [ VeLuComment-T ]\n",
       "Script A ()\n"},
      {"header marker right after an empty comment of its own",
       "Script A () ;; [ VeLuComment-T ]\n", "Script A () ;\n"},
      {"body marker", "; [ VeLuComment-T ]  Say(1) ; hi\n", "  Say(1) ; hi\n"},
      {"two markers on a line", "x; [ VeLuComment-T ]; [ VeLuComment-T ]\n", "x\n"},
      {"a marker of another tag stays", "x; [ VeLuComment-U ]\n", "x; [ VeLuComment-U ]\n"},
      {"a marker line that also holds the tag goes whole",
       "; [ VeLuComment-T ]a ; [ VeLu-T ]\nb\n", "b\n"},
  };
  for (const auto& c : cases) {
    MergeText mt;
    mt.text = c.text;
    RemoveTaggedText(mt, "T");
    EXPECT_EQ(mt.text, c.cleaned) << c.name;
    EXPECT_EQ(mt.masked.size(), mt.text.size()) << c.name;
  }
}

TEST(RemoveTaggedText, LineEndsBecomeLineFeedsWithOneFinalLineFeed) {
  const CleanCase cases[] = {
      {"CR LF", "a\r\nb\r\n", "a\nb\n"},
      {"missing final line end", "a\r\nb", "a\nb\n"},
      {"final empty lines are kept as they are", "a\r\n\r\n", "a\n\n"},
      {"a lone CR ends a line, so a comment keeps to its line", "; c\rSay(1)\r\n",
       "; c\nSay(1)\n"},
      {"empty", "", "\n"},
  };
  for (const auto& c : cases) {
    MergeText mt;
    mt.text = c.text;
    RemoveTaggedText(mt, "T");
    EXPECT_EQ(mt.text, c.cleaned) << c.name;
    EXPECT_EQ(mt.masked, mask(mt.text)) << c.name;
  }
}

TEST(RemoveTaggedText, AppliesTheSameCutsToTheMaskedCopy) {
  MergeText mt;
  mt.text = "Script A () ; c; [ VeLuComment-T ]\nSay(1) ; [ VeLu-T ]\nEndScript\n";
  RemoveTaggedText(mt, "T");
  EXPECT_EQ(mt.text, "Script A () ; c\nEndScript\n");
  EXPECT_EQ(mt.masked, "script a ()    \nendscript\n");
}

TEST(SaveAndLoadRules, LineFeedsAreSavedAsCrLfAndNulIsRefused) {
  EXPECT_EQ(ToSavedText("a\nb\n\n"), "a\r\nb\r\n\r\n");
  EXPECT_EQ(ToSavedText("a"), "a");
  EXPECT_TRUE(IsLoadableText("Script A ()\r\n"));
  EXPECT_FALSE(IsLoadableText(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace velu::merge
