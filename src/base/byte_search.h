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
// Runs of blocks without a wanted byte are passed 32 bytes at a time where
// the processor has AVX2, which is asked at run time. Not on Windows: there
// the stack is not kept aligned for 32-byte values.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define SWATCHER_QUIET_BLOCKS_AVX2 1
#include <immintrin.h>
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
// The bytes of |bytes| that are one of |wanted|, as 0xFF in a byte of their own.
template <BlockBytes wanted>
inline __m128i wantedHits(__m128i bytes) {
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
  return hits;
}

// The high bits of the sixteen bytes of |bytes|, as a 16-bit mask.
inline std::uint64_t bitsOf(__m128i bytes) {
  return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}

// The bytes of |bytes| that are one of |wanted|, as a 16-bit mask.
template <BlockBytes wanted>
inline std::uint64_t wantedBits(__m128i bytes) {
  return bitsOf(wantedHits<wanted>(bytes));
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

// findInBlock's wanted mask alone.
template <BlockBytes wanted>
inline std::uint64_t findWantedInBlock(const char* p) {
#if defined(__SSE2__)
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i)
    bits |= wantedBits<wanted>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)))
            << (16 * i);
  return bits;
#else
  return findInBlock<wanted>(p).wanted;
#endif
}

// As findInBlock, but first tells with one test whether the 64 bytes from
// |p| hold a line end or a wanted byte at all: most blocks of long lines hold
// neither, and then |masks| is left alone.
template <BlockBytes wanted>
inline bool findAnyInBlock(const char* p, BlockMasks& masks) {
#if defined(__SSE2__)
  __m128i bytes[4];
  __m128i lineEnds[4];
  __m128i hits[4];
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    lineEnds[i] = _mm_cmpeq_epi8(bytes[i], _mm_set1_epi8('\n'));
    hits[i] = wantedHits<wanted>(bytes[i]);
  }
  const __m128i anyLineEnd =
      _mm_or_si128(_mm_or_si128(lineEnds[0], lineEnds[1]), _mm_or_si128(lineEnds[2], lineEnds[3]));
  const __m128i anyHit =
      _mm_or_si128(_mm_or_si128(hits[0], hits[1]), _mm_or_si128(hits[2], hits[3]));
  if (_mm_movemask_epi8(_mm_or_si128(anyLineEnd, anyHit)) == 0) return false;
  masks.lineEnds = bitsOf(lineEnds[0]) | bitsOf(lineEnds[1]) << 16 | bitsOf(lineEnds[2]) << 32 |
                   bitsOf(lineEnds[3]) << 48;
  masks.wanted = _mm_movemask_epi8(anyHit) == 0 ? 0
                                                : bitsOf(hits[0]) | bitsOf(hits[1]) << 16 |
                                                      bitsOf(hits[2]) << 32 | bitsOf(hits[3]) << 48;
  return true;
#else
  masks = findInBlock<wanted>(p);
  return (masks.lineEnds | masks.wanted) != 0;
#endif
}

#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
// The marks have low halves of their own ('#' 3, '*' A, '/' F): a table
// indexed by a byte's low half gives the one mark the byte can be, and the
// byte is that mark when it equals it. Every other entry holds a value with
// another low half, which no byte of that low half equals; a byte above 127
// looks up 0, which it does not equal either.
template <BlockBytes wanted>
__attribute__((target("avx2"))) inline __m256i markTable256() {
  constexpr char kHash = wanted == BlockBytes::kMarks ? '#' : 0x02;
  return _mm256_setr_epi8(0x01, 0x00, 0x03, kHash, 0x05, 0x04, 0x07, 0x06, 0x09, 0x08, '*', 0x0A,
                          0x0D, 0x0C, 0x0F, '/', 0x01, 0x00, 0x03, kHash, 0x05, 0x04, 0x07, 0x06,
                          0x09, 0x08, '*', 0x0A, 0x0D, 0x0C, 0x0F, '/');
}

template <BlockBytes wanted>
__attribute__((target("avx2"))) inline __m256i wantedHits256(__m256i bytes) {
  if constexpr (wanted == BlockBytes::kMarks || wanted == BlockBytes::kCommentMarks) {
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(markTable256<wanted>(), bytes), bytes);
  } else {
    return _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(32));
  }
}

template <BlockBytes wanted>
__attribute__((target("avx2"))) const char* skipQuietBlocksAvx2(const char* p, const char* stop) {
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  for (; p < stop; p += kBlockSize) {
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i any = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(b0, lineEnd), _mm256_cmpeq_epi8(b1, lineEnd)),
        _mm256_or_si256(wantedHits256<wanted>(b0), wantedHits256<wanted>(b1)));
    if (!_mm256_testz_si256(any, any)) break;
  }
  // Back from 32-byte values to 16-byte ones without a penalty.
  _mm256_zeroupper();
  return p;
}

// The bits of a block's two 32-byte halves, from the marks of |low| and
// |high|, one per byte.
__attribute__((target("avx2"))) inline std::uint64_t bitsOf256(__m256i low, __m256i high) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// findAnyInBlock with 32-byte values.
template <BlockBytes wanted>
__attribute__((target("avx2"))) inline bool findAnyInBlockAvx2(const char* p, BlockMasks& masks) {
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i ends0 = _mm256_cmpeq_epi8(b0, lineEnd);
  const __m256i ends1 = _mm256_cmpeq_epi8(b1, lineEnd);
  const __m256i hits0 = wantedHits256<wanted>(b0);
  const __m256i hits1 = wantedHits256<wanted>(b1);
  const __m256i any = _mm256_or_si256(_mm256_or_si256(ends0, ends1), _mm256_or_si256(hits0, hits1));
  if (_mm256_testz_si256(any, any)) return false;
  masks.lineEnds = bitsOf256(ends0, ends1);
  masks.wanted = bitsOf256(hits0, hits1);
  return true;
}

// findInBlock with 32-byte values.
template <BlockBytes wanted>
__attribute__((target("avx2"))) inline BlockMasks findInBlockAvx2(const char* p) {
  const __m256i lineEnd = _mm256_set1_epi8('\n');
  const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return {bitsOf256(_mm256_cmpeq_epi8(b0, lineEnd), _mm256_cmpeq_epi8(b1, lineEnd)),
          bitsOf256(wantedHits256<wanted>(b0), wantedHits256<wanted>(b1))};
}

// findWantedInBlock with 32-byte values.
template <BlockBytes wanted>
__attribute__((target("avx2"))) inline std::uint64_t findWantedInBlockAvx2(const char* p) {
  const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return bitsOf256(wantedHits256<wanted>(b0), wantedHits256<wanted>(b1));
}

inline bool haveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

// The first block of the blocks of 64 bytes from |p| on, before |stop|, that
// holds a line end or a wanted byte, or the first block from |stop| on. The
// bytes of every block that starts before |stop| must be readable.
template <BlockBytes wanted>
inline const char* skipQuietBlocks(const char* p, const char* stop) {
#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
  if (haveAvx2()) return skipQuietBlocksAvx2<wanted>(p, stop);
#endif
  BlockMasks masks{};
  while (p < stop && !findAnyInBlock<wanted>(p, masks)) p += kBlockSize;
  return p;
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
