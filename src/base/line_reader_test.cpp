#include "base/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ios>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> cutLines(const std::string& text, std::size_t limit) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::string> lines;
  std::string line;
  while (!reader.atEnd()) {
    reader.readCutLine(line, limit);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(LineReader, CutLinesBehaveLikeFixedBufferReads) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines expected;
  } cases[] = {
      {"", {""}},
      {"abc", {"abc"}},
      {"abc\n", {"abc", ""}},  // the read at the end gives an empty line
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"a\rb\n", {"a\rb", ""}},
      {"abcdef", {"abcd", "ef"}},
      {"abcd\n", {"abcd", "", ""}},  // a line end behind a full line is a line of its own
      {"abcd\r\nx", {"abcd", "", "x"}},
      {"abc\r\nx", {"abc", "x"}},  // a "\r" in the last free place still ends the line
      {"abc\r", {"abc\r", ""}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(cutLines(c.text, 4), c.expected) << "text: " << c.text;
}

TEST(LineReader, WholeLinesAddNothingAtTheEnd) {
  std::istringstream in("one\r\n\ntwo");
  LineReader reader(in);
  std::string line;
  std::vector<std::string> lines;
  while (reader.readWholeLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "two"}));
}

TEST(LineReader, LinesAcrossBufferBoundaries) {
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "line" + std::to_string(i % 10) + "xy\r\n";
  std::istringstream in(text);
  LineReader reader(in);
  std::string line;
  int count = 0;
  while (reader.readWholeLine(line)) {
    ASSERT_EQ(line, "line" + std::to_string(count % 10) + "xy") << "line " << count;
    ++count;
  }
  EXPECT_EQ(count, 30000);
}

TEST(LineReader, ViewsGiveTheSameLinesAsCopies) {
  // Random text of line ends, carriage returns and letters, long enough to
  // cross several buffer ends, read with both calls and several limits.
  std::string text;
  unsigned state = 12345;
  for (int i = 0; i < 900000; ++i) {
    state = state * 1103515245u + 12345u;
    unsigned pick = (state >> 16) % 40;
    text += pick == 0 ? '\n' : pick == 1 ? '\r' : static_cast<char>('a' + pick % 26);
  }
  for (std::size_t limit : {1u, 4u, 253u}) {
    std::istringstream copies(text), views(text);
    LineReader copyReader(copies), viewReader(views);
    std::string line;
    std::size_t count = 0;
    while (!copyReader.atEnd()) {
      copyReader.readCutLine(line, limit);
      ASSERT_FALSE(viewReader.atEnd()) << "limit " << limit << " line " << count;
      ASSERT_EQ(viewReader.nextCutLine(limit), line) << "limit " << limit << " line " << count;
      ++count;
    }
    EXPECT_TRUE(viewReader.atEnd());
  }
}

namespace {

// Gives |text| in reads of at most four bytes, then fails the way a file
// buffer does on a disk error.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    if (pos_ == text_.size())
      throw std::ios_base::failure("read", std::make_error_code(std::errc::io_error));
    const std::size_t got =
        std::min({text_.size() - pos_, static_cast<std::size_t>(n), std::size_t{4}});
    text_.copy(s, got, pos_);
    pos_ += got;
    return static_cast<std::streamsize>(got);
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace

TEST(LineReader, ReadErrorEndsTheInputWithItsReason) {
  FailingBuffer buffer("one\ntwo");
  std::istream in(&buffer);
  LineReader reader(in);
  std::string line;
  EXPECT_TRUE(reader.readWholeLine(line));
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(reader.failed());
  reader.readCutLine(line, 254);  // "two", then the failing read
  EXPECT_TRUE(reader.atEnd());
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(reader.failure(), std::make_error_code(std::errc::io_error).message());
  EXPECT_FALSE(reader.readWholeLine(line));
}

TEST(LineReader, HeldBytesComeInOrderWithTheBytesBehind) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += static_cast<char>('a' + i % 23);
  FailingBuffer buffer(text);  // four bytes a read
  std::istream in(&buffer);
  LineReader reader(in);
  std::size_t at = 0;
  for (std::size_t step = 1; at < text.size(); step = step * 7 % 1000 + 1) {
    const std::string_view held = reader.holdAtLeast(300, 2);
    ASSERT_EQ(held.size() >= 300, text.size() - at >= 300) << "at " << at;
    ASSERT_EQ(held.substr(0, 300), std::string_view(text).substr(at, 300)) << "at " << at;
    if (at >= 2) {
      ASSERT_EQ(std::string_view(held.data() - 2, 2), text.substr(at - 2, 2)) << "at " << at;
    }
    const std::size_t taken = std::min(step, held.size());
    reader.consume(taken);
    at += taken;
  }
  EXPECT_TRUE(reader.holdAtLeast(300, 2).empty());
  EXPECT_TRUE(reader.atEnd());
  EXPECT_TRUE(reader.failed());
}

namespace {

// The lines of |text| as readWholeLine gives them, each cut every |limit|
// characters, an empty line kept as one empty piece.
std::vector<std::string> wholeLinesCut(const std::string& text, std::size_t limit) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::string> pieces;
  std::string line;
  while (reader.readWholeLine(line)) {
    std::size_t at = 0;
    do {
      pieces.push_back(line.substr(at, limit));
      at += limit;
    } while (at < line.size());
  }
  return pieces;
}

std::vector<std::string> linePieces(const std::string& text, std::size_t limit) {
  std::istringstream in(text);
  LineReader reader(in);
  std::vector<std::string> pieces;
  std::string piece;
  while (reader.readLinePiece(piece, limit)) pieces.push_back(piece);
  return pieces;
}

}  // namespace

TEST(LineReader, LinePiecesAreWholeLinesCut) {
  std::string random;
  unsigned state = 4711;
  for (int i = 0; i < 300000; ++i) {
    state = state * 1103515245u + 12345u;
    unsigned pick = (state >> 16) % 12;
    random += pick == 0 ? '\n' : pick == 1 ? '\r' : static_cast<char>('a' + pick);
  }
  const std::string texts[] = {
      "",
      "abcd",
      "abcd\n",
      "abcd\r\nx",
      "abc\r\r\n",
      "abcd\rx\n",
      "abcdefgh\nabcdefghi\n\n",
      // A full piece ends right before a "\r" that is the read buffer's last
      // byte; its "\n" comes with the next read.
      "xy\n" + std::string(LineReader::kReadSize - 4, 'a') + "\r\nlast",
      random,
  };
  for (const std::string& text : texts) {
    for (std::size_t limit : {4u, 254u})
      EXPECT_EQ(linePieces(text, limit), wholeLinesCut(text, limit))
          << "limit " << limit << ", text of " << text.size() << " bytes";
  }
}

TEST(LineReader, ReadersOnManyShortLivedThreads) {
  // Readers hand their buffers on for later ones; threads that read and end
  // in quick succession must neither crash nor share a buffer in use.
  for (int round = 0; round < 200; ++round) {
    std::vector<std::thread> threads;
    std::vector<int> good(8, 0);
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([t, &good] {
        const std::string text = "line " + std::to_string(t) + "\nsecond\n";
        good[static_cast<std::size_t>(t)] =
            cutLines(text, 253) ==
            std::vector<std::string>{"line " + std::to_string(t), "second", ""};
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::count(good.begin(), good.end(), 1), 8) << "round " << round;
  }
}
