#include "collect/declaration_scanner.h"

#include <fstream>
#include <string_view>

#include "collect/line_reader.h"
#include "collect/text_helpers.h"
#include "platform/platform.h"

namespace {

// Longest token taken from a source line (the scanner's token limit).
constexpr std::size_t kTokenLimit = 254;

enum TokenClass : int { kOther = 0, kDeclareWord = 1, kEquals = 2, kTypeWord = 3, kIdentifier = 5 };

constexpr char kNone = '\0';

bool startsIdentifier(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

void scanText(std::istream& in, bool colorMode,
              const std::function<void(const std::string&)>& onName) {
  const std::string_view typeWord = colorMode ? "color" : "texture";
  LineReader reader(in);
  std::string line, token, candidate;
  int h1 = 0, h2 = 0, h3 = 0;
  long depth = 0;
  std::uint32_t emptyLines = 0;

  while (!reader.atEnd() && emptyLines < kEmptyLineLimit) {
    char remembered = kNone;
    reader.readCutLine(line, kSourceLineLimit);
    if (line.empty()) ++emptyLines;
    std::string_view rest(line);
    while (nextToken(rest, &token, kTokenLimit)) {
      char c = token[0];
      if (remembered == '/' && c == '/') break;
      if (remembered == '/' && c == '*') {
        ++depth;
        remembered = kNone;
      } else if (remembered == '*' && c == '/') {
        --depth;
        remembered = kNone;
      }
      if (depth != 0) {
        remembered = c;
        continue;
      }
      int cls;
      if (token == "declare" && remembered == '#') {
        cls = kDeclareWord;
      } else if (token == "=") {
        cls = kEquals;
      } else if (token == typeWord) {
        cls = kTypeWord;
      } else if (startsIdentifier(c)) {
        cls = kIdentifier;
        candidate = token;
      } else {
        cls = kOther;
        remembered = c;
      }
      if (cls == kTypeWord && h1 == kEquals && h2 == kIdentifier && h3 == kDeclareWord)
        onName(candidate);
      h3 = h2;
      h2 = h1;
      h1 = cls;
    }
  }
}

void scanDeclarations(std::string& path, TIncludesListList& catalogue, RunSettings& settings,
                      bool& found, Console& console) {
  found = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  bool firstHit = true;
  scanText(in, settings.colorMode, [&](const std::string& name) {
    if (firstHit) {
      platform::makeAbsolute(path);
      path = platform::storedPathCase(path);
    }
    catalogue.addName("", path, name);
    if (firstHit) {
      console.line(path);
      firstHit = false;
      found = true;
    }
    console.line("  " + name);
    console.pauseAfterLine(settings.pausePerScreen);
  });
}
