// Fuzz target: the template copy with its comment depth.
//
// Input: the first byte picks how many bytes the stream hands out per read;
// the rest is the template. The template is copied twice, as a scene file
// does: up to the marker, then the rest up to a further marker. Checks:
// - both copies equal those of a plain reference copy written from the
//   rules (pieces of 254 characters, marker "#INCLUDE SWATCHER" in any case
//   at comment depth 0, "//" ends the scan of a line, "/*" and "*/" count,
//   a '/' or '*' may belong to two pairs);
// - the copied lines are the template's pieces in order, each followed by
//   "\n", with only marker pieces left out; every piece left out holds the
//   marker text; at most two pieces are left out, and nothing is copied
//   after the second; no copied line is longer than 254 characters.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "scene/template_merge.h"

namespace {

bool holdsMarker(std::string_view piece) {
  std::string upper(piece);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper.find("#INCLUDE SWATCHER") != std::string::npos;
}

std::vector<std::string> pieces(std::string_view text) {
  std::vector<std::string> out;
  fuzz::RefLines lines(text);
  std::string line;
  while (lines.whole(line)) {
    if (line.empty()) out.emplace_back();
    for (std::size_t pos = 0; pos < line.size(); pos += 254) out.push_back(line.substr(pos, 254));
  }
  return out;
}

// Copies from |next| until a marker at depth 0; returns the copied text.
std::string referenceCopy(const std::vector<std::string>& all, std::size_t& next) {
  std::string out;
  long depth = 0;
  while (next < all.size()) {
    const std::string& piece = all[next++];
    if (depth == 0 && holdsMarker(piece)) return out;
    out += piece;
    out += '\n';
    char previous = 0;
    for (const std::string& t : fuzz::refTokens(piece, 254)) {
      char c = t[0];
      if (previous == '/' && c == '/') break;
      if (previous == '/' && c == '*') ++depth;
      if (previous == '*' && c == '/') --depth;
      previous = c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::PieceBuf buf(text, fuzz::pieceSize(data[0]));
  std::istream in(&buf);
  TemplateLines lines(in);
  std::ostringstream before, after;
  copyTemplateUntilMarker(before, lines);
  copyTemplateUntilMarker(after, lines);

  const std::vector<std::string> all = pieces(text);
  std::size_t next = 0;
  const std::string refBefore = referenceCopy(all, next);
  const std::string refAfter = referenceCopy(all, next);
  FUZZ_CHECK(before.str() == refBefore, "first copy differs from the reference");
  FUZZ_CHECK(after.str() == refAfter, "second copy differs from the reference");

  // The copied lines against the template's pieces, in order.
  std::vector<std::string> copied;
  for (const std::string& part : {before.str(), after.str()}) {
    std::size_t start = 0;
    while (start < part.size()) {
      std::size_t nl = part.find('\n', start);
      FUZZ_CHECK(nl != std::string::npos, "every copied line ends in a line break");
      copied.push_back(part.substr(start, nl - start));
      start = nl + 1;
    }
  }
  std::size_t k = 0, dropped = 0;
  for (const std::string& piece : all) {
    if (k < copied.size() && copied[k] == piece) {
      FUZZ_CHECK(piece.size() <= 254, "copied line length");
      ++k;
      continue;
    }
    if (dropped == 2) break;  // the rest after the second marker is not copied
    FUZZ_CHECK(holdsMarker(piece), "only marker lines are left out");
    ++dropped;
  }
  FUZZ_CHECK(k == copied.size(), "the copies hold the pieces in order and nothing else");
  return 0;
}
