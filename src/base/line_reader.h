// Line-by-line reading of text files. A line ends at "\n"; a "\r" right
// before it belongs to the line end, so CR LF files read like LF files.
#ifndef SWATCHER_BASE_LINE_READER_H_
#define SWATCHER_BASE_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

// Longest line the declaration scanner reads at once.
constexpr std::size_t kSourceLineLimit = 253;
// Longest line read at once from list, template and configuration files.
constexpr std::size_t kTextLineLimit = 254;

class LineReader {
 public:
  explicit LineReader(std::istream& in);
  // Reads |source| (null: an empty input).
  explicit LineReader(std::streambuf* source);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads up to |limit| characters of the next line. A longer line is cut and
  // its rest is the next line; when exactly |limit| characters stand before a
  // line end, that line end is read as an empty line of its own. A read that
  // meets the end of the file with no character gives an empty line.
  // Returns true when the read consumed a line end.
  bool readCutLine(std::string& line, std::size_t limit);

  // As readCutLine, but returns a view of the line that stays valid until
  // the next read; the line is copied only when it crosses the buffer end.
  std::string_view nextCutLine(std::size_t limit);

  // In-place access for a scanner that passes over the bytes without taking
  // lines out. Holds at least |count| bytes from the read position, fewer only
  // at the end of the input, and returns all bytes held from there on; the
  // |behind| bytes before the read position stay readable in front of them.
  // A call may move the held bytes, so earlier views and pointers are void.
  // |count| + |behind| must be at most kHoldLimit.
  std::string_view holdAtLeast(std::size_t count, std::size_t behind);
  // Moves the read position |count| bytes on, over bytes held.
  void consume(std::size_t count) { pos_ += count; }
  static constexpr std::size_t kHoldLimit = 4096;
  // Bytes one read of the input asks for.
  static constexpr std::size_t kReadSize = 1 << 17;

  // Reads the next whole line, however long. Returns false at the end of the
  // input when nothing was left to read.
  bool readWholeLine(std::string& line);

  // Reads at most |limit| characters of a line: the pieces read one after
  // another are the whole lines cut every |limit| characters (so a line of
  // exactly |limit| characters is one piece, an empty line one empty piece),
  // without ever holding more than a piece. Returns false at the end of the
  // input when nothing was left to read.
  bool readLinePiece(std::string& piece, std::size_t limit);

  // True once a read has met the end of the input, or failed.
  bool atEnd() const { return atEnd_; }

  // True once reading the input failed (a disk error, say); the reader then
  // acts as if the input ended there. failure() is the system's reason.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  // Makes bytes available; false at the end of the input.
  bool fill();
  // Reads more input behind the end_ bytes held; false when none came.
  bool readMore();
  // Consumes a line end ("\n" or "\r\n") when one comes next.
  bool takeLineEnd();
  // Appends bytes up to the next "\n" (consumed) or until |line| holds
  // |limit| characters. Returns true when a line end was consumed.
  bool appendUntilLineEnd(std::string& line, std::size_t limit);

  std::streambuf* source_;
  std::unique_ptr<char[]> buffer_;  // not cleared: only what was read is looked at
  char* data_;                      // the buffer's first byte on a page boundary
  std::string scratch_;
  std::string failure_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

#endif  // SWATCHER_BASE_LINE_READER_H_
