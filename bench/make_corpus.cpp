// Writes a deterministic tree of POV-Ray include files for benchmarks:
//   make_corpus DIR MEGABYTES [SEED]
// Files hold multi-line texture and colour declarations, comments with fake
// declarations, long lines and other scene code, in nested directories.
//   make_corpus --single FILE N
// writes one file with N distinct texture declarations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A small fixed generator, so every run writes the same bytes.
struct Random {
  std::uint64_t state;
  std::uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  double unit() { return (next() % 1000) / 1000.0; }
};

const char* const kPatterns[] = {"granite", "marble",  "wood",    "agate",    "bozo",
                                 "crackle", "leopard", "spotted", "wrinkles", "gradient y"};
const char* const kWords[] = {"stone", "wood", "metal", "glass", "tile",  "brick", "sand",
                              "rust",  "moss", "slate", "clay",  "pearl", "amber"};

std::string color(Random& r) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "rgb <%.3f, %.3f, %.3f>", r.unit(), r.unit(), r.unit());
  return buffer;
}

void writeTexture(std::ofstream& out, Random& r, long id) {
  const char* word = kWords[r.below(13)];
  out << "#declare T_" << word << '_' << id << " =\n";
  out << "texture {\n";
  out << "  pigment {\n    " << kPatterns[r.below(10)] << "\n    color_map {\n";
  for (int i = 0; i < 3; ++i) out << "      [" << i * 0.4 << ' ' << color(r) << "]\n";
  out << "    }\n    scale " << 0.1 + r.unit() << "\n    turbulence " << r.unit() << "\n  }\n";
  out << "  finish { ambient 0.1 diffuse 0.7 specular " << r.unit() << " roughness 0.02 }\n";
  if (r.below(2)) out << "  normal { bumps 0.3 scale 0.05 } // a little relief\n";
  out << "}\n\n";
}

void writeFile(const std::filesystem::path& path, Random& r, long& id, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out << "// Texture collection " << path.filename().string()
      << "\n// Generated for benchmarks.\n\n";
  out << "#ifndef (Lib_" << id << "_Inc)\n#declare Lib_" << id << "_Inc = version;\n\n";
  while (static_cast<std::size_t>(out.tellp()) < bytes) {
    switch (r.below(10)) {
      case 0:
        out << "/* Older versions, kept for reference:\n#declare T_old_" << id
            << " = texture { pigment { rgb 1 } }\n   /* nested: #declare T_nested = texture {} "
               "*/\n*/\n\n";
        break;
      case 1:
        out << "#declare C_" << kWords[r.below(13)] << '_' << id++ << " = color " << color(r)
            << ";\n";
        break;
      case 2: {
        out << "#declare Long_" << id++ << " = array[40] {";
        for (int i = 0; i < 40; ++i) out << (i ? ", " : "") << r.below(1000) * 0.001;
        out << "}\n";
        break;
      }
      case 3:
        out << "#local Helper = " << r.below(100) << " * 2 / 3; // #declare X = texture {}\n";
        break;
      default: writeTexture(out, r, id++);
    }
  }
  out << "#end\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--single") {
    Random r{7};
    long count = std::atol(argv[3]);
    std::ofstream out(argv[2], std::ios::binary);
    for (long id = 0; id < count; ++id)
      out << "#declare T_" << kWords[r.below(13)] << '_' << id << " = texture { pigment { "
          << color(r) << " } }\n";
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_corpus DIR MEGABYTES [SEED] | --single FILE N\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::size_t total = static_cast<std::size_t>(std::atol(argv[2])) << 20;
  Random r{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1};
  const std::size_t fileSize = 256 << 10;
  long id = 0;
  std::size_t written = 0;
  for (int n = 0; written < total; ++n) {
    // Three levels of directories, a dozen files in each.
    std::filesystem::path dir =
        root / ("set" + std::to_string(n / 144)) / ("group" + std::to_string(n / 12 % 12));
    std::filesystem::create_directories(dir);
    writeFile(dir / ("lib" + std::to_string(n) + ".inc"), r, id, fileSize);
    written += fileSize;
  }
  return 0;
}
