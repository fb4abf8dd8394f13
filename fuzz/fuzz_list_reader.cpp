// Fuzz target: the list file reader.
//
// Input: the first byte picks how many bytes the stream hands out per read;
// the rest is the list file. Checks:
// - the catalogue holds exactly what a plain reference reader finds: lines
//   cut at 254 characters, split at the last comma, blanks trimmed, lines
//   with an empty half or a name that is no identifier skipped, reading
//   stopped at the 10,000th empty line; sources in order of first
//   appearance, each name once per source;
// - every source and name is non-empty, has no blank at either end, and is
//   a piece of the input; the result is true exactly when an entry was read.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collect/list_files.h"
#include "fuzz_support.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool identifier(std::string_view s) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  for (char c : s)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

Entries referenceRead(std::string_view text, bool& any) {
  Entries entries;
  any = false;
  fuzz::RefLines lines(text);
  unsigned emptyLines = 0;
  while (!lines.atEnd() && emptyLines < 10000) {
    std::string line = lines.cut(254);
    if (line.empty()) {
      ++emptyLines;
      continue;
    }
    std::size_t comma = line.rfind(',');
    if (comma == std::string::npos) continue;
    std::string_view source = trim(std::string_view(line).substr(0, comma));
    std::string_view name = trim(std::string_view(line).substr(comma + 1));
    if (source.empty() || name.empty() || !identifier(name)) continue;
    any = true;
    auto it = entries.begin();
    while (it != entries.end() && it->first != source) ++it;
    if (it == entries.end()) {
      entries.emplace_back(std::string(source), std::vector<std::string>());
      it = entries.end() - 1;
    }
    bool known = false;
    for (const std::string& n : it->second) known = known || n == name;
    if (!known) it->second.emplace_back(name);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::PieceBuf buf(text, fuzz::pieceSize(data[0]));
  std::istream in(&buf);

  TIncludesListList catalogue(false);
  const std::string group = "/lists/fuzz.lst";
  const bool any = readListText(in, group, catalogue).any;

  bool expectedAny = false;
  const Entries expected = referenceRead(text, expectedAny);
  FUZZ_CHECK(any == expectedAny, "result tells whether an entry was read");
  FUZZ_CHECK(catalogue.groupCount() == (expected.empty() ? 0u : 1u),
             "one group when anything was read");
  if (expected.empty()) return 0;
  FUZZ_CHECK(catalogue.groupKey(0) == group, "group key is the list file");
  FUZZ_CHECK(catalogue.sourceCount(0) == expected.size(), "number of sources");
  std::size_t total = 0;
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const std::string& key = catalogue.sourceKey(0, s);
    FUZZ_CHECK(key == expected[s].first, "source key and order");
    FUZZ_CHECK(!key.empty() && key.front() != ' ' && key.back() != ' ',
               "source is trimmed and non-empty");
    FUZZ_CHECK(text.find(key) != std::string_view::npos, "source comes from the input");
    FUZZ_CHECK(catalogue.nameCount(0, s) == expected[s].second.size(),
               "number of names of a source");
    for (std::size_t k = 0; k < expected[s].second.size(); ++k) {
      const std::string_view name = catalogue.nameAt(0, s, k);
      FUZZ_CHECK(name == expected[s].second[k], "name and order");
      FUZZ_CHECK(!name.empty() && name.front() != ' ' && name.back() != ' ',
                 "name is trimmed and non-empty");
      FUZZ_CHECK(name.size() <= 253 && text.find(name) != std::string_view::npos,
                 "name comes from the input");
      ++total;
    }
  }
  FUZZ_CHECK(catalogue.groupNameCount(0) == total && catalogue.totalNameCount() == total,
             "name counts");
  return 0;
}
