#include "collect/declaration_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/byte_search.h"
#include "base/line_reader.h"
#include "base/text_helpers.h"
#include "platform/platform.h"

namespace {

enum TokenClass : int { kOther = 0, kDeclareWord = 1, kEquals = 2, kTypeWord = 3, kIdentifier = 5 };

constexpr char kNone = '\0';

// Byte classes of the token reader: skipped (control characters, blank,
// bytes above 127), word characters, single-character tokens, and the line
// end, which ends the piece of line being read.
enum ByteClass : unsigned char { kSkipped = 0, kWordByte = 1, kSingle = 2, kLineEnd = 3 };

struct ByteTable {
  ByteClass of[256];
  constexpr ByteTable() : of() {
    for (int c = 0; c < 256; ++c) {
      bool word =
          (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
      of[c] = word ? kWordByte : (c >= 33 && c <= 127) ? kSingle : c == '\n' ? kLineEnd : kSkipped;
    }
  }
};

constexpr ByteTable kBytes;

ByteClass classOf(char c) { return kBytes.of[static_cast<unsigned char>(c)]; }

bool isMark(char c) { return c == '/' || c == '*' || c == '#'; }

// POV-Ray's rgb family declares a colour without the word "color".
bool isRgbWord(std::string_view token) {
  if (!token.empty() && token[0] == 's') token.remove_prefix(1);
  if (token.substr(0, 3) != "rgb") return false;
  token.remove_prefix(3);
  return token.empty() || token == "f" || token == "t" || token == "ft";
}

// The closing double quote of a string whose text starts at |p|, or nullptr
// when the string does not end before |end| or the line end. A backslash
// escapes the next character.
const char* stringEnd(const char* p, const char* end) {
  for (; p < end && *p != '\n'; ++p) {
    if (*p == '"') return p;
    if (*p == '\\' && p + 1 < end && p[1] != '\n') ++p;
  }
  return nullptr;
}

// True when the eight bytes from |p| are "#declare": one comparison of two
// words, as the order of the bytes in a word is the same on both sides.
bool startsDeclare(const char* p) {
  static constexpr char kWord[8] = {'#', 'd', 'e', 'c', 'l', 'a', 'r', 'e'};
  std::uint64_t have = 0;
  std::uint64_t want = 0;
  std::memcpy(&have, p, sizeof have);
  std::memcpy(&want, kWord, sizeof want);
  return have == want;
}

// Steps of "#declare deprecated [once] "message" NAME =".
enum DeprecatedStep : int { kNoPrefix = 0, kAfterDeprecated = 1, kAfterOnce = 2 };

// The block searches with 16-byte values, which every x86-64 processor
// has (byte by byte on others).
struct Blocks16 {
  template <BlockBytes wanted>
  static BlockMasks find(const char* p) {
    return findInBlock<wanted>(p);
  }
  template <BlockBytes wanted>
  static std::uint64_t findWanted(const char* p) {
    return findWantedInBlock<wanted>(p);
  }
  template <BlockBytes wanted>
  static bool findAny(const char* p, BlockMasks& masks) {
    return findAnyInBlock<wanted>(p, masks);
  }
  template <BlockBytes wanted>
  static const char* skipQuiet(const char* p, const char* stop) {
    return skipQuietBlocks<wanted>(p, stop);
  }
};

#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
// The same with 32-byte values, for code built for AVX2.
struct Blocks32 {
  template <BlockBytes wanted>
  __attribute__((target("avx2"))) static BlockMasks find(const char* p) {
    return findInBlockAvx2<wanted>(p);
  }
  template <BlockBytes wanted>
  __attribute__((target("avx2"))) static std::uint64_t findWanted(const char* p) {
    return findWantedInBlockAvx2<wanted>(p);
  }
  template <BlockBytes wanted>
  __attribute__((target("avx2"))) static bool findAny(const char* p, BlockMasks& masks) {
    return findAnyInBlockAvx2<wanted>(p, masks);
  }
  template <BlockBytes wanted>
  __attribute__((target("avx2"))) static const char* skipQuiet(const char* p, const char* stop) {
    return skipQuietBlocksAvx2<wanted>(p, stop);
  }
};
#endif

template <class Blocks, BlockBytes wanted>
BlockMasks masksAt(const char* p, const char* end) {
  if (end - p >= static_cast<std::ptrdiff_t>(kBlockSize)) return Blocks::template find<wanted>(p);
  char padded[kBlockSize] = {};  // no line end and no wanted byte
  std::memcpy(padded, p, static_cast<std::size_t>(end - p));
  return Blocks::template find<wanted>(padded);
}

// The masks of the block at |p|, of which only the bytes before |end| count.
template <class Blocks>
BlockMasks masksAt(const char* p, const char* end, BlockBytes wanted) {
  switch (wanted) {
    case BlockBytes::kMarks: return masksAt<Blocks, BlockBytes::kMarks>(p, end);
    case BlockBytes::kCommentMarks: return masksAt<Blocks, BlockBytes::kCommentMarks>(p, end);
    case BlockBytes::kVisible: break;
  }
  return masksAt<Blocks, BlockBytes::kVisible>(p, end);
}

template <class Blocks, BlockBytes wanted>
std::uint64_t wantedAt(const char* p, const char* end) {
  if (end - p >= static_cast<std::ptrdiff_t>(kBlockSize))
    return Blocks::template findWanted<wanted>(p);
  char padded[kBlockSize] = {};
  std::memcpy(padded, p, static_cast<std::size_t>(end - p));
  return Blocks::template findWanted<wanted>(padded);
}

// The wanted mask of the block at |p|, of which only the bytes before |end| count.
template <class Blocks>
std::uint64_t wantedAt(const char* p, const char* end, BlockBytes wanted) {
  switch (wanted) {
    case BlockBytes::kMarks: return wantedAt<Blocks, BlockBytes::kMarks>(p, end);
    case BlockBytes::kCommentMarks: return wantedAt<Blocks, BlockBytes::kCommentMarks>(p, end);
    case BlockBytes::kVisible: break;
  }
  return wantedAt<Blocks, BlockBytes::kVisible>(p, end);
}

// How many of the lines ending at |lineEnds| in the block at |p|, which
// starts |at| bytes into the input, read as empty: those with no character
// but a "\r" before their end, and those whose end stands right behind a
// full piece. The first of them started |lineStart| bytes into the input.
[[gnu::always_inline]] inline std::uint32_t emptyLinesIn(const char* p, std::uint64_t at,
                                                         std::uint64_t lineEnds,
                                                         std::uint64_t lineStart) {
  // The first line may have started in an earlier block. Only a line of at
  // most one byte, or one reaching past a piece, can read as empty.
  const int firstEnd = std::countr_zero(lineEnds);
  const std::uint64_t length = at + static_cast<std::uint64_t>(firstEnd) - lineStart;
  std::uint32_t count = 0;
  if (length <= 1 || length >= kSourceLineLimit) [[unlikely]] {
    const std::uint64_t characters = length > 0 && p[firstEnd - 1] == '\r' ? length - 1 : length;
    count = characters % kSourceLineLimit == 0 ? 1 : 0;
  }
  // Every other line lies in the block, behind the line end before it: it is
  // empty when that line end, or a "\r" behind it, stands right before.
  if ((lineEnds & ((lineEnds << 1) | (lineEnds << 2))) != 0) [[unlikely]] {
    std::uint64_t empty = lineEnds & (lineEnds << 1);
    std::uint64_t afterOne = lineEnds & (lineEnds << 2) & ~(lineEnds << 1);
    for (; afterOne != 0; afterOne &= afterOne - 1) {
      const int i = std::countr_zero(afterOne);
      if (p[i - 1] == '\r') empty |= std::uint64_t{1} << i;
    }
    count += static_cast<std::uint32_t>(bitCount(empty));
  }
  return count;
}

// Reads the declarations of one text. Lines are read in pieces of at most
// kSourceLineLimit bytes; tokens never reach across a piece, and a mark
// remembered from the token before does not either. The bytes are passed over
// in blocks that stop only where a byte can matter: in a comment at '/' and
// '*', outside one at '/', '*' and '#', and at every token while a declare
// word is among the last three tokens. From such a byte on, tokens are read
// to the end of its piece or until nothing matters again.
class DeclarationScan {
 public:
  DeclarationScan(DeclarationKind kind, const std::function<void(const std::string&)>& onName)
      : typeWord_(kindWords(kind).keyword),
        rgbFamily_(kind == DeclarationKind::Color),
        onName_(onName) {
    if (typeWord_.size() <= sizeof typeBits_) {
      std::memcpy(&typeBits_, typeWord_.data(), typeWord_.size());
      typeMask_ = typeWord_.size() == sizeof typeBits_
                      ? ~std::uint64_t{0}
                      : (std::uint64_t{1} << (8 * typeWord_.size())) - 1;
    }
  }

  void run(LineReader& reader);

 private:
  // run() with the block searches of |Blocks|.
  template <class Blocks>
  void runWith(LineReader& reader);
#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
  __attribute__((target("avx2"), flatten)) void runAvx2(LineReader& reader);
#endif

  bool declarePending() const {
    return h1_ == kDeclareWord || h2_ == kDeclareWord || h3_ == kDeclareWord;
  }

  // The bytes where the pass over the blocks has to stop.
  BlockBytes wantedBytes() const {
    return depth_ != 0        ? BlockBytes::kCommentMarks
           : declarePending() ? BlockBytes::kVisible
                              : BlockBytes::kMarks;
  }

  // Passes the whole blocks from |p| on that hold no wanted byte, up to
  // |stop|, counting their empty lines; |at| follows |p| into the input.
  // Leaves |p| at the first block with a wanted byte, and its masks in
  // |masks|, or at |stop| or behind. Returns false once the empty lines
  // reach kEmptyLineLimit.
  template <class Blocks, BlockBytes wanted>
  bool passBlocks(const char*& p, const char* stop, std::uint64_t& at, BlockMasks& masks);
  template <class Blocks>
  bool passBlocks(BlockBytes wanted, const char*& p, const char* stop, std::uint64_t& at,
                  BlockMasks& masks);

  // True when the token at |t|, in the piece that ends at |end|, is the
  // type word; false also when that is not plain at once.
  bool typeWordAt(const char* t, const char* end) const {
    if (typeMask_ == 0 || heldEnd_ - t < static_cast<std::ptrdiff_t>(sizeof typeBits_))
      return false;
    std::uint64_t have = 0;
    std::memcpy(&have, t, sizeof have);
    const auto length = static_cast<std::ptrdiff_t>(typeWord_.size());
    return ((have ^ typeBits_) & typeMask_) == 0 && end - t >= length &&
           (end - t == length || classOf(t[length]) != kWordByte);
  }

  // Lists the candidate for the type word at |t| and leaves what any token
  // leaves that leaves no declare word pending. Returns the end of the word.
  const char* takeDeclaration(const char* t) {
    onName_(candidate_);
    deprecatedStep_ = kNoPrefix;
    h1_ = h2_ = h3_ = kOther;
    return t + typeWord_.size();
  }

  // Reads the tokens from |p| on, where a mark or (with a declare word
  // pending) a token starts, to |end|, the end of the piece holding |p| or of
  // the input, which lies |pieceEndAt| bytes into the input. Returns where
  // the pass over the blocks goes on: the line end or the piece end, or
  // behind the last token that mattered. Reads on into the next line only
  // for a declaration's type word; crossedTo_ then tells where that line
  // starts.
  const char* readTokens(const char* p, const char* end, std::uint64_t pieceEndAt);

  const std::string_view typeWord_;
  const bool rgbFamily_;
  const std::function<void(const std::string&)>& onName_;
  // The type word as the bytes of a word, for one comparison; a mask of 0
  // when it does not fit in one.
  std::uint64_t typeBits_ = 0;
  std::uint64_t typeMask_ = 0;
  std::string candidate_;
  int h1_ = kOther, h2_ = kOther, h3_ = kOther;
  int deprecatedStep_ = kNoPrefix;
  long depth_ = 0;
  std::uint32_t emptyLines_ = 0;
  // Offsets into the input: where the current line starts, and where the
  // rest of a piece ended by "//" ends (nothing in it is read).
  std::uint64_t lineStart_ = 0;
  std::uint64_t ignoredUntil_ = 0;
  // Where the start of the next line lies when the tokens read last went on
  // there, else 0.
  std::uint64_t crossedTo_ = 0;
  // The bytes held: the first, which lies |heldAt_| bytes into the input,
  // and the end.
  const char* heldFirst_ = nullptr;
  const char* heldEnd_ = nullptr;
  std::uint64_t heldAt_ = 0;
};

void DeclarationScan::run(LineReader& reader) {
#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
  if (haveAvx2()) {
    runAvx2(reader);
    return;
  }
#endif
  runWith<Blocks16>(reader);
}

#if defined(SWATCHER_QUIET_BLOCKS_AVX2)
// The whole scan, the token reading with it, built for AVX2.
void DeclarationScan::runAvx2(LineReader& reader) { runWith<Blocks32>(reader); }
#endif

template <class Blocks>
void DeclarationScan::runWith(LineReader& reader) {
  // A block, and the piece around any byte of it, lie in the bytes held.
  constexpr std::size_t kHold = kBlockSize + kSourceLineLimit;
  std::uint64_t heldAt = 0;  // offset into the input of the first byte held
  for (;;) {
    // The byte before the first one held may end a "\r\n".
    const std::string_view held = reader.holdAtLeast(kHold, 1);
    const bool last = held.size() < kHold;
    const char* const first = held.data();
    const char* const end = first + held.size();
    const char* const stop = last ? end : end - kHold + 1;
    heldFirst_ = first;
    heldEnd_ = end;
    heldAt_ = heldAt;
    const char* p = first;
    BlockBytes bytes = wantedBytes();
    // Whole blocks, the last of which may start here.
    const char* const wholeStop = !last                       ? stop
                                  : held.size() >= kBlockSize ? end - kBlockSize + 1
                                                              : first;
    while (p < stop) {
      std::uint64_t at = heldAt + static_cast<std::uint64_t>(p - first);
      BlockMasks masks{};
      if (ignoredUntil_ <= at && p < wholeStop) {
        if (!passBlocks<Blocks>(bytes, p, wholeStop, at, masks)) return;
        if (p >= wholeStop) continue;
      } else {
        masks = masksAt<Blocks>(p, end, bytes);
      }
      std::uint64_t wanted = masks.wanted;
      std::uint64_t lineEnds = masks.lineEnds;
      // The bytes of the block are passed in order; the tokens read from a
      // wanted byte on end before the next line end.
      for (;;) {
        if (ignoredUntil_ > at) {
          const std::uint64_t lineEnd = lineEnds == 0 ? kBlockSize : std::countr_zero(lineEnds);
          const std::uint64_t ignored = std::min(ignoredUntil_ - at, lineEnd);
          if (ignored < kBlockSize) {
            wanted &= ~std::uint64_t{0} << ignored;
            ignoredUntil_ = 0;
          } else {
            wanted = 0;
          }
        }
        const int hit = std::countr_zero(wanted);
        const std::uint64_t passed =
            wanted == 0 ? lineEnds : lineEnds & ((std::uint64_t{1} << hit) - 1);
        if (passed != 0) {
          emptyLines_ += emptyLinesIn(p, at, passed, lineStart_);
          if (emptyLines_ >= kEmptyLineLimit) return;
          lineStart_ = at + static_cast<std::uint64_t>(64 - std::countl_zero(passed));
          lineEnds &= ~passed;
        }
        if (wanted == 0) {
          p += std::min(static_cast<std::ptrdiff_t>(kBlockSize), end - p);
          break;
        }
        const char* const from = p + hit;
        const std::uint64_t fromAt = at + static_cast<std::uint64_t>(hit);
        std::uint64_t intoLine = fromAt - lineStart_;
        if (intoLine >= kSourceLineLimit) intoLine %= kSourceLineLimit;
        const std::uint64_t pieceLeft = kSourceLineLimit - intoLine;
        const char* const pieceEnd =
            pieceLeft < static_cast<std::uint64_t>(end - from) ? from + pieceLeft : end;
        const char* const next = readTokens(from, pieceEnd, fromAt + pieceLeft);
        const std::ptrdiff_t into = next - p;
        if (crossedTo_ != 0) {
          // A line end passed by the tokens is passed with the block when it
          // lies in it, else here; the line before it was not empty.
          if (into >= static_cast<std::ptrdiff_t>(kBlockSize)) lineStart_ = crossedTo_;
          crossedTo_ = 0;
        }
        const BlockBytes nextBytes = wantedBytes();
        if (into >= static_cast<std::ptrdiff_t>(kBlockSize)) {
          bytes = nextBytes;
          p = next;
          break;
        }
        // Go on in this block; its line ends still hold, its wanted bytes
        // are found again when others are wanted now.
        if (nextBytes != bytes) {
          bytes = nextBytes;
          masks.wanted = wantedAt<Blocks>(p, end, bytes);
        }
        wanted = masks.wanted & (~std::uint64_t{0} << into);
      }
    }
    if (last) return;
    reader.consume(static_cast<std::size_t>(p - first));
    heldAt += static_cast<std::uint64_t>(p - first);
  }
}

template <class Blocks, BlockBytes wanted>
bool DeclarationScan::passBlocks(const char*& p, const char* const stop, std::uint64_t& at,
                                 BlockMasks& masks) {
  // Kept in registers across the blocks.
  std::uint64_t lineStart = lineStart_;
  std::uint32_t emptyLines = emptyLines_;
  for (; p < stop; p += kBlockSize, at += kBlockSize) {
    if (!Blocks::template findAny<wanted>(p, masks)) {
      // Blocks with nothing in them come in runs, in long lines.
      const char* const next = Blocks::template skipQuiet<wanted>(p + kBlockSize, stop);
      at += static_cast<std::uint64_t>(next - p) - kBlockSize;
      p = next - kBlockSize;
      continue;
    }
    if (masks.wanted != 0) break;
    emptyLines += emptyLinesIn(p, at, masks.lineEnds, lineStart);
    if (emptyLines >= kEmptyLineLimit) return false;
    lineStart = at + static_cast<std::uint64_t>(64 - std::countl_zero(masks.lineEnds));
  }
  lineStart_ = lineStart;
  emptyLines_ = emptyLines;
  return true;
}

template <class Blocks>
bool DeclarationScan::passBlocks(BlockBytes wanted, const char*& p, const char* stop,
                                 std::uint64_t& at, BlockMasks& masks) {
  switch (wanted) {
    case BlockBytes::kMarks: return passBlocks<Blocks, BlockBytes::kMarks>(p, stop, at, masks);
    case BlockBytes::kCommentMarks:
      return passBlocks<Blocks, BlockBytes::kCommentMarks>(p, stop, at, masks);
    case BlockBytes::kVisible: break;
  }
  return passBlocks<Blocks, BlockBytes::kVisible>(p, stop, at, masks);
}

const char* DeclarationScan::readTokens(const char* p, const char* const end,
                                        std::uint64_t pieceEndAt) {
  // Most declarations go on with the type word as the next token.
  if (h1_ == kEquals && h2_ == kIdentifier && h3_ == kDeclareWord && depth_ == 0 &&
      typeWordAt(p, end))
    return takeDeclaration(p);
  char remembered = kNone;
  // Most marks outside comments start "#declare": its two tokens in one
  // step, leaving what they would leave.
  if (*p == '#' && depth_ == 0 && !declarePending() && end - p > 8 && startsDeclare(p) &&
      classOf(p[8]) != kWordByte) {
    remembered = '#';
    deprecatedStep_ = kNoPrefix;
    h1_ = kDeclareWord;
    h2_ = h3_ = kOther;
    p += 8;
    // Then, as most declarations go on, a plain name and '=' behind single
    // spaces; anything else is left to the token loop.
    const char* q = p;
    while (q < end && *q == ' ') ++q;
    if (q < end && classOf(*q) == kWordByte && *q > '9') {
      const char* const nameEnd = wordEnd(q + 1, end);
      const std::string_view name(q, static_cast<std::size_t>(nameEnd - q));
      if (name != "declare" && name != "deprecated" && name != typeWord_ &&
          !(rgbFamily_ && isRgbWord(name))) {
        candidate_.assign(name);
        h1_ = kIdentifier;
        h2_ = kDeclareWord;
        p = nameEnd;
        for (q = p; q < end && *q == ' ';) ++q;
        if (q < end && *q == '=') {
          h1_ = kEquals;
          h2_ = kIdentifier;
          h3_ = kDeclareWord;
          p = q + 1;
          // When nothing but skipped bytes follows on this line, the type
          // word may come first on the next one, where no mark is
          // remembered.
          const char* r = p;
          while (r < end && classOf(*r) == kSkipped) ++r;
          if (r < end && *r == '\n') {
            // The line ends inside the piece; the next line's first piece,
            // as far as it is held.
            const char* const s = r + 1;
            const char* const nextEnd =
                s + std::min<std::ptrdiff_t>(kSourceLineLimit, heldEnd_ - s);
            const char* t = s;
            while (t < nextEnd && classOf(*t) == kSkipped) ++t;
            if (nextEnd - t > static_cast<std::ptrdiff_t>(typeWord_.size()) &&
                typeWordAt(t, nextEnd)) {
              crossedTo_ = heldAt_ + static_cast<std::uint64_t>(s - heldFirst_);
              return takeDeclaration(t);
            }
          }
        }
      }
    }
  } else if (*p == '/' && end - p > 1 && p[1] == '/') {
    // A line comment: the first '/' is a token of its own outside comments.
    if (depth_ == 0) {
      deprecatedStep_ = kNoPrefix;
      h3_ = h2_;
      h2_ = h1_;
      h1_ = kOther;
    }
    ignoredUntil_ = pieceEndAt;
    return p + 2;
  }
  for (bool first = true;; first = false) {
    // Between marks nothing can matter while no mark is remembered: in a
    // comment tokens only replace the remembered character; outside one,
    // with no declare word in the history, they cannot start a match.
    if (!first && !isMark(remembered)) {
      if (depth_ != 0) return p;
      if (!declarePending()) {
        h1_ = h2_ = h3_ = kOther;
        return p;
      }
    }
    while (p < end && classOf(*p) == kSkipped) ++p;
    if (p == end || *p == '\n') return p;
    const char* start = p++;
    if (classOf(*start) == kWordByte) {
      // A word in a comment, and a number outside one with no declare word
      // pending, leave a remembered byte that is no mark, and nothing else:
      // the pass over the blocks may go on inside them, as a word holds no
      // mark.
      if (depth_ != 0 || (*start <= '9' && !declarePending())) {
        if (depth_ == 0) h1_ = h2_ = h3_ = kOther;
        return p;
      }
      p = wordEnd(p, end);
    }
    const std::string_view token(start, static_cast<std::size_t>(p - start));
    const char c = *start;

    if (remembered == '/' && c == '/') {
      ignoredUntil_ = pieceEndAt;
      return p;
    }
    if (remembered == '/' && c == '*') {
      ++depth_;
      remembered = kNone;
    } else if (remembered == '*' && c == '/') {
      --depth_;
      remembered = kNone;
    }
    if (depth_ != 0) {
      remembered = c;
      continue;
    }
    int cls;
    if (classOf(c) == kSingle) {
      if (c == '"' && deprecatedStep_ != kNoPrefix) {
        // The message of a deprecated declaration is a string in this
        // piece; past it the declaration goes on as after the declare word.
        if (const char* close = stringEnd(p, end)) {
          p = close + 1;
          remembered = c;
          deprecatedStep_ = kNoPrefix;
          h1_ = kDeclareWord;
          h2_ = h3_ = kOther;
          continue;
        }
      }
      cls = c == '=' ? kEquals : kOther;
    } else if (c >= '0' && c <= '9') {
      cls = kOther;
    } else if (remembered == '#' && token == "declare") {
      cls = kDeclareWord;
    } else if (token == typeWord_ || (rgbFamily_ && isRgbWord(token))) {
      cls = kTypeWord;
    } else {
      cls = kIdentifier;
      // Only the identifier right after the declare word can be declared.
      if (h1_ == kDeclareWord) candidate_.assign(token);
    }
    if (cls == kIdentifier && h1_ == kDeclareWord && token == "deprecated")
      deprecatedStep_ = kAfterDeprecated;
    else if (cls == kIdentifier && deprecatedStep_ == kAfterDeprecated && token == "once")
      deprecatedStep_ = kAfterOnce;
    else
      deprecatedStep_ = kNoPrefix;
    if (cls == kOther) remembered = c;
    if (cls == kTypeWord && h1_ == kEquals && h2_ == kIdentifier && h3_ == kDeclareWord)
      onName_(candidate_);
    h3_ = h2_;
    h2_ = h1_;
    h1_ = cls;
  }
}

// Passes reads on to another stream buffer and tells the size of each.
class MeteredReads : public std::streambuf {
 public:
  MeteredReads(std::streambuf& source, const std::function<void(std::size_t)>& afterRead)
      : source_(source), afterRead_(afterRead) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::streamsize got = source_.sgetn(s, n);
    if (got > 0) afterRead_(static_cast<std::size_t>(got));
    return got;
  }
  int_type underflow() override {
    const std::streamsize got = xsgetn(&one_, 1);
    if (got <= 0) return traits_type::eof();
    setg(&one_, &one_, &one_ + 1);
    return traits_type::to_int_type(one_);
  }

 private:
  std::streambuf& source_;
  const std::function<void(std::size_t)>& afterRead_;
  char one_ = 0;
};

// Each line of a file's listing is this indent, a name and a line end.
constexpr std::string_view kListingIndent = "  ";
constexpr std::size_t kListingFraming = kListingIndent.size() + 1;

// A file with at most this many declarations has its names told apart in a
// table on the stack; a file with more, through its set's own index.
constexpr std::size_t kStackNames = 1024;
// A file with at most this many compares them one by one instead.
constexpr std::size_t kComparedNames = 8;

// A file's listing is gathered in a buffer of this size on the stack, and
// only the rest of a longer one in the listing's own growing text: the
// listing is then allocated once, at its size.
constexpr std::size_t kStackListingBytes = 16384;

// The declarations of one file as the scan finds them: its listing, and
// where the lines of the first kStackNames names start.
class FoundNames {
 public:
  // The line starts and the buffer are not cleared: only what was written is
  // read, and a file has to pay for no more than that.
  // cppcheck-suppress uninitMemberVar
  explicit FoundNames(std::string& listing) : listing_(listing) {}
  FoundNames(const FoundNames&) = delete;
  FoundNames& operator=(const FoundNames&) = delete;

  void add(const std::string& name) {
    if (count_ < kStackNames) {
      starts_[count_] = static_cast<std::uint32_t>(length_);
      if (name.size() > kShortHashBytes) shortNames_ = false;
    }
    ++count_;
    const std::size_t lineSize = name.size() + kListingFraming;
    length_ += lineSize;
    if (length_ <= kStackListingBytes) {
      char* const line = buffer_ + length_ - lineSize;
      std::memcpy(line, kListingIndent.data(), kListingIndent.size());
      std::copy_n(name.data(), name.size(), line + kListingIndent.size());
      line[lineSize - 1] = '\n';
      return;
    }
    if (listing_.empty()) {
      listing_.reserve(2 * length_);
      listing_.assign(buffer_, length_ - lineSize);
    }
    listing_.append(kListingIndent).append(name).push_back('\n');
  }

  // Puts the listing gathered into the listing text.
  void finish() {
    if (length_ <= kStackListingBytes) listing_.assign(buffer_, length_);
  }

  std::size_t count() const { return count_; }

  // Makes |names| the names found, each once, in order; sized once, and
  // without an index, as the catalogue keeps it. Comes after finish().
  void takeInto(TNameSet& names);

 private:
  // A mark on a line start: the line's name came before.
  static constexpr std::uint32_t kRepeat = std::uint32_t{1} << 31;

  // The name of line |k| of the first kStackNames.
  std::string_view nameAt(std::size_t k) const {
    const std::size_t start = (starts_[k] & ~kRepeat) + kListingIndent.size();
    const std::size_t end = (starts_[k + 1] & ~kRepeat) - 1;
    return std::string_view(listing_.data() + start, end - start);
  }
  // Marks the lines of the first kStackNames whose name came before, and
  // counts the others and their bytes.
  void markRepeats(std::size_t& distinct, std::size_t& distinctBytes);
  void takeThroughIndex(TNameSet& names);

  std::string& listing_;
  std::size_t count_ = 0;
  std::size_t length_ = 0;  // of the listing so far
  bool shortNames_ = true;  // every name among the first kStackNames suits TShortHash
  std::uint32_t starts_[kStackNames + 1];
  char buffer_[kStackListingBytes];
};

void FoundNames::markRepeats(std::size_t& distinct, std::size_t& distinctBytes) {
  // The names are hashed into a table at most half full (no more than a
  // bounded number of names, so that its keyed short hash is enough), and
  // repeats are marked on their line starts.
  std::size_t size = 16;
  while (size < 2 * count_) size *= 2;
  std::uint64_t slots[2 * kStackNames];
  std::fill_n(slots, size, 0);
  const std::size_t mask = size - 1;
  const TShortHash& hash = TShortHash::instance();
  for (std::size_t k = 0; k < count_; ++k) {
    const std::string_view name = nameAt(k);
    const std::uint32_t h = hash(name);
    std::size_t i = h & mask;
    while (slots[i] != 0 && (static_cast<std::uint32_t>(slots[i] >> 32) != h ||
                             nameAt(static_cast<std::uint32_t>(slots[i]) - 1) != name))
      i = (i + 1) & mask;
    if (slots[i] != 0) {
      starts_[k] |= kRepeat;
      continue;
    }
    slots[i] = (static_cast<std::uint64_t>(h) << 32) | static_cast<std::uint32_t>(k + 1);
    ++distinct;
    distinctBytes += name.size();
  }
}

void FoundNames::takeInto(TNameSet& names) {
  if (count_ > kStackNames || !shortNames_) {
    takeThroughIndex(names);
    return;
  }
  starts_[count_] = static_cast<std::uint32_t>(listing_.size());
  std::size_t distinct = 0;
  std::size_t distinctBytes = 0;
  if (count_ <= kComparedNames) {
    // A few names are quicker compared one by one than hashed.
    for (std::size_t k = 0; k < count_; ++k) {
      const std::string_view name = nameAt(k);
      std::size_t before = 0;
      while (before < k && nameAt(before) != name) ++before;
      if (before < k) {
        starts_[k] |= kRepeat;
        continue;
      }
      ++distinct;
      distinctBytes += name.size();
    }
  } else {
    markRepeats(distinct, distinctBytes);
  }
  std::string text;
  text.reserve(distinctBytes);
  // The listing, and so the names, is far shorter than kNameSetBytes.
  std::vector<std::uint32_t> ends;
  ends.reserve(distinct);
  for (std::size_t k = 0; k < count_; ++k) {
    if ((starts_[k] & kRepeat) != 0) continue;
    text.append(nameAt(k));
    ends.push_back(static_cast<std::uint32_t>(text.size()));
  }
  names.assignDistinct(std::move(text), std::move(ends));
}

void FoundNames::takeThroughIndex(TNameSet& names) {
  // Every name is hashed once, into a set sized once now that the counts
  // are known.
  names.reserve(count_, listing_.size() - count_ * kListingFraming);
  const char* p = listing_.data();
  const char* const end = p + listing_.size();
  while (p < end) {
    const char* name = p + kListingIndent.size();
    const char* lineEnd = static_cast<const char*>(std::memchr(name, '\n', end - name));
    names.insert(std::string_view(name, static_cast<std::size_t>(lineEnd - name)));
    p = lineEnd + 1;
  }
  names.releaseIndex();
}

}  // namespace

namespace {

std::string scanSource(std::streambuf* source, DeclarationKind kind,
                       const std::function<void(const std::string&)>& onName) {
  LineReader reader(source);
  DeclarationScan(kind, onName).run(reader);
  return reader.failure();
}

}  // namespace

std::string scanText(std::istream& in, DeclarationKind kind,
                     const std::function<void(const std::string&)>& onName) {
  return scanSource(in.rdbuf(), kind, onName);
}

FileScan scanFile(FileSystem& fs, const std::string& path, DeclarationKind kind,
                  const std::function<void(std::size_t)>& afterRead) {
  FileScan scan;
  // A bare stream buffer: a stream costs as much to set up as a small file
  // costs to scan.
  const std::unique_ptr<std::streambuf> in = fs.openBuffer(path);
  if (!in) {
    scan.openFailure = fs.openFailure();
    return scan;
  }
  FoundNames found(scan.listing);
  auto onName = [&found](const std::string& name) { found.add(name); };
  std::string failure;
  if (afterRead) {
    MeteredReads metered(*in, afterRead);
    failure = scanSource(&metered, kind, onName);
  } else {
    failure = scanSource(in.get(), kind, onName);
  }
  if (!failure.empty()) {
    scan = FileScan();
    scan.failure = std::move(failure);
    return scan;
  }
  if (found.count() != 0) {
    found.finish();
    found.takeInto(scan.names);
  }
  return scan;
}

void makeStoredSourcePath(std::string& path) {
  platform::makeAbsolute(path);
  platform::makeStoredPathCase(path);
}

bool recordScan(std::string& path, FileScan& scan, TIncludesListList& catalogue, Reporter& reporter,
                bool pathIsStored) {
  if (!scan.failure.empty()) reporter.readFailed(path, scan.failure);
  if (!scan.openFailure.empty()) reporter.openFailed(path, scan.openFailure);
  if (scan.listing.empty()) return false;
  if (!pathIsStored) makeStoredSourcePath(path);
  reporter.sourceListed(path, scan.listing);
  catalogue.addNames("", std::move(path), std::move(scan.names));
  return true;
}
