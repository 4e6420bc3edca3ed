// JCALG1 throughput: decoding (MB of output per second) beside memcpy of the same size, and
// encoding, on about 20 MB of script-like text and 20 MB of executable-like bytes. Both inputs
// are generated from fixed seeds and packed once by our encoder.
#include "package/jcalg1.h"

#include "jcalg1_encoder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
// Every sample is cut to exactly this many bytes, so the figures refer to 20,000,000 plain bytes.
constexpr std::size_t kSize = 20 * 1000 * 1000;

const char* const kWords[] = {
    "fen\xEAtre", "bo\xEEte", "dialogue", "bouton", "liste", "\xE9l\xE9ment", "s\xE9lectionn\xE9",
    "menu", "barre", "d'outils", "lecture", "\xE9" "cran", "curseur", "ligne", "colonne", "cellule",
    "tableau", "document", "page", "suivante", "pr\xE9" "c\xE9" "dente", "ouvrir", "fermer",
    "enregistrer", "annuler", "valider", "param\xE8tres", "options", "affichage", "zone", "texte",
    "\xE9" "dition", "champ", "case", "\xE0", "cocher", "onglet", "r\xE9sultat", "message",
    "erreur", "avertissement", "\xAB", "\xBB", "\x80", "\x97", "le", "la", "les", "de", "du",
    "des", "et", "ou", "pour", "avec", "dans", "sur", "une", "un", "est", "sont", "pas", "plus",
    "c\xF4t\xE9", "d\xE9j\xE0", "o\xF9", "\xE7" "a", "fa\xE7on", "premi\xE8re", "derni\xE8re"};

const char* const kCalls[] = {"SayString", "SayFormattedMessage", "TypeKey", "PerformScript",
                              "GetCurrentWindow", "GetWindowClass", "FindWindow", "SayLine",
                              "JAWSCursor", "PCCursor", "RouteJAWSToPC", "LeftMouseButton",
                              "GetObjectName", "IsPCCursor", "Pause", "Refresh"};

// Windows-1252 script source in French, CRLF line ends.
Bytes MakeText(std::uint32_t seed) {
  std::mt19937 engine(seed);
  // pick(n) returns engine() % n, a value from 0 to n - 1.
  const auto pick = [&engine](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
  std::string s;
  s.reserve(kSize + 4096);
  const auto phrase = [&](std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
      if (i > 0) s += ' ';
      s += kWords[pick(std::size(kWords))];
    }
  };
  int script = 0;
  // The size is checked only after a whole script, so the text usually overshoots and is cut at
  // the end.
  while (s.size() < kSize) {
    s += "; ";
    phrase(4 + pick(10));
    s += "\r\nScript Script" + std::to_string(++script) + " ()\r\nVar\r\n\tHandle hWnd,\r\n"
         "\tString sNom\r\n";
    // Each script has 2 to 9 statements, each of one of four shapes drawn with equal odds.
    for (std::size_t n = 2 + pick(8); n > 0; --n) {
      switch (pick(4)) {
        case 0:
          s += "\tLet hWnd = ";
          s += kCalls[pick(std::size(kCalls))];
          s += " (hWnd)\r\n";
          break;
        case 1:
          s += "\tIf GetWindowClass (hWnd) == \"";
          phrase(1);
          s += "\" Then\r\n\t\tSayString (\"";
          phrase(2 + pick(6));
          s += "\")\r\n\tEndIf\r\n";
          break;
        case 2:
          s += "\t";
          s += kCalls[pick(std::size(kCalls))];
          s += " (\"";
          phrase(1 + pick(5));
          s += "\", " + std::to_string(pick(1000)) + ")\r\n";
          break;
        default:
          s += "\t; ";
          phrase(3 + pick(12));
          s += "\r\n";
          break;
      }
    }
    s += "EndScript\r\n\r\n";
  }
  // The cut may fall in the middle of a word or a line.
  s.resize(kSize);
  return Bytes(s.begin(), s.end());
}

// Executable-like bytes: code made of common instruction shapes whose operands come from tables
// of functions, strings and stack slots, tables of growing addresses, UTF-16 strings, zero
// padding and now and then a compressed-looking blob.
Bytes MakeBinary(std::uint32_t seed) {
  std::mt19937 engine(seed);
  const auto r = [&engine] { return static_cast<std::uint32_t>(engine()); };
  Bytes b;
  b.reserve(kSize + 65536);
  // Stores the least significant byte first: 0x00401000 is written as 00 10 40 00.
  const auto put32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  std::vector<std::uint32_t> functions(3000);
  std::vector<std::uint32_t> constants(800);
  // kSize / 16 is 1,250,000, so the targets are multiples of 16 above 0x401000, within the span
  // that `here` covers.
  for (auto& f : functions) f = 0x401000 + (r() % static_cast<std::uint32_t>(kSize / 16)) * 16;
  for (auto& c : constants) c = 0x1400000 + (r() % 0x40000) * 4;
  const std::uint8_t prologue[] = {0x55, 0x8B, 0xEC, 0x83, 0xEC};
  const std::uint8_t epilogue[] = {0x8B, 0xE5, 0x5D, 0xC2};
  while (b.size() < kSize) {
    // On average, each hundred records hold 60 functions, 15 address tables, 20 string runs, 4
    // paddings and 1 random blob.
    const std::uint32_t kind = r() % 100;
    const auto here = static_cast<std::uint32_t>(0x401000 + b.size());
    if (kind < 60) {  // a function
      b.insert(b.end(), std::begin(prologue), std::end(prologue));
      b.push_back(static_cast<std::uint8_t>(4 * (1 + r() % 16)));
      for (std::uint32_t n = 5 + r() % 40; n > 0; --n) {
        switch (r() % 8) {
          // The offset is taken from the record's start, so calls to the same target within one
          // function repeat the same four bytes.
          case 0: b.push_back(0xE8); put32(functions[r() % functions.size()] - here - 5); break;
          // 0x100 - 4k for k from 1 to 8 gives the bytes 0xFC down to 0xE0.
          case 1: b.insert(b.end(), {0x8B, 0x45}); b.push_back(static_cast<std::uint8_t>(0x100 - 4 * (1 + r() % 8))); break;
          case 2: b.insert(b.end(), {0x89, 0x45}); b.push_back(static_cast<std::uint8_t>(8 + 4 * (r() % 4))); break;
          case 3: b.push_back(0x68); put32(constants[r() % constants.size()]); break;
          case 4: b.insert(b.end(), {0x85, 0xC0, 0x74}); b.push_back(static_cast<std::uint8_t>(r() % 64)); break;
          case 5: b.insert(b.end(), {0xFF, 0x15}); put32(0x1500000 + 4 * (r() % 300)); break;
          case 6: b.insert(b.end(), {0x33, 0xC0}); break;
          default: b.push_back(static_cast<std::uint8_t>(0x50 + r() % 8)); break;
        }
      }
      b.insert(b.end(), std::begin(epilogue), std::end(epilogue));
      b.insert(b.end(), {static_cast<std::uint8_t>(4 * (r() % 4)), 0});
      while (b.size() % 16 != 0) b.push_back(0xCC);
    } else if (kind < 75) {  // an address table
      // Each table starts at a constant and grows by 4 to 32 per entry, over 8 to 71 entries.
      std::uint32_t a = constants[r() % constants.size()];
      for (std::uint32_t n = 8 + r() % 64; n > 0; --n, a += 4 * (1 + r() % 8)) put32(a);
    } else if (kind < 95) {  // UTF-16 strings
      for (std::uint32_t n = 1 + r() % 6; n > 0; --n) {
        const char* w = kCalls[r() % std::size(kCalls)];
        // Each character is followed by a zero byte and the string ends with two zero bytes, so
        // "Pause" takes 12 bytes.
        for (; *w != 0; ++w) b.insert(b.end(), {static_cast<std::uint8_t>(*w), 0});
        b.insert(b.end(), {0, 0});
      }
    } else if (kind < 99) {  // section padding
      while (b.size() % 512 != 0) b.push_back(0);
    } else {  // a compressed resource
      // 256 to 4,351 bytes straight from the generator.
      for (std::uint32_t n = 256 + r() % 4096; n > 0; --n) b.push_back(static_cast<std::uint8_t>(r()));
    }
  }
  // Drops whatever the last record wrote past kSize, possibly in the middle of an instruction.
  b.resize(kSize);
  return b;
}

// packed is made once; decode runs read it, and encode runs compare their output size with it.
struct Sample {
  Bytes plain;
  Bytes packed;
};

const Sample& GetSample(int which) {
  // A function-local static: both samples are built and packed on the first call only, before that
  // benchmark's timed loop.
  static const Sample samples[2] = {
      [] {
        Sample s{MakeText(20260101), {}};
        s.packed = jcalg1::Compress(s.plain.data(), s.plain.size());
        return s;
      }(),
      [] {
        Sample s{MakeBinary(20260102), {}};
        s.packed = jcalg1::Compress(s.plain.data(), s.plain.size());
        return s;
      }()};
  const Sample& s = samples[which];
  // An empty encoding is taken as failure and ends the process before anything is timed.
  if (s.packed.empty()) {
    std::fprintf(stderr, "sample %d did not compress\n", which);
    std::abort();
  }
  return s;
}

void Report(benchmark::State& state, const Sample& s) {
  // Every benchmark counts plain bytes, encode and memcpy included, so all rates are in
  // uncompressed bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(s.plain.size()));
  // For example, 5,000,000 packed bytes for 20,000,000 plain ones reports 25.
  state.counters["ratio_percent"] =
      100.0 * static_cast<double>(s.packed.size()) / static_cast<double>(s.plain.size());
}

void BM_Jcalg1Decode(benchmark::State& state) {
  const Sample& s = GetSample(static_cast<int>(state.range(0)));
  // Value-initialised here, so the buffer is allocated and written before timing starts.
  Bytes out(s.plain.size());
  for (auto _ : state) {
    const std::size_t n = jcalg1::Decompress(s.packed.data(), s.packed.size(), out.data(), out.size());
    benchmark::DoNotOptimize(n);
    // Makes the decoder's writes count as observable, so the compiler cannot drop them.
    benchmark::ClobberMemory();
    if (n != s.plain.size()) state.SkipWithError("decode failed");
  }
  // The full comparison runs once, after timing, so its cost stays out of the figure.
  if (out != s.plain) state.SkipWithError("decoded bytes differ");
  Report(state, s);
}

void BM_Memcpy(benchmark::State& state) {
  const Sample& s = GetSample(static_cast<int>(state.range(0)));
  Bytes out(s.plain.size());
  for (auto _ : state) {
    std::memcpy(out.data(), s.plain.data(), s.plain.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void BM_Jcalg1Encode(benchmark::State& state) {
  const Sample& s = GetSample(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Bytes packed = jcalg1::Compress(s.plain.data(), s.plain.size());
    benchmark::DoNotOptimize(packed.data());
    // Only the length is compared with the stored encoding, not the bytes.
    if (packed.size() != s.packed.size()) state.SkipWithError("encoder not deterministic");
  }
  Report(state, s);
}

// Argument 0: text, 1: binary.
BENCHMARK(BM_Jcalg1Decode)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The iteration count is fixed at two instead of being chosen by the library.
BENCHMARK(BM_Jcalg1Encode)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
