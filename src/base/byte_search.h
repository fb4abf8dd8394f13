// Finding given bytes in blocks of text, sixteen bytes at a time where the
// processor offers SSE2, else byte by byte.
#ifndef SWATCHER_BASE_BYTE_SEARCH_H_
#define SWATCHER_BASE_BYTE_SEARCH_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bytes a block search can look for besides the line ends.
enum class BlockBytes {
  kMarks,         // '/', '*' and '#'
  kCommentMarks,  // '/' and '*'
  kVisible,       // 33 to 127: the bytes a token can start with
};

// Where the line ends ('\n') and the bytes of |wanted| stand in the 64 bytes
// from |p|: bit i of a mask stands for p[i].
struct BlockMasks {
  std::uint64_t lineEnds;
  std::uint64_t wanted;
};

constexpr std::size_t kBlockSize = 64;

#if defined(__SSE2__)
// The bytes of |bytes| that are one of |wanted|, as a 16-bit mask.
template <BlockBytes wanted>
inline std::uint64_t wantedBits(__m128i bytes) {
  __m128i hits;
  if constexpr (wanted == BlockBytes::kMarks) {
    hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('*'))),
                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#')));
  } else if constexpr (wanted == BlockBytes::kCommentMarks) {
    hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('*')));
  } else {
    // As signed bytes those above 127 are negative.
    hits = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(32));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

inline std::uint64_t lineEndBits(__m128i bytes) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
}
#endif

template <BlockBytes wanted>
inline BlockMasks findInBlock(const char* p) {
#if defined(__SSE2__)
  const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
  const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
  return {lineEndBits(b0) | lineEndBits(b1) << 16 | lineEndBits(b2) << 32 | lineEndBits(b3) << 48,
          wantedBits<wanted>(b0) | wantedBits<wanted>(b1) << 16 | wantedBits<wanted>(b2) << 32 |
              wantedBits<wanted>(b3) << 48};
#else
  BlockMasks masks{0, 0};
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    bool hit;
    if constexpr (wanted == BlockBytes::kMarks)
      hit = c == '/' || c == '*' || c == '#';
    else if constexpr (wanted == BlockBytes::kCommentMarks)
      hit = c == '/' || c == '*';
    else
      hit = c >= 33 && c <= 127;
    masks.lineEnds |= static_cast<std::uint64_t>(c == '\n') << i;
    masks.wanted |= static_cast<std::uint64_t>(hit) << i;
  }
  return masks;
#endif
}

// The first byte from |p| on that is no word byte (letter, digit or '_'),
// or |end|.
inline const char* wordEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // As signed bytes those above 127 are negative and fall outside every range.
    const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const __m128i word =
        _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(word)) & 0xFFFFu;
    if (other != 0) return p + std::countr_zero(other);
  }
#endif
  for (; p < end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned char lower = c | 0x20;
    if (!((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '_')) return p;
  }
  return end;
}

// The number of bits set in |bits|, without relying on a population count
// instruction, which baseline x86-64 lacks.
inline int bitCount(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

#endif  // SWATCHER_BASE_BYTE_SEARCH_H_
