/*
 * Supplies the default way to open a bare buffer, the comparison of paths, and the buffering
 * behind written files. A buffer is opened by wrapping the stream that openForReading gives, which
 * the wrapper then owns. PieceBuffer collects text and passes it to writePiece when it is full or
 * flushed, and a failure sticks.
 */
#include "base/file_system.h"

#include <cstring>
#include <utility>

#include "base/text_helpers.h"

namespace {

// Reads through the stream buffer of a stream that it owns.
class StreamReader : public std::streambuf {
 public:
  explicit StreamReader(std::unique_ptr<std::istream> in) : in_(std::move(in)) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    return in_->rdbuf() ? in_->rdbuf()->sgetn(s, n) : 0;
  }
  int_type underflow() override {
    if (xsgetn(&one_, 1) <= 0) return traits_type::eof();
    // The get area is this one byte, so the next single-byte read after it comes back here; bulk
    // reads go straight to the stream's own buffer.
    setg(&one_, &one_, &one_ + 1);
    return traits_type::to_int_type(one_);
  }

 private:
  std::unique_ptr<std::istream> in_;
  char one_ = 0;
};

}  // namespace

std::unique_ptr<std::streambuf> FileSystem::openBuffer(std::string_view path) {
  std::unique_ptr<std::istream> in = openForReading(path);
  if (!in) return nullptr;
  return std::make_unique<StreamReader>(std::move(in));
}

bool anyFileMatches(FileSystem& fs, std::string_view pattern) {
  std::vector<platform::DirEntry> entries;
  return fs.findFiles(pattern, platform::SearchFilter::OrdinaryFiles, entries);
}

bool namesSameFile(FileSystem& fs, std::string_view a, std::string_view b) {
  if (a == b) return true;
  std::string absoluteA(a), absoluteB(b);
  if (platform::makeAbsolute(absoluteA) && platform::makeAbsolute(absoluteB) &&
      absoluteA == absoluteB)
    return true;
  // This can only match files that exist; the resolved paths below also settle a pair not yet
  // created.
  if (fs.sameExistingFile(a, b)) return true;
  const std::string resolvedA = fs.resolvedDirectoryPath(a);
  const std::string resolvedB = fs.resolvedDirectoryPath(b);
  return platform::namesIgnoreCase() ? toLowerAscii(resolvedA) == toLowerAscii(resolvedB)
                                     : resolvedA == resolvedB;
}

PieceBuffer::PieceBuffer() : buffer_(kFirstPieceSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool PieceBuffer::flushFull() {
  if (!flushPieces()) return false;
  // Most files fit in the first piece; a larger one has its pieces made
  // from then on in the full size.
  if (buffer_.size() < kPieceSize) {
    buffer_.resize(kPieceSize);
    // Resizing may move the storage, so the put pointers are set anew. flushPieces has already
    // emptied it, so no text is lost.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  return true;
}

bool PieceBuffer::flushPieces() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  if (pending > 0 && !failed_ && !writePiece(pbase(), pending)) failed_ = true;
  // After a failure the pending text is dropped, and writePiece is not called again.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return !failed_;
}

PieceBuffer::int_type PieceBuffer::overflow(int_type c) {
  if (!flushFull()) return traits_type::eof();
  // An end-of-file argument brings no character to store; the answer must differ from it, since
  // eof means failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

// Given 20000 bytes, a fresh buffer takes 16384, hands them on and grows; the other 3616 wait in
// it.
std::streamsize PieceBuffer::xsputn(const char* data, std::streamsize size) {
  if (failed_) return 0;
  std::size_t left = static_cast<std::size_t>(size);
  while (left > 0) {
    const std::size_t room = static_cast<std::size_t>(epptr() - pptr());
    if (room == 0) {
      if (!flushFull()) return size - static_cast<std::streamsize>(left);
      continue;
    }
    const std::size_t part = left < room ? left : room;
    std::memcpy(pptr(), data, part);
    pbump(static_cast<int>(part));
    data += part;
    left -= part;
  }
  return size;
}
