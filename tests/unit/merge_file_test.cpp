// Merge files, the removal of earlier insertions, and the load and save rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace velu::merge {
namespace {

using namespace std::string_literals;

// Builds an entry in field order: kind, the at-start flag (1 or 0), the block name, and the code
// line to insert.
MergeEntry Entry(std::int32_t kind, std::int32_t atStart, std::string name, std::string text) {
  return MergeEntry{kind, atStart, std::move(name), std::move(text)};
}

// The Include that the parser appends for the merge file itself. It uses the bare file name, with
// no folder, whichever separator the path used. It has no block name and goes at the start.
MergeEntry SelfInclude(const std::string& fileName) {
  return Entry(TargetInclude, 1, "", "Include \"" + fileName + "\"");
}

// ParseMergeFile turns each recognised directive into one entry, in file order, then appends the
// merge file's own Include. Lines may end in CR LF, a lone CR, LF or a NUL byte. Blanks may lead
// the line or follow the ";", blank runs may separate the fields, and the directive's case is
// ignored. The code keeps its inner blanks, and its trailing blanks go. A tab after the directive,
// a directive with no code, ";;", unknown directives and non-comment lines give nothing; merge_tag
// sets the tag and gives no entry.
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
  // The trailing blanks of "  My Tag " go, so the tag compared is "My Tag".
  const MergeFile mf = ParseMergeFile(content, "C:\\x\\p.velumerge.jss");
  EXPECT_EQ(mf.tag, "My Tag");
  // The self Include comes last, after the file's own begin and end includes.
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

// Without merge_tag, the tag is the path with every ".velumerge.jss" removed, in any case, and
// converted from UTF-8 to Windows-1252. In a path-derived tag each "]" becomes "|"; a merge_tag is
// kept as written. The last merge_tag wins, even an empty one, and then the tag stays empty rather
// than falling back to the path.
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
      // A "]" would close the tag's bracket: only such paths change.
      {"a path holding \"]\"", "; x\n", "C:\\Mes [scripts]\\]p].velumerge.jss", "C:\\Mes [scripts|\\|p|"},
      {"a path holding only \"[\" stays", "; x\n", "C:\\Mes [scripts\\p.velumerge.jss", "C:\\Mes [scripts\\p"},
      {"a merge_tag holding \"]\" is the author's", "; merge_tag a]b\n", "C:\\[x]\\p.velumerge.jss", "a]b"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMergeFile(c.content, c.path).tag, c.tag) << c.name;
  // tagUtf8 keeps the path's UTF-8 bytes but gets the same "]" to "|" change.
  EXPECT_EQ(ParseMergeFile("; x\n", "C:\\\xC3\x89t\xC3\xA9 [1]\\p.velumerge.jss").tagUtf8,
            "C:\\\xC3\x89t\xC3\xA9 [1|\\p");
}

// The lines in both forms: as the merge file holds them, and in UTF-8 for a UTF-8 Default.Jss.
TEST(ParseMergeFile, GivesItsLinesAsWrittenAndInUtf8) {
  // entries and tag hold the merge file's bytes. entriesUtf8 and tagUtf8 hold them converted to
  // UTF-8. The self Include's file name comes from the UTF-8 path, so in entries it is converted
  // to Windows-1252.
  struct Case {
    const char* name;
    std::string content;
    std::string path;  // UTF-8
    std::vector<MergeEntry> entries;
    std::string tag;
    std::vector<MergeEntry> entriesUtf8;
    std::string tagUtf8;
  };
  // The second case: the byte-order mark is dropped, so the directive on the first line is read,
  // and both entry lists are equal. In the Windows-1252 tag, each path character that Windows-1252
  // cannot hold becomes "?".
  const Case cases[] = {
      {"Windows-1252 merge file: its bytes, and converted",
       "; merge_tag \xC9" "diteur\r\n; merge_addendscript R\xE9p\xE9ter Say(\"\xE9t\xE9\")\r\n",
       "C:\\H\xC3\xA9l\xC3\xA8ne\\\xC3\xA9t\xC3\xA9.velumerge.jss",
       {Entry(TargetScript, 0, "R\xE9p\xE9ter", "Say(\"\xE9t\xE9\")"), SelfInclude("\xE9t\xE9.velumerge.jss")},
       "\xC9" "diteur",
       {Entry(TargetScript, 0, "R\xC3\xA9p\xC3\xA9ter", "Say(\"\xC3\xA9t\xC3\xA9\")"),
        SelfInclude("\xC3\xA9t\xC3\xA9.velumerge.jss")},
       "\xC3\x89" "diteur"},
      {"UTF-8 merge file: the mark dropped, a directive on the first line read; default tag",
       "\xEF\xBB\xBF; merge_addendscript R\xC3\xA9p\xC3\xA9ter Say(\"\xC3\xA9t\xC3\xA9\")\r\n",
       "C:\\\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\\p.velumerge.jss",
       {Entry(TargetScript, 0, "R\xC3\xA9p\xC3\xA9ter", "Say(\"\xC3\xA9t\xC3\xA9\")"),
        SelfInclude("p.velumerge.jss")},
       "C:\\????\\p",
       {Entry(TargetScript, 0, "R\xC3\xA9p\xC3\xA9ter", "Say(\"\xC3\xA9t\xC3\xA9\")"),
        SelfInclude("p.velumerge.jss")},
       "C:\\\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\\p"},
  };
  for (const auto& c : cases) {
    const MergeFile mf = ParseMergeFile(c.content, c.path);
    EXPECT_EQ(mf.entries, c.entries) << c.name;
    EXPECT_EQ(mf.tag, c.tag) << c.name;
    EXPECT_EQ(mf.entriesUtf8, c.entriesUtf8) << c.name;
    EXPECT_EQ(mf.tagUtf8, c.tagUtf8) << c.name;
  }
}

// Only content of zero bytes yields no entry. A single line feed is already one line, so the self
// Include appears.
TEST(ParseMergeFile, EmptyContentGivesNoEntryNotEvenTheInclude) {
  EXPECT_TRUE(ParseMergeFile("", "p.velumerge.jss").entries.empty());
  EXPECT_EQ(ParseMergeFile("\n", "dir/p.velumerge.jss").entries,
            std::vector<MergeEntry>{SelfInclude("p.velumerge.jss")});
}

// One cleaning case: the input text and the text expected after RemoveTaggedText.
struct CleanCase {
  const char* name;
  std::string text;
  std::string cleaned;
};

// A code line whose comment is "[ VeLu-<tag> ]" in any bracket pair goes whole. The tag is matched
// in any case, with blanks allowed inside the brackets. A "; [ VeLuComment-<tag> ]" marker is cut
// out alone, and the rest of the line stays. Text inside strings or block comments does not count,
// and neither does a line whose code leaves a quote open.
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
      {"a tag line right after a byte-order mark: the mark stays",
       "\xEF\xBB\xBFx ; [ VeLu-T ]\ny\n", "\xEF\xBB\xBFy\n"},
      {"a ';' comment ends at its line end: a '/*' in it hides no later tag",
       "; old /*\nx ; [ VeLu-T ]\n; */\n", "; old /*\n; */\n"},
  };
  for (const auto& c : cases) {
    MergeText mt;
    mt.text = c.text;
    RemoveTaggedText(mt, "T");
    EXPECT_EQ(mt.text, c.cleaned) << c.name;
    // The cuts keep the masked copy the same length as the text.
    EXPECT_EQ(mt.masked.size(), mt.text.size()) << c.name;
  }
}

// Tags with accented letters, written by this or an earlier installation in UTF-8 or in
// Windows-1252, in any case.
TEST(RemoveTaggedText, FindsAMergeFilesTagInEitherEncoding) {
  // The merge_tag is written in Windows-1252 bytes. The MergeFile overload matches both its tag
  // and its tagUtf8, ignoring case for the accented capitals as well.
  const MergeFile mf = ParseMergeFile("; merge_tag \xC9" "diteur\r\n", "p.velumerge.jss");
  MergeText mt;
  mt.text =
      "\xEF\xBB\xBFScript A (); [ VeLuComment-\xC3\xA9" "diteur ]\n"  // UTF-8, other case
      "; [ VeLuComment-\xC9" "diteur ]  Say(1)\n"                      // Windows-1252
      "X ; [ VeLu-\xC3\x89" "DITEUR ]\n"                               // UTF-8, capitals
      "Y ; [ VeLu-\xE9" "diteur ]\n"                                    // Windows-1252, other case
      "Z ; [ VeLu-\xC3\xA9" "diteurs ]\n"                              // another tag
      "EndScript\n";
  RemoveTaggedText(mt, mf);
  EXPECT_EQ(mt.text,
            "\xEF\xBB\xBFScript A ()\n"
            "  Say(1)\n"
            "Z ; [ VeLu-\xC3\xA9" "diteurs ]\n"
            "EndScript\n");
}

// Every line end becomes a line feed, and a missing final one is added, so empty text gives "\n".
// Final empty lines are kept.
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
    // After cleaning, the masked copy is exactly what mask gives for the new text.
    EXPECT_EQ(mt.masked, mask(mt.text)) << c.name;
  }
}

TEST(RemoveTaggedText, AppliesTheSameCutsToTheMaskedCopy) {
  MergeText mt;
  mt.text = "Script A () ; c; [ VeLuComment-T ]\nSay(1) ; [ VeLu-T ]\nEndScript\n";
  RemoveTaggedText(mt, "T");
  EXPECT_EQ(mt.text, "Script A () ; c\nEndScript\n");
  // In the masked copy the code is lower-cased and the ";" comment is blanked with spaces of the
  // same length. The same cuts leave its offsets matching the text's.
  EXPECT_EQ(mt.masked, "script a ()    \nendscript\n");
}

// The save turns each line feed into CR LF and adds no line end of its own: "a" stays "a".
TEST(SaveAndLoadRules, LineFeedsAreSavedAsCrLfAndNulIsRefused) {
  EXPECT_EQ(ToSavedText("a\nb\n\n"), "a\r\nb\r\n\r\n");
  EXPECT_EQ(ToSavedText("a"), "a");
  EXPECT_TRUE(IsLoadableText("Script A ()\r\n"));
  // The length 3 is given so that the NUL is part of the string; the load refuses such text.
  EXPECT_FALSE(IsLoadableText(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace velu::merge
