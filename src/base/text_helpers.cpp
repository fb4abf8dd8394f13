#include "base/text_helpers.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform.h"

namespace {

bool isWordChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSkipped(unsigned char c) { return (c >= 1 && c <= 32) || c >= 128; }

}  // namespace

bool nextToken(std::string_view& line, std::string* token, std::size_t maxLength) {
  std::size_t pos = 0;
  // A NUL byte is skipped like the control characters; it never ends a line.
  while (pos < line.size() && (isSkipped(static_cast<unsigned char>(line[pos])) || line[pos] == 0))
    ++pos;
  std::size_t start = pos;
  if (pos < line.size()) {
    if (isWordChar(static_cast<unsigned char>(line[pos]))) {
      std::size_t limit = token && maxLength > 0 ? maxLength - 1 : std::string_view::npos;
      while (pos < line.size() && pos - start < limit &&
             isWordChar(static_cast<unsigned char>(line[pos])))
        ++pos;
    } else {
      ++pos;
    }
  }
  if (token) token->assign(line.substr(start, pos - start));
  line.remove_prefix(pos);
  return pos > start;
}

bool isPovIdentifier(std::string_view text) {
  if (text.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first >= '0' && first <= '9') return false;
  for (char c : text)
    if (!isWordChar(static_cast<unsigned char>(c))) return false;
  return true;
}

namespace {

bool isControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

#if defined(__SSE2__)
// The bytes of the sixteen from |p| that are control characters, as a mask.
unsigned controlBits(const char* p) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(31)), x);
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(x, _mm_set1_epi8(127)))));
}
#endif

}  // namespace

bool hasControlCharacter(std::string_view text) {
  // Every listed path is looked at, so this goes many bytes at a time.
  const char* p = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 16) {
    // Sixteen bytes at a time; the last sixteen again cover the rest.
    for (std::size_t k = 0; k + 16 <= n; k += 16)
      if (controlBits(p + k) != 0) return true;
    return controlBits(p + n - 16) != 0;
  }
#endif
  // Eight bytes at a time: a byte below 32 sets its top bit in
  // (x - 0x20...) & ~x, as a byte 127 does in the same test on x ^ 0x7f...
  // for zero; bytes above 127 set none.
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t x;
    std::memcpy(&x, p + k, 8);
    const std::uint64_t deleted = x ^ (0x7f * kOnes);
    if ((((x - 0x20 * kOnes) & ~x) | ((deleted - kOnes) & ~deleted)) & kTops) break;
  }
  for (; k < n; ++k)
    if (isControl(p[k])) return true;
  return false;
}

std::string terminalSafe(std::string_view text) {
  if (!hasControlCharacter(text)) return std::string(text);
  std::string shown;
  for (char c : text) {
    if (isControl(c)) {
      shown += '^';
      shown += c == 127 ? '?' : static_cast<char>(c + 64);
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string toUpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string toLowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && toUpperAscii(a) == toUpperAscii(b);
}

std::string shortenForDisplay(std::string_view path, std::size_t maximum) {
  if (path.size() <= maximum) return std::string(path);
  platform::PathParts parts = platform::splitPath(path);
  std::size_t total = path.size() + 2;
  while (total + 1 > maximum && !parts.directory.empty()) {
    parts.directory.pop_back();
    --total;
  }
  // The cut never splits a character of a UTF-8 name: its first bytes go too.
  std::size_t lead = parts.directory.size();
  while (lead > 0 && (static_cast<unsigned char>(parts.directory[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0) {
    const unsigned char first = static_cast<unsigned char>(parts.directory[lead - 1]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (parts.directory.size() - (lead - 1) < length) parts.directory.resize(lead - 1);
  }
  parts.directory += "..";
  return platform::mergePath(parts.drive, parts.directory, parts.name, parts.extension);
}

bool isStarName(std::string_view path) { return platform::splitPath(path).name == "*"; }

std::string replaceExtension(std::string_view path, std::string_view extension) {
  platform::PathParts parts = platform::splitPath(path);
  return platform::mergePath(parts.drive, parts.directory, parts.name, extension);
}

std::string fileNameOf(std::string_view path) {
  platform::PathParts parts = platform::splitPath(path);
  return parts.name + parts.extension;
}
