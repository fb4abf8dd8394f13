// The one way the stages reach the disk. The program runs on the real file
// system (platform/disk_file_system.h); tests hand the stages an in-memory
// one (base/memory_file_system.h) that can also fail on request.
#ifndef SWATCHER_BASE_FILE_SYSTEM_H_
#define SWATCHER_BASE_FILE_SYSTEM_H_

#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// A new file that takes the place of its target only once it is complete.
// It is created beside the target under a temporary name and owns the
// system's handle to it. Dropping it without install() removes it.
class ReplacingFile {
 public:
  virtual ~ReplacingFile() = default;

  // Where the text goes. Writes are buffered; an error shows at finish().
  virtual std::ostream& stream() = 0;

  // Writes out what is buffered and closes the file. Returns false when
  // anything could not be written; the file is then discarded.
  virtual bool finish() = 0;

  // Renames the finished file over its target, which it replaces atomically
  // (taking over the old file's permissions). Returns false when the rename
  // fails; the file is then discarded and the target stays as it was. The
  // same as FileSystem::installTogether with this file alone.
  virtual bool install() = 0;

  // Closes and removes the file; the target stays as it was.
  virtual void discard() = 0;

  // Why finish() or install() failed, as the system says it; empty when it
  // gave no reason.
  virtual std::string failure() const { return std::string(); }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // As platform::findFiles: the entries matching the name part of |pattern|.
  virtual bool findFiles(std::string_view pattern, platform::SearchFilter filter,
                         std::vector<platform::DirEntry>& entries) = 0;

  // True when anything exists at |path|, a final link not followed.
  virtual bool entryExists(std::string_view path) = 0;
  // True when an ordinary file, hidden or not, is at |path|.
  virtual bool isOrdinaryFile(std::string_view path) = 0;
  // True when the existing |path| may be replaced (an ordinary, writable file).
  virtual bool isReplaceable(std::string_view path) = 0;
  // True when the two paths name one existing file.
  virtual bool sameExistingFile(std::string_view a, std::string_view b) = 0;
  // |path| with its directory's links resolved, for telling whether two
  // paths would name one file once it exists; the path itself where that is
  // unknown.
  virtual std::string resolvedDirectoryPath(std::string_view path) { return std::string(path); }

  // Opens the file at |path| for reading as bytes; null when it cannot be
  // opened. May be called from several threads at once.
  virtual std::unique_ptr<std::istream> openForReading(std::string_view path) = 0;
  // As openForReading, but the bare stream buffer, which costs less to set
  // up when many files are read one after another.
  virtual std::unique_ptr<std::streambuf> openBuffer(std::string_view path);
  // Why the last openForReading or openBuffer on this thread gave null.
  virtual std::string openFailure() { return "cannot be opened"; }

  // Creates the replacement of |target| beside it; null when no file can be
  // created there. Text written to it gets the system's line ends. |absent|
  // says that resolveTarget has just found nothing at |target|.
  virtual std::unique_ptr<ReplacingFile> createReplacing(std::string_view target, bool absent) = 0;
  // Why the last createReplacing gave null; empty when the system gave no
  // reason.
  virtual std::string createFailure() { return std::string(); }

  // Where a file written to |path| really goes: |path| itself, or the file a
  // link there names, decided once so that a link changed later cannot
  // redirect the write. Returns false, with the reason in |why|, for a link
  // that is not followed (another user's, in a shared sticky directory).
  // |absent| tells that nothing at all was at |path|, so that the caller
  // need not look again; it is false where that is not known.
  virtual bool resolveTarget(std::string_view path, std::string& real, std::string& why,
                             bool& absent) {
    (void)why;
    real = std::string(path);
    absent = false;
    return true;
  }

  // Finishes |files| (made by this file system) and puts them in place of
  // their targets, all or none: a failure puts every target back as it was
  // and removes the new files. Returns false with |failed| the index of the
  // first file that could not be written or put in place.
  virtual bool installTogether(const std::vector<ReplacingFile*>& files, std::size_t& failed) = 0;

  // As platform::listEntryNames: every name in |directory|; false where
  // unknown.
  virtual bool listEntryNames(std::string_view directory, std::vector<std::string>& names) {
    (void)directory;
    names.clear();
    return false;
  }

  // True when files may be created, written and installed on several
  // threads at once (each file on one thread).
  virtual bool writesFromManyThreads() { return false; }
};

// True when at least one ordinary, visible file matches |pattern|.
bool anyFileMatches(FileSystem& fs, std::string_view pattern);

// True when two paths name one file: equal texts, equal absolute forms, one
// existing file, or one name in one directory reached through links.
bool namesSameFile(FileSystem& fs, std::string_view a, std::string_view b);

// A stream buffer that hands its text on in pieces of up to kPieceSize
// bytes; what a ReplacingFile writes through. After a failed piece every
// further write fails.
class PieceBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kPieceSize = std::size_t{64} * 1024;
  // The first piece is smaller: most files fit in it, and a buffer of the
  // full size for every file would cost more to prepare than writing it.
  static constexpr std::size_t kFirstPieceSize = std::size_t{16} * 1024;
  PieceBuffer();
  // Hands on what is buffered. Returns false when any piece failed.
  bool flushPieces();

 protected:
  // Writes one piece; returns false on an error.
  virtual bool writePiece(const char* data, std::size_t size) = 0;

  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override { return flushPieces() ? 0 : -1; }

 private:
  // Hands on a full buffer, growing it to kPieceSize.
  bool flushFull();

  bool failed_ = false;
  std::vector<char> buffer_;
};

#endif  // SWATCHER_BASE_FILE_SYSTEM_H_
