// Micro-benchmarks of the declaration scanner and the catalogue, without
// disk or console.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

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

void BM_ScanText(benchmark::State& state) {
  const std::string text = sourceText(static_cast<int>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    std::istringstream in(text);
    scanText(in, DeclarationKind::Texture, [&found](const std::string&) { ++found; });
  }
  benchmark::DoNotOptimize(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanText)->Arg(1000)->Arg(10000);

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

}  // namespace
