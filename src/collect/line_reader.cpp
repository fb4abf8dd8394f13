#include "collect/line_reader.h"

#include <cstring>

#include "collect/byte_search.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::LineReader(std::istream& in) : source_(in.rdbuf()), buffer_(new char[kBufferSize]) {}

bool LineReader::fill() {
  if (pos_ < end_) return true;
  pos_ = end_ = 0;
  if (!source_) return false;
  std::streamsize got = source_->sgetn(buffer_.get(), static_cast<std::streamsize>(kBufferSize));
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
    const char* start = buffer_.get() + pos_;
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

namespace {

// The first line end or mark ('/', '*', '#') in [p, end), or |end|.
const char* nextStop(const char* p, const char* end) {
  return findAnyOf(p, end, '\n', '/', '*', '#');
}

}  // namespace

void LineReader::skipLinesWithoutMarks(std::size_t limit, std::uint32_t& emptyLines,
                                       std::uint32_t emptyLimit) {
  const char* const data = buffer_.get();
  const char* const end = data + end_;
  while (emptyLines < emptyLimit && pos_ < end_) {
    const char* lineStart = data + pos_;
    const char* stop = nextStop(lineStart, end);
    if (stop == end || *stop != '\n') return;  // a mark, or the line goes on beyond the buffer
    std::size_t length = static_cast<std::size_t>(stop - lineStart);
    if (length > 0 && stop[-1] == '\r') --length;
    // An empty line, and a line end behind a full piece, read as empty lines.
    if (length == 0 || length % limit == 0) ++emptyLines;
    pos_ += static_cast<std::size_t>(stop - lineStart) + 1;
  }
}

std::string_view LineReader::nextCutLine(std::size_t limit) {
  if (pos_ < end_ && limit > 0) {
    const char* start = buffer_.get() + pos_;
    const std::size_t available = end_ - pos_;
    const char* newline =
        static_cast<const char*>(std::memchr(start, '\n', std::min(available, limit)));
    if (newline) {
      std::size_t length = static_cast<std::size_t>(newline - start);
      pos_ += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;
      return {start, length};
    }
    if (available > limit) {  // a full line, and the byte after it is at hand
      pos_ += limit;
      if (start[limit - 1] == '\r' && start[limit] == '\n') {
        ++pos_;
        return {start, limit - 1};
      }
      return {start, limit};
    }
  }
  readCutLine(scratch_, limit);
  return scratch_;
}

bool LineReader::readWholeLine(std::string& line) {
  line.clear();
  constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
  bool ended = appendUntilLineEnd(line, kUnlimited);
  return ended || !line.empty();
}
