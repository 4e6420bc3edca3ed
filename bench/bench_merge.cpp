// Merge and cleanup of a large Default.Jss with 100 directives, beside memcpy of the same bytes.
//
//   build/<dir>/bench/bench_merge --benchmark_filter='Merge|Memcpy|Parts'
//
// MergeAndClean: the load-to-save text work of one installation (line ends normalised, earlier
// insertions removed, the merge pass) followed by the removal of the package again.
// Parts (10 MB): part 0 the first cleanup of the CR LF text, part 1 the merge pass, part 2 the
// cleanup of the merged text; each includes copying its input in.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "merge/merge_file.h"
#include "merge/script_reader.h"

namespace {

// A script of about `bytes` bytes, CR LF line ends, made of blocks shaped like real scripts.
std::string MakeScript(std::size_t bytes) {
  std::string s = "; Default script\r\nInclude \"hjconst.jsh\"\r\n\r\nGlobals\r\n\tInt giX\r\n\r\n";
  for (std::size_t k = 0; s.size() < bytes; ++k) {
    const std::string n = std::to_string(k);
    s += "Script Say" + n + " ()\r\n"
         "; Says what is under the cursor. /* not a block here */\r\n"
         "If IsPCCursor () && !UserBufferIsActive () Then\r\n"
         "\tSayFormattedMessage (OT_USER_REQUESTED_INFORMATION, \"Item; \" + IntToString (" + n +
         "))\r\n"
         "\tReturn\r\n"
         "EndIf\r\n"
         "PerformScript SayLine () ; the default\r\n"
         "EndScript\r\n\r\n"
         "Int Function Count" + n + " (Handle hWnd, Int iStart,\r\n"
         "\tInt iEnd)\r\n"
         "Var\r\n\tInt i\r\n"
         "/* Counts the items\r\n   between two indexes. */\r\n"
         "Let i = iEnd - iStart ; inclusive\r\n"
         "While i > 100\r\n\tLet i = i - 1\r\nEndWhile\r\n"
         "Return i\r\n"
         "EndFunction\r\n\r\n";
  }
  return s;
}

// 100 directives on blocks spread over the whole script.
std::string MakeMergeFile(std::size_t blocks) {
  std::string m = "; merge_tag Bench Pack\r\n";
  const char* const kinds[] = {"merge_addendscript Say", "merge_addendfunction Count",
                               "merge_replacescript Say", "merge_replacefunction Count"};
  for (std::size_t k = 0; k < 96; ++k) {
    const std::size_t block = (k * 7919) % blocks;
    m += std::string("; ") + kinds[k % 4] + std::to_string(block) + " SayString (\"bench\")\r\n";
  }
  m += "; merge_addbegininclude Include \"a.jsh\"\r\n";
  m += "; merge_addbegininclude Include \"b.jsh\"\r\n";
  m += "; merge_addendinclude Include \"c.jsh\"\r\n";
  m += "; merge_addendinclude Include \"d.jsh\"\r\n";
  return m;
}

struct Input {
  std::string script;
  velu::merge::MergeFile mergeFile;
};

const Input& GetInput(std::size_t megabytes) {
  static std::vector<std::pair<std::size_t, Input>> cache;
  for (const auto& [mb, in] : cache)
    if (mb == megabytes) return in;
  Input in;
  in.script = MakeScript(megabytes << 20);
  const std::size_t blocks = in.script.size() / 700;
  in.mergeFile = velu::merge::ParseMergeFile(MakeMergeFile(blocks), "bench.velumerge.jss");
  cache.emplace_back(megabytes, std::move(in));
  return cache.back().second;
}

void MergeAndClean(benchmark::State& state) {
  const Input& in = GetInput(static_cast<std::size_t>(state.range(0)));
  // One MergeText for every run, as for several merge files of one installation: after the
  // first run its buffers are there, so that the figure is the engine's, not the page faults'.
  velu::merge::MergeText mt;
  for (auto _ : state) {
    mt.text = in.script;
    velu::merge::RemoveTaggedText(mt, in.mergeFile);
    velu::merge::MergeInto(mt, in.mergeFile);
    velu::merge::RemoveTaggedText(mt, in.mergeFile);
    benchmark::DoNotOptimize(mt.text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(in.script.size()));
}

// The parts of MergeAndClean, to see where its time goes.
void Parts(benchmark::State& state) {
  const Input& in = GetInput(static_cast<std::size_t>(state.range(0)));
  const int part = static_cast<int>(state.range(1));
  velu::merge::MergeText mt;
  mt.text = in.script;
  velu::merge::RemoveTaggedText(mt, in.mergeFile);
  const std::string normalised = mt.text;
  const std::string masked = mt.masked;
  velu::merge::MergeInto(mt, in.mergeFile);
  const std::string merged = mt.text;
  for (auto _ : state) {
    switch (part) {
      case 0:  // copy in, line ends, masking, no cut
        mt.text = in.script;
        velu::merge::RemoveTaggedText(mt, in.mergeFile);
        break;
      case 1:  // the merge pass alone
        mt.text = normalised;
        mt.masked = masked;
        velu::merge::MergeInto(mt, in.mergeFile);
        break;
      default:  // the cleanup of a merged text
        mt.text = merged;
        velu::merge::RemoveTaggedText(mt, in.mergeFile);
        break;
    }
    benchmark::DoNotOptimize(mt.text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(in.script.size()));
}

void Memcpy(benchmark::State& state) {
  const Input& in = GetInput(static_cast<std::size_t>(state.range(0)));
  std::string out(in.script.size(), '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), in.script.data(), in.script.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(in.script.size()));
}

BENCHMARK(Memcpy)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeAndClean)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Parts)
    ->ArgNames({"MB", "part"})
    ->ArgsProduct({{10}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
