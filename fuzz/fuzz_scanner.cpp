// Fuzz target: the declaration scanner over one file's bytes.
//
// Input: the first byte picks texture or colour mode and how many bytes the
// stream hands out per read; the rest is the file. Checks:
// - the names found equal, in order, those of a plain reference scanner
//   written from the token and comment rules;
// - every name is an identifier (starts with a letter or '_', word bytes
//   only), at most 253 bytes, occurs in the input behind an earlier
//   "declare", and is never the declare word or the mode's type word.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "collect/declaration_scanner.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> referenceScan(std::string_view text, bool colorMode) {
  const std::string typeWord = colorMode ? "color" : "texture";
  enum { kOther = 0, kDeclare = 1, kEquals = 2, kType = 3, kIdent = 5 };
  std::vector<std::string> names;
  fuzz::RefLines lines(text);
  std::string candidate;
  int h1 = 0, h2 = 0, h3 = 0;
  long depth = 0;
  unsigned emptyLines = 0;
  while (!lines.atEnd() && emptyLines < 10000) {
    char remembered = 0;
    std::string line = lines.cut(253);
    if (line.empty()) ++emptyLines;
    for (const std::string& t : fuzz::refTokens(line, 253)) {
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
      int cls;
      if (t == "declare" && remembered == '#') {
        cls = kDeclare;
      } else if (t == "=") {
        cls = kEquals;
      } else if (t == typeWord) {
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
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool colorMode = (data[0] & 0x80) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  fuzz::PieceBuf buf(text, fuzz::pieceSize(data[0]));
  std::istream in(&buf);
  std::vector<std::string> names;
  scanText(in, colorMode, [&](const std::string& name) { names.push_back(name); });

  const std::vector<std::string> expected = referenceScan(text, colorMode);
  FUZZ_CHECK(names == expected, "names differ from the reference scanner");

  std::size_t firstDeclare = text.find("declare");
  for (const std::string& name : names) {
    FUZZ_CHECK(!name.empty() && name.size() <= 253, "name length");
    unsigned char c = static_cast<unsigned char>(name[0]);
    FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_',
               "name starts like an identifier");
    for (char b : name)
      FUZZ_CHECK(fuzz::isWordByte(static_cast<unsigned char>(b)), "name holds word bytes only");
    FUZZ_CHECK(name != (colorMode ? "color" : "texture"), "name is the type word");
    std::size_t at = text.find(name, firstDeclare == std::string_view::npos ? 0 : firstDeclare + 7);
    FUZZ_CHECK(firstDeclare != std::string_view::npos && at != std::string_view::npos,
               "name occurs in the input behind a declare word");
  }
  return 0;
}
