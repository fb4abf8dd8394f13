#include "collect/line_reader.h"

#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::LineReader(std::istream& in) : source_(in.rdbuf()), buffer_(kBufferSize) {}

bool LineReader::fill() {
  if (pos_ < end_) return true;
  pos_ = end_ = 0;
  if (!source_) return false;
  std::streamsize got = source_->sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  if (got <= 0) return false;
  end_ = static_cast<std::size_t>(got);
  return true;
}

bool LineReader::appendUntilLineEnd(std::string& line, std::size_t limit) {
  while (line.size() < limit) {
    if (!fill()) {
      atEnd_ = true;
      return false;
    }
    std::size_t window = std::min(end_ - pos_, limit - line.size());
    const char* start = buffer_.data() + pos_;
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', window));
    if (newline) {
      line.append(start, static_cast<std::size_t>(newline - start));
      pos_ += static_cast<std::size_t>(newline - start) + 1;
      // Only a "\r" read while the line still had room can be part of the line end.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(start, window);
    pos_ += window;
  }
  // The line is full. A "\r" read as its last character followed by "\n" was
  // a line end after all.
  if (!line.empty() && line.back() == '\r' && fill() && buffer_[pos_] == '\n') {
    line.pop_back();
    ++pos_;
    return true;
  }
  return false;
}

void LineReader::readCutLine(std::string& line, std::size_t limit) {
  line.clear();
  appendUntilLineEnd(line, limit);
}

bool LineReader::readWholeLine(std::string& line) {
  line.clear();
  constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
  bool ended = appendUntilLineEnd(line, kUnlimited);
  return ended || !line.empty();
}
