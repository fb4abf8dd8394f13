// Fuzz target: the declaration scanner over one file's bytes.
//
// Input: the first byte picks the kind (bit 7: colours; otherwise bits 4 to 6:
// 1 pigments, 2 finishes, 3 normals, 4 materials, any other value textures)
// and how many bytes the stream hands out per read; the rest is the file.
// Checks:
// - the names found equal, in order, those of a plain reference scanner
//   written from the token and comment rules;
// - every name is an identifier (starts with a letter or '_', word bytes
//   only), at most 253 bytes, occurs in the input behind an earlier
//   "declare", and is never the declare word or the kind's keyword.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "collect/declaration_scanner.h"
#include "fuzz_support.h"

namespace {

DeclarationKind kindOf(std::uint8_t b) {
  if (b & 0x80) return DeclarationKind::Color;
  switch ((b >> 4) & 7) {
    case 1: return DeclarationKind::Pigment;
    case 2: return DeclarationKind::Finish;
    case 3: return DeclarationKind::Normal;
    case 4: return DeclarationKind::Material;
    default: return DeclarationKind::Texture;
  }
}

bool isTypeWord(const std::string& t, DeclarationKind kind) {
  if (t == kindWords(kind).keyword) return true;
  if (kind != DeclarationKind::Color) return false;
  for (const char* word : {"rgb", "rgbf", "rgbt", "rgbft", "srgb", "srgbf", "srgbt", "srgbft"})
    if (t == word) return true;
  return false;
}

// The end of a string starting at |from| in |line| (a backslash escapes the
// next character), or npos.
std::size_t closingQuote(const std::string& line, std::size_t from) {
  for (std::size_t k = from; k < line.size(); ++k) {
    if (line[k] == '\\') {
      ++k;
    } else if (line[k] == '"') {
      return k;
    }
  }
  return std::string::npos;
}

std::vector<std::string> referenceScan(std::string_view text, DeclarationKind kind) {
  enum { kOther = 0, kDeclare = 1, kEquals = 2, kType = 3, kIdent = 5 };
  std::vector<std::string> names;
  fuzz::RefLines lines(text);
  std::string candidate;
  int h1 = 0, h2 = 0, h3 = 0;
  std::string last, beforeLast;  // the last two classified tokens
  long depth = 0;
  unsigned emptyLines = 0;
  while (!lines.atEnd() && emptyLines < 10000) {
    char remembered = 0;
    std::string line = lines.cut(253);
    if (line.empty()) ++emptyLines;
    const std::vector<std::string> tokens = fuzz::refTokens(line, 253);
    // Where each token starts in the line, to find a string's end.
    std::vector<std::size_t> starts;
    for (std::size_t k = 0, at = 0; k < tokens.size(); ++k) {
      at = line.find(tokens[k], at);
      starts.push_back(at);
      at += tokens[k].size();
    }
    std::size_t skipUntil = 0;  // tokens starting before this are in a string
    for (std::size_t n = 0; n < tokens.size(); ++n) {
      const std::string& t = tokens[n];
      if (starts[n] < skipUntil) continue;
      char c = t[0];
      if (remembered == '/' && c == '/') break;
      if (remembered == '/' && c == '*') {
        ++depth;
        remembered = 0;
      } else if (remembered == '*' && c == '/') {
        --depth;
        remembered = 0;
      }
      if (depth != 0) {
        remembered = c;
        continue;
      }
      // "#declare deprecated [once] "message"" counts as "#declare" when the
      // message ends on this line.
      const bool prefix = (h1 == kIdent && h2 == kDeclare && last == "deprecated") ||
                          (h1 == kIdent && h2 == kIdent && h3 == kDeclare && last == "once" &&
                           beforeLast == "deprecated");
      if (t == "\"" && prefix) {
        std::size_t close = closingQuote(line, starts[n] + 1);
        if (close != std::string::npos) {
          skipUntil = close + 1;
          remembered = '"';
          h1 = kDeclare;
          h2 = h3 = kOther;
          last = beforeLast = "";
          continue;
        }
      }
      int cls;
      if (t == "declare" && remembered == '#') {
        cls = kDeclare;
      } else if (t == "=") {
        cls = kEquals;
      } else if (isTypeWord(t, kind)) {
        cls = kType;
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
        cls = kIdent;
        candidate = t;
      } else {
        cls = kOther;
        remembered = c;
      }
      if (cls == kType && h1 == kEquals && h2 == kIdent && h3 == kDeclare)
        names.push_back(candidate);
      h3 = h2;
      h2 = h1;
      h1 = cls;
      beforeLast = last;
      last = t;
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const DeclarationKind kind = kindOf(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  fuzz::PieceBuf buf(text, fuzz::pieceSize(data[0]));
  std::istream in(&buf);
  std::vector<std::string> names;
  scanText(in, kind, [&](const std::string& name) { names.push_back(name); });

  const std::vector<std::string> expected = referenceScan(text, kind);
  FUZZ_CHECK(names == expected, "names differ from the reference scanner");

  std::size_t firstDeclare = text.find("declare");
  for (const std::string& name : names) {
    FUZZ_CHECK(!name.empty() && name.size() <= 253, "name length");
    unsigned char c = static_cast<unsigned char>(name[0]);
    FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_',
               "name starts like an identifier");
    for (char b : name)
      FUZZ_CHECK(fuzz::isWordByte(static_cast<unsigned char>(b)), "name holds word bytes only");
    FUZZ_CHECK(!isTypeWord(name, kind), "name is the kind's keyword");
    std::size_t at = text.find(name, firstDeclare == std::string_view::npos ? 0 : firstDeclare + 7);
    FUZZ_CHECK(firstDeclare != std::string_view::npos && at != std::string_view::npos,
               "name occurs in the input behind a declare word");
  }
  return 0;
}
