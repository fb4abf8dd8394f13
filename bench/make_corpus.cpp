// Writes deterministic trees of POV-Ray include files for benchmarks:
//   make_corpus DIR MEGABYTES [SEED]
//     400 files of 256 KB per 100 MB in three levels of directories: multi-line
//     texture and colour declarations, comments with fake declarations.
//   make_corpus --spread DIR MEGABYTES
//     files from empty to several MB, most of them small, nested; some hold
//     generated mesh data in lines of many kilobytes.
//   make_corpus --long DIR MEGABYTES LINE_BYTES
//     1 MB files of declarations between mark-free lines of LINE_BYTES.
//   make_corpus --many DIR FILES MEGABYTES
//     FILES files of equal size in one directory.
//   make_corpus --deep DIR FILES MEGABYTES
//     FILES files in a tree two directories wide and ten levels deep.
//   make_corpus --single FILE N
//     one file with N distinct texture declarations.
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

// One line of mesh vertices, |bytes| long (at least), with no '/', '*' or '#'.
void writeMeshLine(std::ofstream& out, Random& r, std::size_t bytes) {
  std::string line = "  ";
  char buffer[64];
  while (line.size() < bytes) {
    std::snprintf(buffer, sizeof buffer, "<%.3f, %.3f, %.3f>, ", r.unit(), r.unit(), r.unit());
    line += buffer;
  }
  line.resize(bytes);
  out << line << '\n';
}

// Ordinary library text: declarations, comments with fake declarations,
// arrays and helper lines, up to |bytes|.
void writeFile(const std::filesystem::path& path, Random& r, long& id, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  if (bytes == 0) return;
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

// Declarations between mesh lines of |lineBytes|, up to |bytes|.
void writeMeshFile(const std::filesystem::path& path, Random& r, long& id, std::size_t bytes,
                   std::size_t lineBytes) {
  std::ofstream out(path, std::ios::binary);
  out << "// Mesh data " << path.filename().string() << "\n";
  while (static_cast<std::size_t>(out.tellp()) < bytes) {
    writeTexture(out, r, id++);
    out << "#declare Mesh_" << id++ << " = mesh2 { vertex_vectors { 1000,\n";
    for (int i = 0; i < 4 && static_cast<std::size_t>(out.tellp()) < bytes; ++i)
      writeMeshLine(out, r, lineBytes);
    out << "} }\n";
  }
}

// A file size like those of a real library: a fifth tiny, most a few
// kilobytes to some tens, a few of several megabytes.
std::size_t spreadSize(Random& r) {
  int kind = r.below(100);
  if (kind < 3) return 0;
  if (kind < 20) return static_cast<std::size_t>(r.below(2000));
  if (kind < 85) return 4000 + static_cast<std::size_t>(r.below(30000));
  if (kind < 98) return 40000 + static_cast<std::size_t>(r.below(300000));
  return 1000000 + static_cast<std::size_t>(r.below(2000000));
}

int usage() {
  std::fprintf(stderr,
               "usage: make_corpus DIR MEGABYTES [SEED] | --spread DIR MEGABYTES |\n"
               "       --long DIR MEGABYTES LINE_BYTES | --many DIR FILES MEGABYTES |\n"
               "       --deep DIR FILES MEGABYTES | --single FILE N\n");
  return 2;
}

std::size_t megabytes(const char* text) { return static_cast<std::size_t>(std::atol(text)) << 20; }

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  Random r{1};
  long id = 0;
  if (mode == "--single" && argc >= 4) {
    r.state = 7;
    long count = std::atol(argv[3]);
    std::ofstream out(argv[2], std::ios::binary);
    for (id = 0; id < count; ++id)
      out << "#declare T_" << kWords[r.below(13)] << '_' << id << " = texture { pigment { "
          << color(r) << " } }\n";
    return 0;
  }
  if (mode == "--spread" && argc >= 4) {
    const fs::path root = argv[2];
    const std::size_t total = megabytes(argv[3]);
    std::size_t written = 0;
    for (int n = 0; written < total; ++n) {
      fs::path dir =
          root / ("lib" + std::to_string(n / 200)) / ("part" + std::to_string(n / 25 % 8));
      if (n % 3 == 0) dir /= "extra";
      fs::create_directories(dir);
      std::size_t size = spreadSize(r);
      fs::path file = dir / ("f" + std::to_string(n) + ".inc");
      // One file in eight of the larger ones is mesh data with long lines.
      if (size > 40000 && r.below(8) == 0)
        writeMeshFile(file, r, id, size, 4096 + static_cast<std::size_t>(r.below(60000)));
      else
        writeFile(file, r, id, size);
      written += size;
    }
    return 0;
  }
  if (mode == "--long" && argc >= 5) {
    const fs::path root = argv[2];
    const std::size_t total = megabytes(argv[3]);
    const std::size_t lineBytes = static_cast<std::size_t>(std::atol(argv[4]));
    fs::create_directories(root);
    for (std::size_t n = 0; n << 20 < total; ++n)
      writeMeshFile(root / ("mesh" + std::to_string(n) + ".inc"), r, id, 1 << 20, lineBytes);
    return 0;
  }
  if ((mode == "--many" || mode == "--deep") && argc >= 5) {
    const fs::path root = argv[2];
    const long files = std::atol(argv[3]);
    const std::size_t size = megabytes(argv[4]) / static_cast<std::size_t>(files > 0 ? files : 1);
    fs::create_directories(root);
    for (long n = 0; n < files; ++n) {
      fs::path dir = root;
      if (mode == "--deep") {
        // Files spread over the 2,046 directories of a binary tree of depth 10.
        long node = n % 2046 + 2;
        std::string branches;
        for (; node > 1; node /= 2) branches.insert(branches.begin(), node % 2 ? 'b' : 'a');
        for (char branch : branches) dir /= std::string(1, branch);
        fs::create_directories(dir);
      }
      writeFile(dir / ("f" + std::to_string(n) + ".inc"), r, id, size);
    }
    return 0;
  }
  if (mode.rfind("--", 0) == 0) return usage();
  const fs::path root = argv[1];
  const std::size_t total = megabytes(argv[2]);
  r.state = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const std::size_t fileSize = 256 << 10;
  std::size_t written = 0;
  for (int n = 0; written < total; ++n) {
    // Three levels of directories, a dozen files in each.
    fs::path dir =
        root / ("set" + std::to_string(n / 144)) / ("group" + std::to_string(n / 12 % 12));
    fs::create_directories(dir);
    writeFile(dir / ("lib" + std::to_string(n) + ".inc"), r, id, fileSize);
    written += fileSize;
  }
  return 0;
}
