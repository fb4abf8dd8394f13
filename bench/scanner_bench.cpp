// Micro-benchmarks of the declaration scanner and the catalogue, without
// disk or console.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "collect/declaration_scanner.h"

namespace {

std::string sourceText(int declarations) {
  std::string text;
  for (int i = 0; i < declarations; ++i) {
    text += "// texture number " + std::to_string(i) + " / see notes\n";
    text += "#declare T_Sample_" + std::to_string(i) + " =\ntexture {\n";
    text += "  pigment { granite color_map { [0 rgb <0.1, 0.2, 0.3>] [1 rgb 1] } scale 0.5 }\n";
    text += "  finish { ambient 0.1 diffuse 0.7 specular 0.3 }\n}\n\n";
  }
  return text;
}

// Scans |text| for textures once per iteration of |state|.
// Hands out the bytes of a text without a copy of its own, so that an
// iteration copies them once, as a read from a file does.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(const std::string& text) {
    char* const begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

void scanEachIteration(benchmark::State& state, const std::string& text) {
  std::size_t found = 0;
  for (auto _ : state) {
    TextBuffer buffer(text);
    std::istream in(&buffer);
    scanText(in, DeclarationKind::Texture, [&found](const std::string&) { ++found; });
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ScanText(benchmark::State& state) {
  const std::string text = sourceText(static_cast<int>(state.range(0)));
  scanEachIteration(state, text);
}
BENCHMARK(BM_ScanText)->Arg(1000)->Arg(10000);

// Text like that of the library corpus, about |bytes| long: multi-line
// texture declarations, one-line colours and arrays, block comments holding
// a nested comment and fake declarations, and line comments behind code.
std::string libraryText(std::size_t bytes) {
  std::string text = "// Texture collection\n// Generated for benchmarks.\n\n";
  std::uint32_t state = 1;
  auto below = [&state](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  auto colour = [&below] {
    return "rgb <0." + std::to_string(below(1000)) + ", 0." + std::to_string(below(1000)) + ", 0." +
           std::to_string(below(1000)) + ">";
  };
  for (int id = 0; text.size() < bytes; ++id) {
    const std::string number = std::to_string(id);
    switch (below(10)) {
      case 0:
        text += "/* Older versions, kept for reference:\n#declare T_old_" + number +
                " = texture { pigment { rgb 1 } }\n   /* nested: #declare T_nested = texture {} "
                "*/\n*/\n\n";
        break;
      case 1: text += "#declare C_sand_" + number + " = color " + colour() + ";\n"; break;
      case 2:
        text += "#declare Long_" + number + " = array[40] {";
        for (int i = 0; i < 40; ++i) text += (i ? ", 0." : "0.") + std::to_string(below(1000));
        text += "}\n";
        break;
      case 3:
        text += "#local Helper = " + std::to_string(below(100)) +
                " * 2 / 3; // #declare X = texture {}\n";
        break;
      default:
        text += "#declare T_moss_" + number + " =\ntexture {\n  pigment {\n    leopard\n";
        text += "    color_map {\n";
        for (int i = 0; i < 3; ++i)
          text += "      [0." + std::to_string(i * 4) + " " + colour() + "]\n";
        text += "    }\n    scale 0." + std::to_string(below(1000)) + "\n    turbulence 0." +
                std::to_string(below(1000)) + "\n  }\n";
        text += "  finish { ambient 0.1 diffuse 0.7 specular 0.5 roughness 0.02 }\n";
        if (below(2)) text += "  normal { bumps 0.3 scale 0.05 } // a little relief\n";
        text += "}\n\n";
    }
  }
  return text;
}

void BM_ScanLibraryText(benchmark::State& state) {
  scanEachIteration(state, libraryText(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ScanLibraryText)->Arg(1 << 20);

// One line of mesh data without a comment mark or a '#', of the given
// length, between two declarations: the scanner should pass over it at the
// speed of a byte search, however long it is.
void BM_ScanLongLine(benchmark::State& state) {
  std::string text = "#declare T_Before = texture { T_Stone1 }\n  ";
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "<0.125, 0.250, 0.375>, ";
  text += "\n#declare T_After = texture { T_Stone2 }\n";
  scanEachIteration(state, text);
}
BENCHMARK(BM_ScanLongLine)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

// Short lines of texture bodies without a mark, an empty line now and then:
// the pass over the blocks alone.
void BM_ScanPlainLines(benchmark::State& state) {
  std::string text;
  for (int i = 0; text.size() < static_cast<std::size_t>(state.range(0)); ++i) {
    text += "  pigment { rgb <0.1, 0.2, " + std::to_string(i % 997) + "> }\n";
    if (i % 12 == 0) text += "\n";
  }
  scanEachIteration(state, text);
}
BENCHMARK(BM_ScanPlainLines)->Arg(1 << 20);

void BM_CatalogueAdd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TIncludesListList catalogue(false);
    for (int i = 0; i < count; ++i)
      catalogue.addName("", "/lib/source" + std::to_string(i % 50) + ".inc",
                        "T_" + std::to_string(i));
    benchmark::DoNotOptimize(catalogue.totalNameCount());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CatalogueAdd)->Arg(10000)->Arg(100000);

// Names of 16 bytes that all have one value under the standard library's
// unseeded string hash (64-bit MurmurHash2 with a fixed seed in libstdc++),
// made by solving the second 8-byte block for each first block. An index
// that trusts that hash puts them all into one chain. Empty when the
// library's hash is another one.
std::vector<std::string> collidingNames(std::size_t count) {
  constexpr std::uint64_t kMul = (0xc6a4a793ULL << 32) + 0x5bd1e995ULL;
  constexpr std::uint64_t kSeed = 0xc70f6907ULL;
  constexpr std::size_t kLength = 16;
  std::uint64_t inverse = kMul;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
  auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); };  // its own inverse
  const std::uint64_t target = 0x5157A7C4E5ULL;                   // the state after both blocks
  std::vector<std::string> names;
  for (std::uint64_t n = 0; names.size() < count; ++n) {
    const std::uint64_t first = 0x5f656d614e5fULL + (n << 48) + (n >> 16);  // "_Name_" + n
    std::uint64_t state = kSeed ^ (kLength * kMul);
    state = (state ^ (shiftMix(first * kMul) * kMul)) * kMul;
    const std::uint64_t data = state ^ (target * inverse);
    const std::uint64_t second = shiftMix(data * inverse) * inverse;
    std::string name(kLength, '\0');
    std::memcpy(name.data(), &first, 8);
    std::memcpy(name.data() + 8, &second, 8);
    names.push_back(std::move(name));
  }
  const std::hash<std::string_view> hash;
  if (hash(names.front()) != hash(names.back())) names.clear();
  return names;
}

// Adding names that collide under a plain hash must stay as fast as adding
// ordinary ones, into one source's names and as source keys.
void BM_CatalogueCollidingNames(benchmark::State& state) {
  const std::vector<std::string> names = collidingNames(static_cast<std::size_t>(state.range(0)));
  if (names.empty()) {
    state.SkipWithError("this standard library hashes strings differently");
    return;
  }
  const bool asSources = state.range(1) != 0;
  for (auto _ : state) {
    TIncludesListList catalogue(false);
    for (const std::string& name : names) {
      if (asSources)
        catalogue.addName("list.lst", name, "T_Name");
      else
        catalogue.addName("list.lst", "a.inc", name);
    }
    benchmark::DoNotOptimize(catalogue.totalNameCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CatalogueCollidingNames)->Args({100000, 0})->Args({100000, 1});

}  // namespace
