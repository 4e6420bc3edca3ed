// The script reader and the merge pass, on small scripts that each show one rule.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

#include "merge/merge_file.h"
#include "merge/script_reader.h"
#include "merge_support.h"

namespace velu::merge {
namespace {

using mergetest::Merge;
using mergetest::Normalised;
using mergetest::Remove;
using mergetest::RunFiles;

// The Include line of the merge file "pkg.velumerge.jss" under tag T.
const std::string kInclude = "Include \"pkg.velumerge.jss\" ; [ VeLu-T ]\n";
// Comment the merge adds under tag T. It goes at the end of a replaced block's header line and at
// the start of each line of that block's old body, so that the old body is commented out.
const std::string kMarker = "; [ VeLuComment-T ]";
// Builds a line the merge adds under tag T: the code, then the tag comment, then a newline. The
// kInclude line ends the same way.
std::string Tagged(const std::string& code) { return code + " ; [ VeLu-T ]\n"; }

TEST(Mask, BlanksStringsAndCommentsAndKeepsLength) {
  // One masking case: a name shown on failure, the input text and the exact masked text expected.
  struct Case {
    const char* name;
    std::string text;
    std::string masked;
  };
  const Case cases[] = {
      {"string and line comment", "a = \"x;y\" ; c\n", "a = \"   \"    \n"},
      {"quote inside a line comment", "; \"\nx\n", "   \nx\n"},
      {"block comment joins its lines", "x /* a\nb */ y\n", "x           y\n"},
      {"a line comment ends at its line end, a /* in it opens nothing",
       "a ; x /* y\nb\n*/ c\nd\n", "a         \nb\n   c\nd\n"},
      {";/* ... ;*/ around code: the code is seen", ";/*\nScript A ()\n;*/\n",
       "   \nscript a ()\n   \n"},
      {"/* in code opens a block comment, a ; in it opens nothing", "x /* ; a\n\"b */ y\n",
       "x              y\n"},
      {"a byte-order mark is lowered like any byte", "\xEF\xBB\xBFScript\n",
       "\xEF\xBB\xBFscript\n"},
      {"unclosed string ends with its line", "s = \"abc\nd\n", "s = \"   \nd\n"},
      {"comment opener inside a string", "\"/*\" x\n", "\"  \" x\n"},
      {"stray closer", "a */ b\n", "a    b\n"},
      {"lower case and tabs", "Script\tFoo ()\n", "script foo ()\n"},
      {"Windows-1252 capitals", "\xC9T\x8A\n", "\xE9t\x9A\n"},
      {"empty", "", ""},
  };
  // Each case is checked for the exact output and for equal size. Equal size lets offsets found in
  // the masked copy be used directly on the text.
  for (const auto& c : cases) {
    const std::string m = mask(c.text);
    EXPECT_EQ(m, c.masked) << c.name;
    EXPECT_EQ(m.size(), c.text.size()) << c.name;
  }
}

// One merge case: the script being merged into, the merge file's text and the full text expected
// after one merge.
struct PassCase {
  const char* name;
  std::string script;
  std::string mergeFile;
  std::string expected;
};

// Runs Merge on each case and compares the result. It also requires the conflict report to stay
// empty, so these cases cover only blocks no other package holds.
void ExpectPasses(const std::vector<PassCase>& cases) {
  for (const auto& c : cases) {
    std::string conflicts;
    EXPECT_EQ(Merge(c.script, c.mergeFile, &conflicts), c.expected) << c.name;
    EXPECT_EQ(conflicts, "") << c.name;
  }
}

// Script headers are found on masked code only, with the name and directive compared without
// regard to case. Add-at-end lines go just before EndScript. Replacing puts kMarker after the
// whole header, even a two-line one or one with its own comment, then before each old body line.
// Directive lines apply in merge-file order. The Include line goes before the first header and
// only when some header exists.
TEST(MergePass, ScriptsAndHeaders) {
  // A one-line body, so each expected text shows where the header ends and where EndScript begins.
  const std::string hello = "Script SayHello ()\n  Say(\"hi\")\nEndScript\n";
  ExpectPasses({
      {"add at the end of a script", hello, "; merge_tag T\n; merge_addendscript SayHello Beep()\n",
       kInclude + "Script SayHello ()\n  Say(\"hi\")\n" + Tagged("Beep()") + "EndScript\n"},
      {"replace a script", hello, "; merge_tag T\n; merge_replacescript SayHello Beep()\n",
       kInclude + "Script SayHello ()" + kMarker + "\n" + kMarker + "  Say(\"hi\")\n" +
           Tagged("Beep()") + "EndScript\n"},
      {"replace and add in merge-file order, name in another case", hello,
       "; merge_tag T\n; merge_addendscript sayhello A()\n; MERGE_REPLACESCRIPT SAYHELLO B()\n"
       "; merge_addendscript SayHello C()\n",
       kInclude + "Script SayHello ()" + kMarker + "\n" + kMarker + "  Say(\"hi\")\n" +
           Tagged("A()") + Tagged("B()") + Tagged("C()") + "EndScript\n"},
      {"header over two lines: marker at the end of the second",
       "Script SayHello\n()\n  Say(\"hi\")\nEndScript\n",
       "; merge_tag T\n; merge_replacescript SayHello Beep()\n",
       kInclude + "Script SayHello\n()" + kMarker + "\n" + kMarker + "  Say(\"hi\")\n" +
           Tagged("Beep()") + "EndScript\n"},
      {"header keeps its own comment, marker after it",
       "Script SayHello () ; says hello\n  Say(\"hi\")\nEndScript\n",
       "; merge_tag T\n; merge_replacescript SayHello Beep()\n",
       kInclude + "Script SayHello () ; says hello" + kMarker + "\n" + kMarker +
           "  Say(\"hi\")\n" + Tagged("Beep()") + "EndScript\n"},
      {"other bracketed text in the header does not refuse",
       "Script SayHello () ; [ note ]\nEndScript\n",
       "; merge_tag T\n; merge_replacescript SayHello Beep()\n",
       kInclude + "Script SayHello () ; [ note ]" + kMarker + "\n" + Tagged("Beep()") +
           "EndScript\n"},
      {"two scripts of the same name both receive the lines",
       "Script A ()\nEndScript\nScript A ()\nEndScript\n",
       "; merge_tag T\n; merge_addendscript A X\n",
       kInclude + "Script A ()\n" + Tagged("X") + "EndScript\nScript A ()\n" + Tagged("X") +
           "EndScript\n"},
      {"EndScript alone is no header: no include, no lines", "EndScript\n",
       "; merge_tag T\n; merge_addendscript A X\n", "EndScript\n"},
      {"keywords in comments and strings are not seen",
       "; Script A ()\nx = \"Script A ()\"\n/* Script A ()\n*/\n",
       "; merge_tag T\n; merge_addendscript A X\n",
       "; Script A ()\nx = \"Script A ()\"\n/* Script A ()\n*/\n"},
      {"no space after the keyword: no header", "Script(A)\nEndScript\n",
       "; merge_tag T\n; merge_addendscript A X\n", "Script(A)\nEndScript\n"},
      {"a target no block has changes nothing but the include", hello,
       "; merge_tag T\n; merge_addendscript Other X\n", kInclude + hello},
  });
}

// A function header may have one type word such as Int or Void before Function, but Global does
// not count. A type word alone on the line above takes the Include above it; String does not.
// Add-at-end lines go before a final Return only when that Return is the last statement.
// Otherwise, as after EndIf or EndWhile, they go before EndFunction. Replaced functions skip the
// Return rule, and a script's Return does not carry over into the next function.
TEST(MergePass, FunctionsAndTheFinalReturn) {
  ExpectPasses({
      {"type word before Function",
       "Int Function Foo ()\n  Return 1\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo X\n",
       kInclude + "Int Function Foo ()\n" + Tagged("X") + "  Return 1\nEndFunction\n"},
      {"other word before Function: no header", "Global Function Foo ()\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo X\n", "Global Function Foo ()\nEndFunction\n"},
      {"return type on the line above takes the include above it",
       "Void\nFunction Foo ()\nEndFunction\n", "; merge_tag T\n; merge_addendfunction Foo X\n",
       kInclude + "Void\nFunction Foo ()\n" + Tagged("X") + "EndFunction\n"},
      {"String on the line above is not a return type for the include",
       "String\nFunction Foo ()\nEndFunction\n", "; merge_tag T\n",
       "String\n" + kInclude + "Function Foo ()\nEndFunction\n"},
      {"EndIf after the last Return: lines before EndFunction",
       "Function Foo ()\n  If a Then\n    Return 1\n  EndIf\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo X\n",
       kInclude + "Function Foo ()\n  If a Then\n    Return 1\n  EndIf\n" + Tagged("X") +
           "EndFunction\n"},
      {"EndWhile after the last Return: lines before EndFunction",
       "Function Foo ()\n  While a\n    Return\n  EndWhile\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo X\n",
       kInclude + "Function Foo ()\n  While a\n    Return\n  EndWhile\n" + Tagged("X") +
           "EndFunction\n"},
      {"a word that begins with return is no Return",
       "Function Foo ()\n  ReturnValue()\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo X\n",
       kInclude + "Function Foo ()\n  ReturnValue()\n" + Tagged("X") + "EndFunction\n"},
      {"two add-at-end lines in merge-file order",
       "Function Foo ()\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo A\n; merge_addendfunction Foo B\n",
       kInclude + "Function Foo ()\n" + Tagged("A") + Tagged("B") + "EndFunction\n"},
      {"replaced function: no final-Return rule",
       "Function Foo ()\n  Return 1\nEndFunction\n",
       "; merge_tag T\n; merge_replacefunction Foo Return 2\n",
       kInclude + "Function Foo ()" + kMarker + "\n" + kMarker + "  Return 1\n" +
           Tagged("Return 2") + "EndFunction\n"},
      {"header whose parameters go on on the next line",
       "Int Function Foo (Int a,\n  Int b)\n  Return a\nEndFunction\n",
       "; merge_tag T\n; merge_replacefunction Foo Return b\n",
       kInclude + "Int Function Foo (Int a,\n  Int b)" + kMarker + "\n" + kMarker +
           "  Return a\n" + Tagged("Return b") + "EndFunction\n"},
      {"a Return of a script does not leak into the next function",
       "Script A ()\n  Return\nEndScript\nFunction Foo ()\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction Foo X\n",
       kInclude + "Script A ()\n  Return\nEndScript\nFunction Foo ()\n" + Tagged("X") +
           "EndFunction\n"},
  });
}

// Begin includes go before the first header, after any leading comment lines, and the merge file's
// own Include comes after them. End includes go at the end of the file. A merge file with a tag
// but no directives still adds its Include. An empty one changes nothing, and a file without a
// header gets no begin include and no own Include.
TEST(MergePass, Includes) {
  // A leading comment line, so the cases show that begin includes go below it rather than at
  // offset zero.
  const std::string script = "; header comment\nScript A ()\nEndScript\n";
  ExpectPasses({
      {"begin includes before the first header, merge file's own last",
       script, "; merge_tag T\n; merge_addbegininclude Include \"x.jsh\"\n",
       "; header comment\n" + Tagged("Include \"x.jsh\"") + kInclude +
           "Script A ()\nEndScript\n"},
      {"end includes at the end of the file", script,
       "; merge_tag T\n; merge_addendinclude Include \"y.jsh\"\n",
       "; header comment\n" + kInclude + "Script A ()\nEndScript\n" +
           Tagged("Include \"y.jsh\"")},
      {"a merge file without directives still includes itself", script, "; merge_tag T\n",
       "; header comment\n" + kInclude + "Script A ()\nEndScript\n"},
      {"an empty merge file gives nothing at all", script, "", script},
      {"no header, no begin include", "; only a comment\n", "; merge_tag T\n",
       "; only a comment\n"},
  });
}

// A block whose header already carries another package's VeLuComment marker is reported by its
// lowered name and the lowered other tag. Its header and body are left as they are, but the
// replacement lines are still added before its end.
TEST(MergePass, ConflictWithAnotherPackageIsReportedAndLeavesTheBlock) {
  // Like PassCase, but the expected conflict report replaces the expected text, which the loop
  // derives from the script itself.
  struct Case {
    const char* name;
    std::string script;
    std::string mergeFile;
    std::string conflicts;
  };
  const Case cases[] = {
      {"script", "Script SayHello (); [ VeLuComment-Other Pack ]\nEndScript\n",
       "; merge_tag T\n; merge_replacescript SayHello Beep()\n",
       "Le script \"sayhello\" est déja utilisé par other pack\n"},
      {"function, marker found after other brackets",
       "Function Foo () ; [ a ] [ VELUCOMMENT-X ]\nEndFunction\n",
       "; merge_tag T\n; merge_replacefunction foo Beep()\n",
       "La fonction \"foo\" est déja utilisé par x\n"},
      {"UTF-8 script, Windows-1252 merge file: accented name and tag read as UTF-8",
       "\xEF\xBB\xBFScript R\xC3\x89P\xC3\x89TER (); [ VeLuComment-\xC3\x89" "diteur ]\nEndScript\n",
       "; merge_tag T\n; merge_replacescript R\xC9P\xC9TER Beep()\n",
       "Le script \"répéter\" est déja utilisé par éditeur\n"},
      // The other package's marker, written before the file became UTF-8, or from a UTF-8 merge
      // file into a Windows-1252 file: the line shows it as the rest of the line.
      {"UTF-8 script, the marker in Windows-1252",
       "\xEF\xBB\xBFScript s (); [ VeLuComment-Tag\xC9 ]\nEndScript\n", "; merge_tag T\n; merge_replacescript s Beep()\n",
       "Le script \"s\" est déja utilisé par tagé\n"},
      {"Windows-1252 script, the marker in UTF-8",
       "Script s (); [ VeLuComment-Tag\xC3\x89 ]\nEndScript\n", "; merge_tag T\n; merge_replacescript s Beep()\n",
       "Le script \"s\" est déja utilisé par tagé\n"},
  };
  // The expected text is rebuilt from the script: BOM, Include, untouched header line, tagged
  // Beep(), then the rest.
  for (const auto& c : cases) {
    std::string conflicts;
    const std::string merged = Merge(c.script, c.mergeFile, &conflicts);
    EXPECT_EQ(conflicts, c.conflicts) << c.name;
    // The block is left untouched (its replacement lines still go before its end).
    const std::size_t bom = text::StartsWithUtf8Bom(c.script) ? 3 : 0;
    // Offset just past the header line's newline. For "Script s (); [ ... ]\nEndScript\n" it is
    // the index of the first '\n' plus one, where the Beep() line is expected.
    const std::size_t body = c.script.find('\n') + 1;
    EXPECT_EQ(merged, c.script.substr(0, bom) + kInclude + c.script.substr(bom, body - bom) +
                          Tagged("Beep()") + c.script.substr(body))
        << c.name;
  }
}

// The package's lines are found in the tag's Windows-1252 and UTF-8 forms alike, whatever the
// encodings of Default.Jss and of the merge file: merging again replaces them, removal takes
// them out.
TEST(MergePass, TagsInBothEncodingsInEveryFile) {
  // The three-byte UTF-8 byte-order mark that marks a file as UTF-8 in these cases.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string script = "Script A ()\nEndScript\n";
  // Eight runs: each of Default.Jss, the installed lines' tag and the merge file is in
  // Windows-1252 or UTF-8.
  for (const bool utf8Script : {false, true}) {
    for (const bool utf8Line : {false, true}) {
      for (const bool utf8MergeFile : {false, true}) {
        SCOPED_TRACE(std::string(utf8Script ? "UTF-8" : "Windows-1252") + " Default.Jss, line tagged in " +
                     (utf8Line ? "UTF-8" : "Windows-1252") + ", merge file in " +
                     (utf8MergeFile ? "UTF-8" : "Windows-1252"));
        // The same tag spelled with É as the single Windows-1252 byte 0xC9 or as the UTF-8 pair
        // 0xC3 0x89.
        const std::string tag = utf8Line ? "Tag\xC3\x89" : "Tag\xC9";
        const std::string start = utf8Script ? bom : "";
        // A file as left by an earlier install under that spelling of the tag: the Include line
        // and one added line in script A.
        const std::string installed = start + "Include \"pkg.velumerge.jss\" ; [ VeLu-" + tag + " ]\n" +
                                      "Script A ()\nBeep() ; [ VeLu-" + tag + " ]\nEndScript\n";
        // The UTF-8 merge file starts with a BOM and spells the tag in UTF-8. The other one uses
        // the single byte.
        const std::string mergeFile = utf8MergeFile ? bom + "; merge_tag Tag\xC3\x89\n; merge_addendscript A Beep()\n"
                                                    : "; merge_tag Tag\xC9\n; merge_addendscript A Beep()\n";
        // Removal must find both tagged lines whatever the spelling, and it keeps the script's
        // BOM.
        EXPECT_EQ(Remove(installed, mergeFile), start + script);
        // Merging over an earlier install must equal merging into the clean file, so the old lines
        // are replaced, not doubled.
        EXPECT_EQ(Merge(installed, mergeFile), Merge(start + script, mergeFile));
      }
    }
  }
}

// A version of the package that no longer replaces a function but adds to it: once the
// markers are gone, the old body is code again, its final Return included.
TEST(MergePass, ABodyNoLongerReplacedIsCodeAgainForTheNextMerge) {
  // F's last statement is a Return after an If block. S's Return follows a block comment that
  // spans two lines.
  const std::string script = "Function F ()\n  If a Then\n  EndIf\n  Return 1\nEndFunction\n"
                             "Script S ()\n  Beep () /* a\n  b */ Return\nEndScript\n";
  // Replaces both blocks, so their old bodies get commented out with kMarker.
  const std::string replacing = "; merge_tag T\n; merge_replacefunction F X ()\n; merge_replacescript S Y ()\n";
  // The later package version only adds to F and no longer touches S.
  const std::string adding = "; merge_tag T\n; merge_addendfunction F Z ()\n";
  const std::string replaced = Merge(script, replacing);
  // Guards the premise: after the first merge, F's old final Return is commented out by a marker.
  ASSERT_NE(replaced.find(kMarker + "  Return 1\n"), std::string::npos) << replaced;
  // The earlier install must be fully undone first: markers gone, S restored. F's Return 1 is then
  // live again and counts as a final Return.
  EXPECT_EQ(Merge(replaced, adding), Merge(script, adding));
  // Z goes before the restored Return 1, as the final-Return rule puts it in a never-replaced
  // function.
  EXPECT_EQ(Merge(script, adding), kInclude + "Function F ()\n  If a Then\n  EndIf\n" + Tagged("Z ()") +
                                       "  Return 1\nEndFunction\nScript S ()\n  Beep () /* a\n  b */ Return\nEndScript\n");
  // What the cleanup leaves is masked as the text itself is.
  MergeText mt;
  mt.text = replaced;
  // Takes out every line and marker under tag T, leaving the text as before the replacing merge.
  RemoveTaggedText(mt, "T");
  EXPECT_EQ(mt.text, script);
  // After the removal, the masked field must match a fresh mask of the new text, offset for
  // offset.
  EXPECT_EQ(mt.masked, mask(mt.text));
}

// mergePass is called directly with text, masked copy and tag set first. An empty entry list must
// change neither the text nor the conflict report.
TEST(MergePass, EmptyEntryListLeavesTheTextUnchanged) {
  MergeText mt;
  mt.text = "Script A ()\nEndScript\n";
  mt.masked = mask(mt.text);
  mt.tag = "T";
  mergePass(mt, {});
  EXPECT_EQ(mt.text, "Script A ()\nEndScript\n");
  EXPECT_EQ(mt.conflicts, "");
}

// A merge file without merge_tag in a folder whose name holds "]" (a chosen folder such as
// C:\Mes [scripts]\): its lines are found again, so installing twice adds them once and the
// removal takes them all out.
TEST(MergePass, ADefaultTagFromAPathHoldingABracketIsFoundAgain) {
  // One script to add to and one function to replace, so both tagged lines and markers carry the
  // default tag.
  const std::string script = "Script A ()\nEndScript\nFunction F ()\n  Return 1\nEndFunction\n";
  // There is no merge_tag line, so the tag comes from the merge file's path.
  const std::string mergeFile = "; merge_addendscript A Beep()\n; merge_replacefunction F Say(1)\n";
  // Folders whose names hold "]", including unmatched ones and a network path.
  for (const std::string folder : {"C:\\Mes [scripts]\\", "C:\\a]\\[b]]\\", "\\\\srv\\p[1]\\"}) {
    SCOPED_TRACE(folder);
    const std::vector<mergetest::MergeSource> files = {{folder + "pkg.velumerge.jss", mergeFile}};
    // The expected default tag is the folder with each "]" turned into "|", then the file's stem.
    // "C:\Mes [scripts]\" gives "C:\Mes [scripts|\pkg", so no "]" can end the bracket early.
    const std::string tag = text::ReplaceAll(folder, "]", "|") + "pkg";
    // RunFiles with false installs the listed files. With true, as below, it removes them.
    const std::string once = RunFiles(script, files, false);
    EXPECT_EQ(once, "Include \"pkg.velumerge.jss\" ; [ VeLu-" + tag + " ]\nScript A ()\nBeep() ; [ VeLu-" + tag +
                        " ]\nEndScript\nFunction F (); [ VeLuComment-" + tag + " ]\n; [ VeLuComment-" + tag +
                        " ]  Return 1\nSay(1) ; [ VeLu-" + tag + " ]\nEndFunction\n");
    // Installing again over the result must change nothing.
    EXPECT_EQ(RunFiles(once, files, false), once) << "re-installation";
    EXPECT_EQ(RunFiles(once, files, true), script) << "removal";
  }
}

// Two packages in one run, each under its own tag and its own Include.
TEST(MergePass, TwoMergeFilesInOneRun) {
  const std::string script = "Script A ()\nEndScript\n";
  const std::vector<mergetest::MergeSource> files = {
      {"one.velumerge.jss", "; merge_tag A\n; merge_addendscript A One()\n"},
      {"two.velumerge.jss",
       "; merge_tag B\n; merge_addendscript A Two()\n; merge_addendinclude Include \"e.jsh\"\n"},
  };
  const std::string merged = RunFiles(script, files, false);
  // Includes follow the list order ahead of the header. Each package's lines keep that order
  // before EndScript, and the second package's end include comes last.
  EXPECT_EQ(merged,
            "Include \"one.velumerge.jss\" ; [ VeLu-A ]\n"
            "Include \"two.velumerge.jss\" ; [ VeLu-B ]\n"
            "Script A ()\n"
            "One() ; [ VeLu-A ]\n"
            "Two() ; [ VeLu-B ]\n"
            "EndScript\n"
            "Include \"e.jsh\" ; [ VeLu-B ]\n");
  // Both packages' earlier lines are recognised by their tags, so a second run adds nothing.
  EXPECT_EQ(RunFiles(merged, files, false), merged) << "re-installation";
  EXPECT_EQ(RunFiles(merged, files, true), script) << "removal";
}

// Code before EndScript, EndFunction or a final Return on their line: the lines go in at the
// keyword, on a line of their own, so that removing them (tagged lines go whole) keeps the code.
TEST(MergePass, CodeBeforeAnEndKeywordKeepsALineOfItsOwn) {
  struct Case {
    const char* name;
    std::string script;
    std::string mergeFile;
    std::string merged;
    // Expected text after removal. The removed lines go whole, so the split made by the merge
    // stays.
    std::string removed;  // the user's code on its own line, keyword on the next
  };
  // When code shares a line with EndScript, EndFunction or a final Return, the merge breaks the
  // line at the keyword. It keeps the code's trailing space and puts the keyword on its own line
  // after the inserted lines.
  const Case cases[] = {
      {"EndScript", "Script A ()\n  Foo() EndScript\n",
       "; merge_tag T\n; merge_addendscript A X\n",
       kInclude + "Script A ()\n  Foo() \n" + Tagged("X") + "EndScript\n",
       "Script A ()\n  Foo() \nEndScript\n"},
      {"EndFunction, after a string", "Function F ()\n  Say(\"a\")EndFunction\n",
       "; merge_tag T\n; merge_addendfunction F X\n",
       kInclude + "Function F ()\n  Say(\"a\")\n" + Tagged("X") + "EndFunction\n",
       "Function F ()\n  Say(\"a\")\nEndFunction\n"},
      {"final Return", "Function F ()\n  Say(\"x\") Return 2\nEndFunction\n",
       "; merge_tag T\n; merge_addendfunction F X\n",
       kInclude + "Function F ()\n  Say(\"x\") \n" + Tagged("X") + "Return 2\nEndFunction\n",
       "Function F ()\n  Say(\"x\") \nReturn 2\nEndFunction\n"},
      {"replaced script: the code is part of the old body", "Script A ()\n  Foo() EndScript\n",
       "; merge_tag T\n; merge_replacescript A X\n",
       kInclude + "Script A ()" + kMarker + "\n" + kMarker + "  Foo() \n" + Tagged("X") +
           "EndScript\n",
       "Script A ()\n  Foo() \nEndScript\n"},
      {"replaced function", "Function F ()\n  Return 1 EndFunction\n",
       "; merge_tag T\n; merge_replacefunction F X\n",
       kInclude + "Function F ()" + kMarker + "\n" + kMarker + "  Return 1 \n" + Tagged("X") +
           "EndFunction\n",
       "Function F ()\n  Return 1 \nEndFunction\n"},
  };
  // Each case is merged, merged again, removed, and removed again.
  for (const auto& c : cases) {
    std::string conflicts;
    const std::string once = Merge(c.script, c.mergeFile, &conflicts);
    EXPECT_EQ(conflicts, "") << c.name;
    EXPECT_EQ(once, c.merged) << c.name;
    EXPECT_EQ(Merge(once, c.mergeFile), once) << c.name << ": re-installation";
    EXPECT_EQ(Remove(once, c.mergeFile), c.removed) << c.name << ": removal";
    // A second removal on text with no tagged lines left must change nothing.
    EXPECT_EQ(Remove(Remove(once, c.mergeFile), c.mergeFile), c.removed) << c.name;
  }
}

// Comments as the compiler reads them: a ";" comment ends at its line end, whatever it holds;
// a replaced body is commented out line by line, physical lines inside a block comment too.
TEST(MergePass, CommentsReadAsTheCompilerReadsThem) {
  // Like the previous case type, but removed defaults to empty. The loop then expects the original
  // script back.
  struct Case {
    const char* name;
    std::string script;
    std::string mergeFile;
    std::string merged;
    std::string removed = {};  // when not the script: the end keyword's line split once
  };
  const Case cases[] = {
      {";/* ... ;*/ around a live script: it is merged into",
       ";/*\nScript A ()\n  Say(1)\nEndScript\n;*/\n", "; merge_tag T\n; merge_addendscript A X\n",
       ";/*\n" + kInclude + "Script A ()\n  Say(1)\n" + Tagged("X") + "EndScript\n;*/\n"},
      {"an end include after a ';/*' never closed is found again",
       "Script A ()\nEndScript\n;/* off\n", "; merge_tag T\n; merge_addendinclude Include \"e.jsh\"\n",
       kInclude + "Script A ()\nEndScript\n;/* off\n" + Tagged("Include \"e.jsh\"")},
      {"a replaced body holding \"/*\" in a string hides no later tag",
       "Script A ()\n  SayString (\"/*\")\nEndScript\nScript B ()\nEndScript\n",
       "; merge_tag T\n; merge_replacescript A X\n; merge_addendscript B Y\n",
       kInclude + "Script A ()" + kMarker + "\n" + kMarker + "  SayString (\"/*\")\n" + Tagged("X") +
           "EndScript\nScript B ()\n" + Tagged("Y") + "EndScript\n"},
      {"/* in code still opens a block comment", "/* Script A ()\nEndScript */\nScript A ()\nEndScript\n",
       "; merge_tag T\n; merge_addendscript A X\n",
       "/* Script A ()\nEndScript */\n" + kInclude + "Script A ()\n" + Tagged("X") + "EndScript\n"},
      {"a block comment over two lines of a replaced body: both lines marked",
       "Script A ()\n  Beep () /* a\n  b */\nEndScript\n", "; merge_tag T\n; merge_replacescript A X\n",
       kInclude + "Script A ()" + kMarker + "\n" + kMarker + "  Beep () /* a\n" + kMarker +
           "  b */\n" + Tagged("X") + "EndScript\n"},
      {"the same before EndScript: lines of their own after the marked lines",
       "Script A ()\n  Beep () /* a\n  b */ EndScript\n", "; merge_tag T\n; merge_replacescript A X\n",
       kInclude + "Script A ()" + kMarker + "\n" + kMarker + "  Beep () /* a\n" + kMarker +
           "  b */ \n" + Tagged("X") + "EndScript\n",
       "Script A ()\n  Beep () /* a\n  b */ \nEndScript\n"},
      {"a stray EndScript in a replaced function: the line lands whole at its offset, live",
       "Function Foo ()\n  Return\n  Say (\"b\")\n  EndScript\nEndFunction\n",
       "; merge_tag T\n; merge_replacefunction Foo X ()\n",
       kInclude + "Function Foo ()" + kMarker + "\n" + Tagged("X ()") + kMarker + "  Return\n" +
           kMarker + "  Say (\"b\")\n  EndScript\nEndFunction\n"},
      {"an insertion at an offset that holds a block marker: the line goes before the marker",
       "Function F ()\nReturn 1\nEndScript\nEndFunction\n", "; merge_tag T\n; merge_replacefunction F X ()\n",
       kInclude + "Function F ()" + kMarker + "\n" + Tagged("X ()") + kMarker + "Return 1\nEndScript\nEndFunction\n"},
  };
  // Same checks as the previous loop: no conflict, exact text, stable re-installation and removal.
  for (const auto& c : cases) {
    std::string conflicts;
    const std::string once = Merge(c.script, c.mergeFile, &conflicts);
    EXPECT_EQ(conflicts, "") << c.name;
    EXPECT_EQ(once, c.merged) << c.name;
    EXPECT_EQ(Merge(once, c.mergeFile), once) << c.name << ": re-installation";
    // An empty removed field means the removal must give back the script unchanged.
    EXPECT_EQ(Remove(once, c.mergeFile), c.removed.empty() ? c.script : c.removed)
        << c.name << ": removal";
  }
}

// Re-installing gives the file of one installation; removal gives back the original.
TEST(MergePass, ReinstallIsStableAndRemovalRestores) {
  // The script uses CRLF line ends and has no final newline. It includes a type word on its own
  // line, a nested Return before the final one, a header comment ending in ";", and a string
  // holding "; [ y ]" that must not be read as a tag.
  const std::string script =
      "; comment\r\n"
      "Int\r\n"
      "Function Foo (Int a)\r\n"
      "  If a Then\r\n"
      "    Return 1\r\n"
      "  EndIf\r\n"
      "  Return 0\r\n"
      "EndFunction\r\n"
      "Script Bar () ; keep me;\r\n"
      "  Say(\"x; [ y ]\")\r\n"
      "\r\n"
      "EndScript\r\n"
      "Script Baz ()\r\n"
      "EndScript";
  // The merge file also uses CRLF, and each of the five directive kinds appears once under tag T.
  const std::string mergeFile =
      "; merge_tag T\r\n"
      "; merge_addendfunction Foo Say(\"foo\")\r\n"
      "; merge_replacescript Bar Say(\"bar\")\r\n"
      "; merge_addendscript Baz Say(\"baz\")\r\n"
      "; merge_addbegininclude Include \"b.jsh\"\r\n"
      "; merge_addendinclude Include \"e.jsh\"\r\n";
  // One merge covers a begin include, an add to a function, a replace, an add to a script and an
  // end include.
  const std::string once = Merge(script, mergeFile);
  // The output uses "\n" line ends only. Foo's line goes before the final Return 0, not the nested
  // Return 1. Bar's blank body line gets a marker as well. The file ends with a newline before the
  // end include.
  EXPECT_EQ(once,
            "; comment\n" + Tagged("Include \"b.jsh\"") + kInclude +
                "Int\nFunction Foo (Int a)\n  If a Then\n    Return 1\n  EndIf\n" +
                Tagged("Say(\"foo\")") + "  Return 0\nEndFunction\n" +
                "Script Bar () ; keep me;" + kMarker + "\n" + kMarker +
                "  Say(\"x; [ y ]\")\n" + kMarker + "\n" + Tagged("Say(\"bar\")") +
                "EndScript\nScript Baz ()\n" + Tagged("Say(\"baz\")") + "EndScript\n" +
                Tagged("Include \"e.jsh\""));
  // Merging the merged text again must leave it unchanged.
  EXPECT_EQ(Merge(once, mergeFile), once);
  // Removal gives back the original script in normalised form, not byte for byte.
  EXPECT_EQ(Remove(once, mergeFile), Normalised(script));
  // Normalised means CRLF turned into LF plus one final newline. "...Script Baz ()\r\nEndScript"
  // becomes "...Script Baz ()\nEndScript\n".
  EXPECT_EQ(Normalised(script), text::ReplaceAll(script, "\r\n", "\n") + "\n");
}

}  // namespace
}  // namespace velu::merge
