// Shared pieces of the fuzz targets: a failing-check macro that names the
// property, a stream that hands its bytes out in small pieces (so line reads
// cross the reader's buffer ends), and plain reference line splitting.
#ifndef SWATCHER_FUZZ_FUZZ_SUPPORT_H_
#define SWATCHER_FUZZ_FUZZ_SUPPORT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Stops the run with a message; libFuzzer keeps the input that got here.
#define FUZZ_CHECK(condition, what)                                                      \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "property violated: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzz {

// A read-only stream buffer over |text| whose bulk reads return at most
// |piece| bytes at a time, as a pipe or a slow device would.
class PieceBuf : public std::streambuf {
 public:
  PieceBuf(std::string_view text, std::size_t piece)
      : text_(text), piece_(piece == 0 ? 1 : piece) {}

 protected:
  int_type underflow() override {
    if (pos_ >= text_.size()) return traits_type::eof();
    return traits_type::to_int_type(text_[pos_]);
  }
  int_type uflow() override {
    if (pos_ >= text_.size()) return traits_type::eof();
    return traits_type::to_int_type(text_[pos_++]);
  }
  std::streamsize xsgetn(char* out, std::streamsize n) override {
    std::size_t take = std::min({static_cast<std::size_t>(n), piece_, text_.size() - pos_});
    std::copy_n(text_.data() + pos_, take, out);
    pos_ += take;
    return static_cast<std::streamsize>(take);
  }

 private:
  std::string_view text_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

// The piece size for a stream, taken from the first input byte: mostly
// small odd sizes, sometimes everything at once.
inline std::size_t pieceSize(unsigned char b) {
  static const std::size_t sizes[] = {1, 2, 3, 7, 64, 253, 254, 255, 256, 4096, 1u << 20};
  return sizes[b % (sizeof sizes / sizeof sizes[0])];
}

// Reads lines the way the tool's text files are read, written out plainly
// from the rules: a line ends at "\n" with an optional "\r" before it; at
// most |limit| characters are taken, the line end not counted; a line of
// exactly |limit| characters leaves its line end for the next read; a read
// at the end of the text gives an empty line and sets atEnd.
class RefLines {
 public:
  explicit RefLines(std::string_view text) : text_(text) {}
  bool atEnd() const { return atEnd_; }

  std::string cut(std::size_t limit) {
    std::string line;
    while (line.size() < limit) {
      if (pos_ == text_.size()) {
        atEnd_ = true;
        return line;
      }
      char c = text_[pos_++];
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      line += c;
    }
    if (line.back() == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      line.pop_back();
      ++pos_;
    }
    return line;
  }

  // The next whole line however long; false at the end of the text when
  // nothing is left.
  bool whole(std::string& line) {
    line.clear();
    if (pos_ == text_.size()) return false;
    std::size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      line.assign(text_.substr(pos_));
      pos_ = text_.size();
      return true;
    }
    line.assign(text_.substr(pos_, nl - pos_));
    pos_ = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool atEnd_ = false;
};

inline bool isWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The tokens of a line: runs of word bytes cut after |limit| bytes, or one
// byte from 33 to 127; every other byte is skipped.
inline std::vector<std::string> refTokens(std::string_view line, std::size_t limit) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (isWordByte(c)) {
      std::size_t start = i;
      while (i < line.size() && i - start < limit &&
             isWordByte(static_cast<unsigned char>(line[i])))
        ++i;
      tokens.emplace_back(line.substr(start, i - start));
    } else if (c >= 33 && c <= 127) {
      tokens.emplace_back(1, static_cast<char>(c));
      ++i;
    } else {
      ++i;
    }
  }
  return tokens;
}

}  // namespace fuzz

#endif  // SWATCHER_FUZZ_FUZZ_SUPPORT_H_
