/*
 * Checks the AVX2 block search against a plain loop that works out the same masks one byte at a
 * time. For three choices of wanted bytes, blocks of one filler value with a single probe byte go
 * through four search functions, whose results are compared with the loop's. Without AVX2 in the
 * build or the processor the test is skipped.
 */
#include "base/byte_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
// The bits a block's bytes must give, byte by byte.
BlockMasks expectedMasks(BlockBytes wanted, const char* p) {
  BlockMasks masks{};
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    const bool hit = wanted == BlockBytes::kMarks          ? c == '/' || c == '*' || c == '#'
                     : wanted == BlockBytes::kCommentMarks ? c == '/' || c == '*'
                                                           : c > 32 && c < 128;
    // Bit i stands for byte i. The one must be 64 bits wide, as shifting a plain int by 32 or more
    // is undefined.
    if (c == '\n') masks.lineEnds |= std::uint64_t{1} << i;
    if (hit) masks.wanted |= std::uint64_t{1} << i;
  }
  return masks;
}

template <BlockBytes wanted>
void checkEveryPair() {
  // Every byte value on every other, at places in both 32-byte halves.
  alignas(64) char block[kBlockSize];
  for (int filler = 0; filler < 256; ++filler) {
    for (int probe = 0; probe < 256; ++probe) {
      for (std::size_t at : {0u, 13u, 31u, 32u, 63u}) {
        std::memset(block, filler, sizeof block);
        block[at] = static_cast<char>(probe);
        const BlockMasks expected = expectedMasks(wanted, block);
        const BlockMasks found = findInBlockAvx2<wanted>(block);
        ASSERT_EQ(found.lineEnds, expected.lineEnds) << filler << " " << probe << " at " << at;
        ASSERT_EQ(found.wanted, expected.wanted) << filler << " " << probe << " at " << at;
        ASSERT_EQ(findWantedInBlockAvx2<wanted>(block), expected.wanted);
        BlockMasks any{};
        // A line end counts too: letters with one line feed among them hold no wanted mark, yet
        // the block isn't quiet.
        const bool anything = (expected.lineEnds | expected.wanted) != 0;
        ASSERT_EQ(findAnyInBlockAvx2<wanted>(block, any), anything);
        if (anything) {
          ASSERT_EQ(any.wanted, expected.wanted);
        }
        // With the end one byte past the start, only this block is looked at.
        ASSERT_EQ(skipQuietBlocksAvx2<wanted>(block, block + 1),
                  anything ? block : block + kBlockSize);
      }
    }
  }
}
#endif

TEST(BlockSearch, VectorSearchFindsExactlyTheWantedBytesAndLineEnds) {
#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
  if (!haveAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  // A failed ASSERT leaves only checkEveryPair, so the later calls still run.
  checkEveryPair<BlockBytes::kMarks>();
  checkEveryPair<BlockBytes::kCommentMarks>();
  checkEveryPair<BlockBytes::kVisible>();
#else
  GTEST_SKIP() << "no 32-byte vector search in this build";
#endif
}

}  // namespace
