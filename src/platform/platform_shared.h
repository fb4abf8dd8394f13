// Pieces shared by the platform implementations, which differ only in how
// two name characters compare and where a path's last component starts.
#ifndef SWATCHER_PLATFORM_PLATFORM_SHARED_H_
#define SWATCHER_PLATFORM_PLATFORM_SHARED_H_

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// True when |name| matches |pattern|: "*" any run of characters, "?" one
// character, anything else itself under |same|. "*.*" matches every name.
template <typename SameChar>
bool matchWildcardWith(std::string_view pattern, std::string_view name, SameChar same) {
  if (pattern == "*.*") pattern = "*";
  // "*" and a plain tail ("*.inc"), the usual pattern, is a comparison of
  // the name's end.
  if (!pattern.empty() && pattern[0] == '*' &&
      pattern.find_first_of("*?", 1) == std::string_view::npos) {
    const std::string_view tail = pattern.substr(1);
    if (name.size() < tail.size()) return false;
    const std::string_view end = name.substr(name.size() - tail.size());
    for (std::size_t k = 0; k < tail.size(); ++k)
      if (!same(tail[k], end[k])) return false;
    return true;
  }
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

// Sets the name and extension of |parts| from a path's last component: the
// extension runs from its last "." on, the dot included.
inline void splitLastComponent(std::string_view last, PathParts& parts) {
  std::size_t dot = last.rfind('.');
  parts.name = std::string(last.substr(0, dot));
  parts.extension = dot == std::string_view::npos ? std::string() : std::string(last.substr(dot));
}

// A stream buffer that reads straight into the caller's buffer, so that a
// reader's own buffer is filled by one system read; a single-character read
// goes through a small buffer of its own. |readSome| reads at most |n| bytes
// and returns 0 at the end, having set |ended_|; it throws on a read error.
class DirectReader : public std::streambuf {
 protected:
  virtual std::size_t readSome(char* s, std::size_t n) = 0;

  std::streamsize xsgetn(char* s, std::streamsize n) override {
    std::streamsize got = 0;
    if (gptr() < egptr()) {
      got = std::min<std::streamsize>(n, egptr() - gptr());
      std::copy(gptr(), gptr() + got, s);
      gbump(static_cast<int>(got));
    }
    while (got < n && !ended_)
      got += static_cast<std::streamsize>(readSome(s + got, static_cast<std::size_t>(n - got)));
    return got;
  }

  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t got = ended_ ? 0 : readSome(one_, sizeof one_);
    if (got == 0) return traits_type::eof();
    setg(one_, one_, one_ + got);
    return traits_type::to_int_type(*gptr());
  }

  bool ended_ = false;

 private:
  char one_[512] = {};
};

}  // namespace platform

#endif  // SWATCHER_PLATFORM_PLATFORM_SHARED_H_
