// scompile.exe "PATH.jss": stand-in for the JAWS script compiler. It checks the structure of the
// source the way a compiler would reject it: with strings, comments and message texts masked,
// every Script and Function is closed by its own end keyword, no block opens inside another, and
// every Include names a file found in the script's folder or in the shared settings folder of the
// same language of this compiler's version. On success it writes NAME.jsb beside the source and
// exits 0; otherwise it prints "path(line): message" lines and exits 1.
//
// For tests, a line "; jawssim: fail" makes it fail and "; jawssim: hang" makes it never end.
// Each run is appended to scompile-runs.log beside the executable.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim_common.h"

namespace velu::jawssim {
namespace {

// Sources over 64 MiB (64 << 20 bytes) make ReadWhole fail, and they are reported as unreadable.
constexpr size_t kMaxSource = 64u << 20;
// Run stops reading lines once this many problems are recorded, though the end-of-file checks can
// still add a few more after it.
constexpr size_t kMaxErrors = 50;

// One report entry: the 1-based source line it points to and the French message printed after
// "path(line): ".
struct Problem {
  size_t line;
  std::string message;
};

// Bytes 0x80 and above count as word bytes, so accented letters in code page 1252 or UTF-8 stay
// inside a word instead of splitting it.
bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

struct Word {
  size_t begin;
  size_t end;
};

// Returns byte offsets [begin, end) of each run of word bytes; for "EndScript;x" that is {0,9} and
// {10,11}. Callers pass masked lines, so words inside strings or comments never appear.
std::vector<Word> Words(const std::string& line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    if (!IsWordByte(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < line.size() && IsWordByte(static_cast<unsigned char>(line[i]))) ++i;
    words.push_back({start, i});
  }
  return words;
}

// Whole-word, case-insensitive match: "Scripts" does not match "script" because the lengths
// differ.
bool WordIs(const std::string& line, const Word& w, const char* keyword) {
  size_t n = std::strlen(keyword);
  return w.end - w.begin == n && _strnicmp(line.c_str() + w.begin, keyword, n) == 0;
}

// Blanks string contents (quotes kept), ";" line comments and "/* */" block comments of one line;
// inBlock carries an open block comment over to the next line.
std::string MaskLine(const std::string& raw, bool& inBlock) {
  // The copy keeps every byte position of raw, so offsets found in the masked text are also valid
  // in raw; Include relies on this to read a file name back from raw.
  std::string out = raw;
  size_t n = raw.size();
  size_t i = 0;
  while (i < n) {
    char c = raw[i];
    bool next_is = i + 1 < n;
    if (inBlock) {
      if (c == '*' && next_is && raw[i + 1] == '/') {
        out[i] = out[i + 1] = ' ';
        i += 2;
        inBlock = false;
      } else {
        out[i++] = ' ';
      }
      continue;
    }
    if (c == '"') {
      size_t j = i + 1;
      while (j < n && raw[j] != '"') out[j++] = ' ';
      i = j + 1;  // a string left open ends with its line
      continue;
    }
    // A ";" outside a string blanks the rest of the line, so a keyword after it is never seen.
    if (c == ';') {
      for (size_t j = i; j < n; ++j) out[j] = ' ';
      break;
    }
    if (c == '/' && next_is && raw[i + 1] == '*') {
      out[i] = out[i + 1] = ' ';
      i += 2;
      inBlock = true;
      continue;
    }
    if (c == '\t') out[i] = ' ';
    ++i;
  }
  return out;
}

// Splits on "\n" and drops one trailing "\r" per line, so CRLF and LF files give the same lines; a
// final empty line is dropped, so "a\r\nb\r\n" gives {"a","b"} and empty text gives none. Reported
// line numbers are these indexes plus one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string::npos ? text.size() : lf;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string TrimmedStart(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : line.substr(i);
}

bool StartsNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  return text.size() >= n && _strnicmp(text.c_str(), prefix, n) == 0;
}

enum class BlockKind { None, Script, Function };

const char* KindName(BlockKind kind) { return kind == BlockKind::Script ? "Script" : "Function"; }

// The Script or Function currently open; kind None means top level. Only one is kept, because
// blocks may not nest.
struct OpenBlock {
  BlockKind kind = BlockKind::None;
  size_t line = 0;
  std::string name;
};

std::string Describe(const OpenBlock& b) {
  return std::string(KindName(b.kind)) + " " + b.name + " (ligne " + std::to_string(b.line) + ")";
}

// Consumes lines in order and carries state across them: an open block comment, a Messages
// section, free message text, a header still waiting for its name, and the open block. Run is
// called once, and the counters are read after it.
class Checker {
 public:
  Checker(std::vector<std::wstring> includeFolders, UINT codePage)
      : includeFolders_(std::move(includeFolders)), codePage_(codePage) {}

  // After the last line, each state still open becomes one problem that points to the line where
  // it opened.
  std::vector<Problem> Run(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size() && problems_.size() < kMaxErrors; ++i) Line(i + 1, lines[i]);
    size_t last = lines.size();
    if (inBlockComment_) Add(blockCommentLine_, "commentaire /* sans */ de fin");
    if (inMessageText_) Add(messageTextLine_, "texte de message sans @@ de fin");
    if (inMessages_) Add(messagesLine_, "Messages sans EndMessages");
    if (nameOnNextLine_) Add(open_.line, std::string(KindName(open_.kind)) + " sans nom");
    if (open_.kind != BlockKind::None)
      Add(open_.line, Describe(open_) + " sans End" + KindName(open_.kind) + " avant la fin du fichier (ligne " +
                          std::to_string(last) + ")");
    return problems_;
  }

  int scripts() const { return scripts_; }
  int functions() const { return functions_; }

 private:
  void Add(size_t line, std::string message) { problems_.push_back({line, std::move(message)}); }

  // Each line passes through free message text, masking, the Messages section, a pending header
  // name, then Script, Function, Messages or Include detection, and finally the end keywords; an
  // early return skips every later step.
  void Line(size_t number, const std::string& raw) {
    // The free text of a message runs from its "@name" line to "@@" and is never code.
    if (inMessageText_) {
      if (raw.find("@@") != std::string::npos) inMessageText_ = false;
      return;
    }
    bool wasInComment = inBlockComment_;
    std::string masked = MaskLine(raw, inBlockComment_);
    if (!wasInComment && inBlockComment_) blockCommentLine_ = number;
    std::vector<Word> words = Words(masked);

    // Inside Messages, a line starting with "@name" (but not "@@") starts a message; unless "@@"
    // also follows on that line, the message's free text continues on later lines.
    if (inMessages_) {
      std::string text = TrimmedStart(raw);
      if (!text.empty() && text[0] == '@' && !StartsNoCase(text, "@@")) {
        if (text.find("@@", 1) == std::string::npos) {
          inMessageText_ = true;
          messageTextLine_ = number;
        }
        return;
      }
      if (!words.empty() && WordIs(masked, words[0], "endmessages")) {
        inMessages_ = false;
        return;
      }
    }
    if (words.empty()) return;

    // A header may put its name on the line after the keyword.
    if (nameOnNextLine_) {
      // The first later line with any word supplies the name from its first word and is otherwise
      // skipped; if that word is a keyword, the header is reported nameless and the line is
      // checked normally.
      nameOnNextLine_ = false;
      static const char* const kKeywords[] = {"script",  "function", "endscript",
                                              "endfunction", "include", "messages"};
      bool keyword = false;
      for (const char* k : kKeywords) keyword = keyword || WordIs(masked, words[0], k);
      if (!keyword) {
        open_.name = masked.substr(words[0].begin, words[0].end - words[0].begin);
        return;
      }
      Add(open_.line, std::string(KindName(open_.kind)) + " sans nom");
    }

    // A return type before Function shifts the keyword: for "int Function Foo ()" the words are
    // int, Function, Foo, so headerAt is 1 and Foo becomes the name.
    size_t headerAt = 0;
    static const char* const kTypes[] = {"handle", "int", "object", "string", "void"};
    for (const char* type : kTypes)
      if (words.size() > 1 && WordIs(masked, words[0], type) && WordIs(masked, words[1], "function"))
        headerAt = 1;
    const Word& keyword = words[headerAt];
    if (WordIs(masked, keyword, "script") || WordIs(masked, keyword, "function")) {
      Header(number, masked, words, headerAt);
    } else if (WordIs(masked, words[0], "messages")) {
      if (open_.kind != BlockKind::None) Add(number, "Messages dans " + Describe(open_));
      inMessages_ = true;
      messagesLine_ = number;
    } else if (WordIs(masked, words[0], "include")) {
      Include(number, raw, masked, words[0].end);
    }
    // End keywords are looked for anywhere on the line, after any header, so "Script Foo ()
    // EndScript" opens and closes Foo on one line.
    for (const Word& w : words) {
      if (WordIs(masked, w, "endscript")) End(number, BlockKind::Script);
      if (WordIs(masked, w, "endfunction")) End(number, BlockKind::Function);
    }
  }

  // Every header is counted for the .jsb output, even one that is reported. An earlier open block
  // is replaced by the new one, so its missing end is reported only through the "ouvert dans"
  // message.
  void Header(size_t number, const std::string& masked, const std::vector<Word>& words, size_t at) {
    BlockKind kind = WordIs(masked, words[at], "script") ? BlockKind::Script : BlockKind::Function;
    (kind == BlockKind::Script ? scripts_ : functions_)++;
    std::string name = at + 1 < words.size()
                           ? masked.substr(words[at + 1].begin, words[at + 1].end - words[at + 1].begin)
                           : std::string();
    if (inMessages_)
      Add(number, std::string(KindName(kind)) + " dans Messages (ligne " + std::to_string(messagesLine_) + ")");
    if (open_.kind != BlockKind::None)
      Add(number, std::string(KindName(kind)) + " " + name + " ouvert dans " + Describe(open_));
    open_ = {kind, number, name};
    nameOnNextLine_ = name.empty();
  }

  // Any end keyword closes whatever is open, even a block of the other kind, so one mismatch does
  // not cause errors at every later end.
  void End(size_t number, BlockKind kind) {
    std::string keyword = std::string("End") + KindName(kind);
    if (open_.kind == BlockKind::None)
      Add(number, keyword + " sans " + KindName(kind));
    else if (open_.kind != kind)
      Add(number, keyword + " ferme " + Describe(open_));
    open_ = {};
  }

  // The quotes are found in the masked line, where they survive while the name is blanked, and the
  // name is read from the same offsets in raw; an unclosed quote takes the name to the end of the
  // line.
  void Include(size_t number, const std::string& raw, const std::string& masked, size_t from) {
    size_t open = masked.find('"', from);
    if (open == std::string::npos) {
      Add(number, "Include sans nom de fichier");
      return;
    }
    size_t close = masked.find('"', open + 1);
    std::string name = raw.substr(open + 1, (close == std::string::npos ? raw.size() : close) - open - 1);
    std::wstring wide = FromCodePage(name, codePage_);
    if (wide.empty()) {
      Add(number, "Include sans nom de fichier");
      return;
    }
    // A drive letter ("C:...") or a leading slash or backslash makes the name absolute, and it is
    // tested as given; otherwise each include folder is tried in order, the script's own folder
    // first.
    bool absolute = (wide.size() > 1 && wide[1] == L':') || wide[0] == L'\\' || wide[0] == L'/';
    if (absolute) {
      if (IsFile(wide)) return;
    } else {
      for (const std::wstring& folder : includeFolders_)
        if (IsFile(folder + wide)) return;
    }
    Add(number, "Include \"" + ToUtf8(wide) + "\" introuvable");
  }

  std::vector<std::wstring> includeFolders_;
  UINT codePage_;
  std::vector<Problem> problems_;
  OpenBlock open_;
  bool inBlockComment_ = false;
  size_t blockCommentLine_ = 0;
  bool inMessages_ = false;
  size_t messagesLine_ = 0;
  bool nameOnNextLine_ = false;
  bool inMessageText_ = false;
  size_t messageTextLine_ = 0;
  int scripts_ = 0;
  int functions_ = 0;
};

// 64-bit FNV-1a of the whole source as read, byte order mark included, so the .jsb identifies the
// exact source bytes it was made from.
uint64_t Fnv1a64(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// On a console the UTF-8 text is converted and written as UTF-16 so accented messages display; to
// a pipe or a file the UTF-8 bytes are written unchanged.
void Print(const std::string& utf8) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(out, &mode)) {
    std::wstring wide = FromCodePage(utf8, CP_UTF8);
    WriteConsoleW(out, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

// Appends one "TIMESTAMP OUTCOME PATH" line per run to scompile-runs.log next to the executable.
void Record(const char* outcome, const std::wstring& path) {
  AppendTo(ExeFolder() + L"scompile-runs.log", Timestamp() + " " + outcome + " " + ToUtf8(path) + "\r\n");
}

// The first call returns the buffer size including the terminator; the second returns the length
// without it. A zero or too-large second result falls back to the path as given.
std::wstring FullPath(const wchar_t* given) {
  DWORD n = GetFullPathNameW(given, 0, nullptr, nullptr);
  if (n == 0) return given;
  std::wstring full(n, L'\0');
  DWORD m = GetFullPathNameW(given, n, full.data(), nullptr);
  if (m == 0 || m >= n) return given;
  full.resize(m);
  return full;
}

// Reads the source, looks for test directives, checks the structure, then writes the .jsb. Each
// failure prints its message, logs ERROR or FAIL through Record and returns 1.
int Compile(const std::wstring& path) {
  std::string label = ToUtf8(path);
  std::string source;
  if (!ReadWhole(path, source, kMaxSource)) {
    Print(label + ": fichier introuvable ou illisible\r\n");
    Record("ERROR", path);
    return 1;
  }
  std::vector<std::string> lines = SplitLines(source);
  UINT codePage = 1252;
  // A leading UTF-8 byte order mark is removed from the first line and makes Include read file
  // names as UTF-8; otherwise they are read as code page 1252.
  if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) {
    lines[0].erase(0, 3);
    codePage = CP_UTF8;
  }

  // Directives are matched on unmasked text at the start of a trimmed line, before any check; the
  // first such line decides, so a hang line above a fail line never ends.
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text = TrimmedStart(lines[i]);
    if (StartsNoCase(text, "; jawssim: hang")) {
      Record("HANG", path);
      Sleep(INFINITE);
    }
    if (StartsNoCase(text, "; jawssim: fail")) {
      Print(label + "(" + std::to_string(i + 1) + "): échec demandé (; jawssim: fail)\r\n");
      Record("FAIL", path);
      return 1;
    }
  }

  std::wstring folder = FolderOf(path);
  std::wstring exeFolder = ExeFolder();
  std::wstring version = LastComponent(exeFolder);
  // The language is the name of the script's own folder, for example "fra" for ...\fra\x.jss, and
  // selects the shared settings subfolder that is searched for includes.
  std::wstring language = LastComponent(folder);
  std::vector<std::wstring> includeFolders{folder};
  std::wstring shared = RootsOf(version, exeFolder).shared;
  if (!shared.empty() && !language.empty()) includeFolders.push_back(shared + language + L"\\");

  Checker checker(includeFolders, codePage);
  std::vector<Problem> problems = checker.Run(lines);
  if (!problems.empty()) {
    std::string report;
    for (const Problem& p : problems) report += label + "(" + std::to_string(p.line) + "): " + p.message + "\r\n";
    Print(report);
    Record("ERROR", path);
    return 1;
  }

  // Only the extension after the file name's last dot is replaced: "Foo.jss" gives "Foo.jsb", and
  // a name without a dot just gets ".jsb".
  std::wstring name = path.substr(folder.size());
  size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  std::wstring output = folder + name + L".jsb";
  // 16 hex digits plus the terminating null.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a64(source)));
  std::string compiled = "JAWSSIM-JSB 1\r\nsource " + ToUtf8(path.substr(folder.size())) + "\r\nsource-fnv1a64 " +
                         hash + "\r\nscripts " + std::to_string(checker.scripts()) + "\r\nfunctions " +
                         std::to_string(checker.functions()) + "\r\ncompiler-version " + ToUtf8(version) + "\r\n";
  // WriteWhole goes through a temporary file, so a failed write leaves any earlier .jsb untouched.
  if (!WriteWhole(output, compiled)) {
    Print(ToUtf8(output) + ": écriture impossible\r\n");
    Record("ERROR", path);
    return 1;
  }
  Record("OK", path);
  return 0;
}

}  // namespace
}  // namespace velu::jawssim

int wmain(int argc, wchar_t** argv) {
  using namespace velu::jawssim;
  // Exit code 2 means wrong usage, distinct from 1 for a rejected or unreadable source.
  if (argc != 2 || argv[1][0] == L'\0') {
    Print("usage : scompile.exe \"fichier.jss\"\r\n");
    return 2;
  }
  return Compile(FullPath(argv[1]));
}
