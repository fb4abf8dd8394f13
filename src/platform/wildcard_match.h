// Wildcard matching shared by the platform implementations; they differ only
// in how two name characters compare.
#ifndef SWATCHER_PLATFORM_WILDCARD_MATCH_H_
#define SWATCHER_PLATFORM_WILDCARD_MATCH_H_

#include <cstddef>
#include <string_view>

namespace platform {

// True when |name| matches |pattern|: "*" any run of characters, "?" one
// character, anything else itself under |same|. "*.*" matches every name.
template <typename SameChar>
bool matchWildcardWith(std::string_view pattern, std::string_view name, SameChar same) {
  if (pattern == "*.*") pattern = "*";
  // Greedy match with a single backtrack point, linear for typical patterns.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform

#endif  // SWATCHER_PLATFORM_WILDCARD_MATCH_H_
