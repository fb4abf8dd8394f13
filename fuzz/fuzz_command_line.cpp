// Fuzz target: the command-line parser.
//
// Input: the command-line words, separated by NUL bytes (as in argv). The
// program path is fixed to a directory that does not exist, so no
// configuration file is read. Checks, after the derived values:
// - width, height and the sample count are those of a plain reference model
//   of the option table (last valid value wins, 1 to 65535 only), and then:
//   without a template the sample count is 1, 12, 35 or 108 by layout and
//   the height is the width (one sample) or width * 3 / 4 (the grids); with
//   a template the layout is Template and height and sample count keep
//   their values;
// - an output path ends in ".pov", a list path in ".lst", a template path
//   has an extension; modifiers hold at most 255 characters and are a piece
//   of a word; background is 1 or 2; the source pattern is the first plain
//   word; "--version" anywhere before "--" shows the version, and every
//   word after "--" is a plain word; the kind is the one the
//   last "/COLORS", "/K" word or "--kind=" word names;
// - parsing into a record full of other values gives the same record.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "fuzz_support.h"

namespace {

const char kProgram[] = "/nonexistent-swatcher-fuzz/bin/swatcher";

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A word starting with "/" is a path when its first component exists, or
// when it is "/" alone or starts with "//".
bool pathWord(const std::string& w) {
  if (w.size() < 2 || w[1] == '/') return true;
  std::string first = w.substr(0, w.find('/', 1));
  struct stat info;
  return ::lstat(first.c_str(), &info) == 0;
}

bool number(std::string_view text, std::int64_t& out) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t start = i;
  std::int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (n < 100000) n = n * 10 + (text[i] - '0');
  if (i == start) return false;
  out = negative ? -n : n;
  return true;
}

struct Model {
  std::uint32_t width = 320, height = 240, samples = 1;
  int layout = 2;
  bool hasTemplate = false;
  std::string firstPlain;
  DeclarationKind kind = DeclarationKind::Texture;
};

std::string upperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

// The kind an option word after "/K" or "--kind=" names, if any.
void kindWord(std::string_view word, DeclarationKind& kind) {
  static const struct {
    const char* word;
    DeclarationKind kind;
  } kKinds[] = {{"TEXTURES", DeclarationKind::Texture}, {"COLORS", DeclarationKind::Color},
                {"PIGMENTS", DeclarationKind::Pigment}, {"FINISHES", DeclarationKind::Finish},
                {"NORMALS", DeclarationKind::Normal},   {"MATERIALS", DeclarationKind::Material}};
  for (const auto& k : kKinds)
    if (upperCase(word) == k.word) kind = k.kind;
}

void dimension(std::string_view rest, std::uint32_t& field) {
  std::int64_t n;
  if (number(rest, n) && n >= 1 && n <= 65535) field = static_cast<std::uint32_t>(n);
}

Model model(const std::vector<std::string>& words) {
  Model m;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--") {
      // Every later word is a plain word, whatever it starts with.
      for (std::size_t k = i + 1; k < words.size() && m.firstPlain.empty(); ++k)
        if (!words[k].empty()) m.firstPlain = words[k];
      break;
    }
    if (w.empty() || w == "--help") continue;
    if (w.rfind("--kind=", 0) == 0) {
      kindWord(std::string_view(w).substr(7), m.kind);
      continue;
    }
    char c0 = w[0];
    if (c0 == '-' || c0 == '+' || (c0 == '/' && !pathWord(w))) {
      char c1 = w.size() > 1 ? w[1] : '\0';
      std::string_view rest = w.size() > 2 ? std::string_view(w).substr(2) : std::string_view();
      char upper = (c1 >= 'a' && c1 <= 'z') ? static_cast<char>(c1 - 32) : c1;
      std::string afterPrefix = w.substr(1);
      for (char& c : afterPrefix)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      bool minusOrSlash = c0 != '+';
      if (c1 == '?') continue;
      if (c1 >= '1' && c1 <= '4') {
        m.layout = c1 - '0';
        continue;
      }
      if (minusOrSlash && (upper == 'M' || upper == 'R' || upper == 'P')) continue;
      if (afterPrefix == "COLORS") m.kind = DeclarationKind::Color;
      if (afterPrefix == "COLORS" || afterPrefix == "A") continue;
      if (upper == 'K') kindWord(rest, m.kind);
      if (upper == 'W') dimension(rest, m.width);
      if (upper == 'H') dimension(rest, m.height);
      if (upper == 'N') dimension(rest, m.samples);
      if (upper == 'T') m.hasTemplate = !rest.empty();
      continue;
    }
    if (c0 == '@') continue;
    if (m.firstPlain.empty()) m.firstPlain = w;
  }
  return m;
}

bool sameRecord(const RunSettings& a, const RunSettings& b) {
  return a.recurse == b.recurse && a.pausePerScreen == b.pausePerScreen &&
         a.background == b.background && a.outputPath == b.outputPath &&
         a.inputPattern == b.inputPattern && a.morePatterns == b.morePatterns &&
         a.templatePath == b.templatePath && a.configPath == b.configPath &&
         a.listPath == b.listPath && a.modifiers == b.modifiers && a.antialias == b.antialias &&
         a.imageWidth == b.imageWidth && a.imageHeight == b.imageHeight && a.layout == b.layout &&
         a.samplesPerImage == b.samplesPerImage && a.showHelp == b.showHelp &&
         a.showVersion == b.showVersion && a.kind == b.kind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words{kProgram};
  bool version = false, optionsEnded = false;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start || end < text.size()) words.emplace_back(text.substr(start, end - start));
    version = version || (!optionsEnded && words.back() == "--version");
    optionsEnded = optionsEnded || (words.size() > 1 && words.back() == "--");
    start = end + 1;
  }
  if (words.size() > 64) return 0;  // a longer command line tests nothing new

  RunSettings settings;
  bool nameAllowed = false;
  parseSettings(settings, words, nameAllowed);

  const Model m = model(words);
  FUZZ_CHECK(settings.imageWidth == m.width, "width as the option table gives");
  FUZZ_CHECK(settings.imageWidth >= 1 && settings.imageWidth <= 65535, "width within 1 to 65535");
  FUZZ_CHECK(settings.inputPattern == m.firstPlain, "source pattern is the first plain word");
  FUZZ_CHECK(settings.showVersion == version, "--version shows the version");
  FUZZ_CHECK(settings.kind == m.kind, "kind as the last kind word gives");
  FUZZ_CHECK(settings.background == BackgroundKind::Checkered ||
                 settings.background == BackgroundKind::Crackled,
             "background is 1 or 2");
  FUZZ_CHECK(settings.modifiers.size() <= 255, "modifiers at most 255 characters");
  if (!settings.modifiers.empty()) {
    bool fromWord = false;
    for (const std::string& w : words)
      fromWord = fromWord || w.find(settings.modifiers) != std::string::npos;
    FUZZ_CHECK(fromWord, "modifiers come from a word");
  }
  FUZZ_CHECK(settings.outputPath.empty() || endsWith(settings.outputPath, ".pov"),
             "output path ends in .pov");
  FUZZ_CHECK(settings.listPath.empty() || endsWith(settings.listPath, ".lst"),
             "list path ends in .lst");
  FUZZ_CHECK(settings.configPath == "/nonexistent-swatcher-fuzz/bin/swatcher.ini",
             "configuration path");
  if (!nameAllowed) FUZZ_CHECK(!settings.outputPath.empty(), "a refused name needs an output");

  FUZZ_CHECK((settings.templatePath.empty()) == !m.hasTemplate,
             "template as the option table gives");
  if (!settings.templatePath.empty()) {
    FUZZ_CHECK(settings.layout == LayoutMode::Template, "a template selects the Template layout");
    FUZZ_CHECK(settings.imageHeight == m.height && settings.samplesPerImage == m.samples,
               "with a template height and sample count stay as given");
    FUZZ_CHECK(settings.imageHeight >= 1 && settings.imageHeight <= 65535 &&
                   settings.samplesPerImage >= 1 && settings.samplesPerImage <= 65535,
               "height and sample count within 1 to 65535");
    std::string_view name(settings.templatePath);
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    FUZZ_CHECK(last.find('.') != std::string_view::npos, "template path has an extension");
  } else {
    static const std::uint32_t kSamples[] = {0, 1, 12, 35, 108};
    const int layout = static_cast<int>(settings.layout);
    FUZZ_CHECK(layout >= 1 && layout <= 4 && layout == m.layout, "layout as the options give");
    FUZZ_CHECK(settings.samplesPerImage == kSamples[layout], "samples per image follow the layout");
    const std::uint32_t height = layout == 1 ? settings.imageWidth : settings.imageWidth * 3 / 4;
    FUZZ_CHECK(settings.imageHeight == height, "height follows the width");
  }

  // Every field is set, whatever the record held before.
  RunSettings dirty;
  dirty.recurse = dirty.pausePerScreen = dirty.showHelp = dirty.showVersion = true;
  dirty.kind = DeclarationKind::Material;
  dirty.antialias = false;
  dirty.outputPath = dirty.inputPattern = dirty.templatePath = dirty.listPath = dirty.modifiers =
      "x";
  dirty.morePatterns = {"y"};
  dirty.imageWidth = dirty.imageHeight = dirty.samplesPerImage = 9;
  dirty.layout = LayoutMode::Single;
  dirty.background = BackgroundKind::Checkered;
  bool again = false;
  parseSettings(dirty, words, again);
  FUZZ_CHECK(again == nameAllowed && sameRecord(dirty, settings),
             "parsing does not depend on the old record");
  return 0;
}
