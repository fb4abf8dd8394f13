#include "base/line_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ios>
#include <memory>
#include <vector>

#include "base/work_ahead.h"

namespace {

// Reads go to page-aligned places and read whole pages of the file, which
// the system copies faster: the bytes still held when more must be read are
// moved to end at kFront, and the reads fill the bytes behind it.
constexpr std::size_t kPage = 4096;
constexpr std::size_t kFront = LineReader::kHoldLimit;
constexpr std::size_t kBufferSize = kFront + LineReader::kReadSize;
static_assert(kFront % kPage == 0);

}  // namespace

namespace {

// Buffers of finished readers, kept for the next ones: a scan of many small
// files would otherwise allocate and fault in a fresh buffer for each file.
// The spare buffers wait in slots that each thread looks at starting from a
// slot of its own, so that a worker mostly takes back the buffer it gave and
// the threads do not pass a lock or a cache line around for every file. Not
// a thread_local buffer: the Windows runtime's destructors of thread_local
// objects can crash at thread exit.
class BufferPool {
 public:
  std::unique_ptr<char[]> take() {
    const std::size_t first = ownSlot();
    for (std::size_t i = 0; i < kSlots; ++i) {
      std::atomic<char*>& slot = slots_[(first + i) % kSlots].buffer;
      if (slot.load(std::memory_order_relaxed) == nullptr) continue;
      if (char* buffer = slot.exchange(nullptr, std::memory_order_acquire))
        return std::unique_ptr<char[]>(buffer);
    }
    return std::unique_ptr<char[]>(new char[kBufferSize + kPage - 1]);
  }

  void give(std::unique_ptr<char[]> buffer) {
    if (!buffer) return;
    const std::size_t first = ownSlot();
    for (std::size_t i = 0; i < kSlots; ++i) {
      char* empty = nullptr;
      if (slots_[(first + i) % kSlots].buffer.compare_exchange_strong(
              empty, buffer.get(), std::memory_order_release, std::memory_order_relaxed)) {
        (void)buffer.release();
        return;
      }
    }
  }

 private:
  // As many as readers run at once: one per worker thread and the caller.
  static constexpr std::size_t kSlots = kMaxWorkThreads + 1;
  struct alignas(64) Slot {
    std::atomic<char*> buffer{nullptr};
  };

  // The slot this thread looks at first; threads get them in turn.
  std::size_t ownSlot() {
    thread_local std::size_t own = kSlots;
    if (own == kSlots) own = threadsSeen_.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return own;
  }

  Slot slots_[kSlots];
  std::atomic<std::size_t> threadsSeen_{0};
};

// Never destroyed, so that a reader that ends during the program's exit
// still finds it.
BufferPool& bufferPool() {
  static BufferPool& pool = *new BufferPool;
  return pool;
}

}  // namespace

LineReader::LineReader(std::istream& in) : LineReader(in.rdbuf()) {}

LineReader::LineReader(std::streambuf* source) : source_(source), buffer_(bufferPool().take()) {
  const auto at = reinterpret_cast<std::uintptr_t>(buffer_.get());
  data_ = buffer_.get() + ((kPage - at % kPage) % kPage);
}

LineReader::~LineReader() { bufferPool().give(std::move(buffer_)); }

bool LineReader::fill() {
  if (pos_ < end_) return true;
  pos_ = end_ = kFront;
  return readMore();
}

bool LineReader::readMore() {
  if (!source_ || failed()) return false;
  std::streamsize got = 0;
  try {
    got = source_->sgetn(data_ + end_, static_cast<std::streamsize>(kBufferSize - end_));
  } catch (const std::ios_base::failure& error) {
    // A file buffer throws on a failed read, whatever the stream's
    // exception mask says.
    failure_ = error.code().message();
    if (failure_.empty()) failure_ = error.what();
    return false;
  }
  if (got <= 0) return false;
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineReader::appendUntilLineEnd(std::string& line, std::size_t limit) {
  while (line.size() < limit) {
    if (!fill()) {
      atEnd_ = true;
      return false;
    }
    std::size_t window = std::min(end_ - pos_, limit - line.size());
    const char* start = data_ + pos_;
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
  if (!line.empty() && line.back() == '\r' && fill() && data_[pos_] == '\n') {
    line.pop_back();
    ++pos_;
    return true;
  }
  return false;
}

bool LineReader::readCutLine(std::string& line, std::size_t limit) {
  line.clear();
  return appendUntilLineEnd(line, limit);
}

std::string_view LineReader::holdAtLeast(std::size_t count, std::size_t behind) {
  if (end_ - pos_ < count && !atEnd_) {
    const std::size_t keep = std::min(behind, pos_);
    const std::size_t held = end_ - pos_ + keep;
    const std::size_t to = held <= kFront ? kFront - held : 0;
    std::memmove(data_ + to, data_ + pos_ - keep, held);
    end_ = to + held;
    pos_ = to + keep;
    while (end_ - pos_ < count && readMore()) {
    }
    if (end_ - pos_ < count) atEnd_ = true;
  }
  return {data_ + pos_, end_ - pos_};
}

std::string_view LineReader::nextCutLine(std::size_t limit) {
  if (pos_ < end_ && limit > 0) {
    const char* start = data_ + pos_;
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

bool LineReader::takeLineEnd() {
  if (!fill()) return false;
  if (data_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  if (data_[pos_] != '\r') return false;
  if (pos_ + 1 == end_) {
    // The "\r" ends the buffer: keep it in front and read on behind it.
    data_[kFront - 1] = '\r';
    pos_ = kFront - 1;
    end_ = kFront;
    readMore();
  }
  if (pos_ + 1 < end_ && data_[pos_ + 1] == '\n') {
    pos_ += 2;
    return true;
  }
  return false;
}

bool LineReader::readLinePiece(std::string& piece, std::size_t limit) {
  piece.clear();
  bool ended = appendUntilLineEnd(piece, limit);
  // A piece that fills up right before its line end is the line's last.
  if (!ended && piece.size() == limit) ended = takeLineEnd();
  return ended || !piece.empty();
}

bool LineReader::readWholeLine(std::string& line) {
  line.clear();
  constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
  bool ended = appendUntilLineEnd(line, kUnlimited);
  return ended || !line.empty();
}
