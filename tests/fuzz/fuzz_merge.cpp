// Fuzz target for the script reader and the merge engine.
//
// Arbitrary input (first byte odd): any script text and any merge file text; nothing may crash or
// hang, and the masked copy always keeps the length of the text.
// Shaped input (first byte even): the bytes choose a script and merge files built from pieces
// that avoid the engine's known limits (merge lines with balanced quotes and no comment
// delimiters, no tag of the package already in the script, merge files of one run that target
// different blocks); the script may hold "/*" in strings and in ";" comments (";/*" ... ";*/"
// around live code, say) and block comments over several lines. Then merging twice gives
// the file of one merge, and removal gives back the normalised original; where code stood
// before Return / EndScript / EndFunction on their line, the merge splits that line once, and
// removal gives back the original up to those line feeds: no user text is lost. The same holds
// when the lines were written with the tag in the other encoding (the merge files saved in
// the other one, Default.Jss given or stripped of its byte-order mark since), and the masked
// copy the cleanup leaves is always the mask of its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "merge/mask_scan.h"
#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace {

using velu::merge::MergeFile;
using velu::merge::MergeText;

void Check(bool ok) {
  if (!ok) std::abort();
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t Pick(std::size_t n) { return Next() % n; }
  std::string_view Rest() {
    std::string_view s(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
    at_ = size_;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Source {
  std::string path;
  std::string content;
};

// `exactMask`: the masked copy the cleanup leaves must be the mask of what it leaves (shaped
// inputs, whose inserted lines never open or close a comment).
std::string Run(std::string text, const std::vector<Source>& files, bool removeOnly,
                bool* conflicts, bool exactMask = false) {
  MergeText mt;
  mt.text = std::move(text);
  for (const auto& f : files) {
    const MergeFile mf = velu::merge::ParseMergeFile(f.content, f.path);
    velu::merge::RemoveTaggedText(mt, mf);
    Check(mt.masked.size() == mt.text.size());
    if (exactMask) Check(mt.masked == velu::merge::mask(mt.text));
    if (removeOnly) continue;
    velu::merge::MergeInto(mt, mf);
    if (!mt.conflicts.empty()) *conflicts = true;
  }
  return mt.text;
}

// The masking rules applied literally, one character at a time, to check the engine's faster
// scan against.
std::string ReferenceMask(std::string_view text) {
  std::string m = velu::text::LowerCp1252(text);
  for (char& c : m)
    if (c == '\t') c = ' ';
  bool inString = false, inBlock = false, inLine = false;
  for (std::size_t k = 0; k < m.size(); ++k) {
    const char c = m[k];
    bool opening = false;
    if (c == '\n') inString = inLine = false;
    if (c == '"' && !inLine && !inBlock) {
      opening = !inString;
      inString = !inString;
    }
    if (c == '*' && k + 1 < m.size() && m[k + 1] == '/') {
      inBlock = false;
      m[k] = m[k + 1] = ' ';
    }
    if (c == '/' && !inString && !inLine && k + 1 < m.size() && m[k + 1] == '*') inBlock = true;
    if (c == ';' && !inString && !inBlock && !inLine) inLine = true;
    if ((inString || inBlock || inLine) && !opening) m[k] = ' ';
  }
  return m;
}

void Arbitrary(Bytes& in) {
  const std::size_t split = in.Next();
  const std::string_view rest = in.Rest();
  const std::size_t cut = rest.empty() ? 0 : split * rest.size() / 256;
  const std::string script(rest.substr(0, cut));
  const std::string mergeFile(rest.substr(cut));
  for (const std::string* t : {&script, &mergeFile}) {
    const std::string reference = ReferenceMask(*t);
    Check(velu::merge::mask(*t) == reference);
    // The byte-by-byte path that targets without SSE2 run.
    std::string scalar;
    velu::merge::detail::MaskScan<false>(*t, scalar, [](std::size_t, std::size_t, std::size_t) {});
    Check(scalar == reference);
    // Line ends: the fast path against the rule (CR LF, then a lone CR, as a line feed).
    std::string normalised = *t;
    velu::merge::NormaliseLineEnds(normalised);
    std::string expected = velu::text::ReplaceAll(velu::text::ReplaceAll(*t, "\r\n", "\n"), "\r", "\n");
    if (expected.empty() || expected.back() != '\n') expected += '\n';
    Check(normalised == expected);
  }
  bool conflicts = false;
  const std::string merged = Run(script, {{"f.velumerge.jss", mergeFile}}, false, &conflicts);
  Run(merged, {{"f.velumerge.jss", mergeFile}}, true, &conflicts);
  // The merge file text used as a script too: any bytes are a script.
  Run(mergeFile, {{"g.velumerge.jss", script}}, false, &conflicts);
}

const char* const kNames[] = {"A", "Foo", "SayHello", "B"};
const char* const kEnds[] = {"\n", "\r\n", "\r"};

// The last one puts code before a Return on its line.
const char* const kBodyLines[] = {
    "  Say(\"hi; there\")",
    "  Let x = 1 ; a comment",
    "  If x Then",
    "  EndIf",
    "  While x",
    "  EndWhile",
    "  Return",
    "  Return 1",
    "",
    "\tTypeKey(\"a [ b ]\")",
    "  Let s = \"EndScript Return\"",
    "  /* a block\n  comment */ Let y = 2",
    "  ; Script Foo () in a comment",
    "Return(x)",
    "  SayString (\"/*\")",
    "  ; old code /* here",
    "  ;/*",
    "  ;*/",
    "  Beep () /* a\n  b */",
    "  /* x /* y */ Say(\"*/\")",
    "  Say(\"x\") Return 1",
};
constexpr std::size_t kBodyLineCount = sizeof kBodyLines / sizeof kBodyLines[0];

std::string Header(Bytes& in, bool script, const std::string& name) {
  if (script) {
    switch (in.Pick(4)) {
      case 0: return "Script " + name + " ()";
      case 1: return "Script " + name + "\n()";
      case 2: return in.Pick(2) ? "Script " + name + " () ; says [ it ]" : "Script " + name + " () ; /* old";
      default: return "/* before\n*/ Script " + name + " (Int a)";
    }
  }
  switch (in.Pick(5)) {
    case 0: return "Function " + name + " ()";
    case 1: return "Int Function " + name + " (Int a,\n\tInt b)";
    case 2: return "Void\nFunction " + name + " ()";
    case 3: return "String Function " + name + " () ; returns";
    default: return "handle function " + name + "(handle h)";
  }
}

std::string ShapedScript(Bytes& in, bool& codeBeforeKeyword) {
  std::string lines;
  const std::size_t items = 1 + in.Pick(8);
  for (std::size_t k = 0; k < items && !in.Empty(); ++k) {
    switch (in.Pick(6)) {
      case 0:
        lines += "; a comment line\n";
        break;
      case 5:
        lines += in.Pick(2) ? ";/*\n" : ";*/\n";
        break;
      case 1:
        lines += "Include \"x.jsh\"\n\n";
        break;
      default: {
        const bool script = in.Pick(2) == 0;
        const std::string name = kNames[in.Pick(4)];
        lines += Header(in, script, name) + "\n";
        const std::size_t body = in.Pick(6);
        for (std::size_t b = 0; b < body; ++b) {
          const std::size_t pick = in.Pick(kBodyLineCount);
          if (pick == kBodyLineCount - 1) codeBeforeKeyword = true;
          lines += std::string(kBodyLines[pick]) + "\n";
        }
        switch (in.Pick(4)) {
          case 0:
            lines += "  Foo() ";
            codeBeforeKeyword = true;
            break;
          case 1:
            lines += "  Say(\"a\")";
            codeBeforeKeyword = true;
            break;
          default:
            break;
        }
        lines += script ? "EndScript" : "EndFunction";
        lines += in.Pick(2) ? " ; end\n" : "\n";
      }
    }
  }
  // Line ends of every kind; maybe no final one.
  std::string text;
  for (char c : lines) {
    if (c == '\n') {
      text += kEnds[in.Pick(3)];
    } else {
      text += c;
    }
  }
  if (in.Pick(4) == 0 && !text.empty()) text.pop_back();
  return text;
}

// Each merge file of a run targets its own two block names: one package's lines inside a block
// that another merge file replaces move from run to run (the replaced body hides the final
// Return), which is how the design treats two packages in one block.
// A merge file may be UTF-8 (byte-order mark first) and hold accented letters in either encoding.
std::string ShapedMergeFile(Bytes& in, const std::string& tag, std::size_t names) {
  static const char* const kDirectives[] = {
      "merge_addendfunction", "merge_addendscript", "merge_replacescript",
      "merge_replacefunction", "merge_addbegininclude", "merge_addendinclude"};
  static const char* const kCode[] = {"Say(\"m; [ n ]\")", "Beep()", "Let x = 2",
                                      "Include \"i.jsh\"", "Return", "Say(\"\xC9t\xE9\")",
                                      "Say(\"\xC3\x89t\xC3\xA9\")"};
  const bool utf8 = in.Pick(3) == 0;
  std::string out = utf8 ? "\xEF\xBB\xBF" : "";
  out += tag.empty() ? "; no tag here\r\n" : "; merge_tag " + tag + (utf8 ? "\xC3\x89" : "\xC9") + "\r\n";
  const std::size_t count = in.Pick(6);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t d = in.Pick(6);
    out += "; ";
    out += kDirectives[d];
    if (d < 4) {
      out += ' ';
      out += kNames[names + in.Pick(2)];
    }
    out += ' ';
    out += kCode[in.Pick(7)];
    out += "\r\n";
  }
  return out;
}

std::string WithoutLineFeeds(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\n') out += c;
  return out;
}

// The same merge file in the other encoding: a UTF-8 one (byte-order mark first) in
// Windows-1252, any other in UTF-8. Its tag is the same text in the other bytes.
std::string OtherEncoding(std::string_view content) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (velu::text::StartsWith(content, kBom)) return velu::text::Utf8ToCp1252Lossy(content.substr(kBom.size()));
  return std::string(kBom) + velu::text::Cp1252ToUtf8(content);
}

void Shaped(Bytes& in) {
  bool codeBeforeKeyword = false;
  // A UTF-8 script starts with the byte-order mark.
  const std::string bom = in.Pick(3) == 0 ? "\xEF\xBB\xBF" : "";
  const std::string script = bom + ShapedScript(in, codeBeforeKeyword);
  std::vector<Source> files = {{"C:\\p\\one.velumerge.jss", ShapedMergeFile(in, "P1", 0)}};
  // Without a merge_tag line: the path, accented letters and a "]" included, is the tag.
  if (in.Pick(2)) {
    files.push_back({in.Pick(2) ? "C:\\H\xC3\xA9l\xC3\xA8ne\\two.VeLuMerge.jss" : "C:\\Mes [scripts]\\two.velumerge.jss",
                     ShapedMergeFile(in, "", 2)});
  }

  bool conflicts = false;
  const std::string once = Run(script, files, false, &conflicts, true);
  if (conflicts) return;  // nothing would be saved
  const std::string normalised = Run(script, files, true, &conflicts, true);
  Check(Run(once, files, false, &conflicts, true) == once);
  const std::string removed = Run(once, files, true, &conflicts, true);
  Check(Run(velu::merge::ToSavedText(once), files, true, &conflicts) == removed);
  if (!codeBeforeKeyword) {
    Check(removed == normalised);
  } else {
    // Only line feeds may differ, and removing again changes nothing.
    Check(WithoutLineFeeds(removed) == WithoutLineFeeds(normalised));
    Check(Run(removed, files, true, &conflicts) == removed);
    Check(Run(removed, files, false, &conflicts) == once);
  }

  // Both tag forms: the lines an installation wrote with the merge files in one encoding are
  // found by the same merge files in the other, also after Default.Jss gained or lost its
  // byte-order mark: merging again gives what merging the original gives, removal gives it
  // back.
  std::vector<Source> flipped = files;
  for (Source& f : flipped) f.content = OtherEncoding(f.content);
  std::string base = script;
  std::string installed = once;
  if (in.Pick(2)) {
    if (bom.empty()) {
      base = "\xEF\xBB\xBF" + base;
      installed = "\xEF\xBB\xBF" + installed;
    } else {
      base.erase(0, bom.size());
      installed.erase(0, bom.size());
    }
  }
  const std::string expected = Run(base, flipped, false, &conflicts);
  if (conflicts) return;
  Check(Run(installed, flipped, false, &conflicts, true) == expected);
  const std::string cleaned = Run(installed, flipped, true, &conflicts, true);
  const std::string baseNormalised = Run(base, flipped, true, &conflicts);
  Check(codeBeforeKeyword ? WithoutLineFeeds(cleaned) == WithoutLineFeeds(baseNormalised)
                          : cleaned == baseNormalised);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Bytes in(data + 1, size - 1);
  if (data[0] & 1) {
    Arbitrary(in);
  } else {
    Shaped(in);
  }
  return 0;
}
