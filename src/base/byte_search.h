// Finding the first of a few given bytes in a range, sixteen bytes at a time
// where the compiler offers vector types, else byte by byte.
#ifndef SWATCHER_BASE_BYTE_SEARCH_H_
#define SWATCHER_BASE_BYTE_SEARCH_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The first byte in [p, end) equal to one of a, b, c, d, or |end|.
inline const char* findAnyOf(const char* p, const char* end, char a, char b, char c, char d) {
#if defined(__GNUC__)
  typedef char Bytes __attribute__((vector_size(16)));
  const Bytes va = {a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a};
  const Bytes vb = {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b};
  const Bytes vc = {c, c, c, c, c, c, c, c, c, c, c, c, c, c, c, c};
  const Bytes vd = {d, d, d, d, d, d, d, d, d, d, d, d, d, d, d, d};
  for (; end - p >= 16; p += 16) {
    Bytes block;
    std::memcpy(&block, p, 16);
    Bytes hit = (block == va) | (block == vb) | (block == vc) | (block == vd);
    std::uint64_t halves[2];
    std::memcpy(halves, &hit, 16);
    for (int half = 0; half < 2; ++half) {
      if (halves[half] == 0) continue;
      // The first byte in memory order is the lowest of a half on
      // little-endian machines and the highest on big-endian ones.
      int bit = std::endian::native == std::endian::little ? std::countr_zero(halves[half])
                                                           : std::countl_zero(halves[half]);
      return p + static_cast<std::ptrdiff_t>(half) * 8 + bit / 8;
    }
  }
#endif
  for (; p < end; ++p)
    if (*p == a || *p == b || *p == c || *p == d) return p;
  return end;
}

#endif  // SWATCHER_BASE_BYTE_SEARCH_H_
