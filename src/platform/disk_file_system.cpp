/*
 * Implements the FileSystem interface on the platform functions, mostly by passing calls on.
 * Output is never written to its target directly: createReplacing makes a temporary file beside
 * the target, the caller writes to its stream, finish flushes and closes it, and installing puts
 * it in place. A DiskReplacingFile moves from Open to Finished to Gone, or straight to Gone when
 * it fails or is dropped. Failure texts come from the system's last error, so they are fetched
 * right after the failing call.
 */
#include "platform/disk_file_system.h"

#include <fstream>
#include <utility>

#include "platform/platform.h"

namespace {

// A temporary file beside the target, written through its own handle.
class DiskReplacingFile : public ReplacingFile, private PieceBuffer {
 public:
  // stream_ can take |this| as its buffer because the PieceBuffer base is constructed before the
  // members.
  DiskReplacingFile(std::string_view target, platform::TempFile temp)
      : target_(target), temp_(std::move(temp)), stream_(this) {}
  DiskReplacingFile(const DiskReplacingFile&) = delete;
  DiskReplacingFile& operator=(const DiskReplacingFile&) = delete;
  // A file destroyed before it was installed is removed, and its target stays untouched.
  ~DiskReplacingFile() override { drop(); }

  std::ostream& stream() override { return stream_; }

  // Can be called again: a finished file answers true and one that is gone answers false, without
  // touching the file. The temporary file is closed even when the stream or the flush has failed.
  bool finish() override {
    if (state_ != State::Open) return state_ == State::Finished;
    bool written = stream_.good() && flushPieces();
    if (!platform::closeTemp(temp_)) {
      noteFailure();
      written = false;
    }
    if (!written) {
      discard();
      return false;
    }
    state_ = State::Finished;
    return true;
  }

  bool install() override;

  void discard() override { drop(); }

  std::string failure() const override { return failure_; }

 private:
  friend class DiskFileSystem;
  enum class State { Open, Finished, Gone };

  // Once the state is Gone the temporary file is no longer this object's to remove, so nothing is
  // done a second time.
  void drop() {
    if (state_ == State::Gone) return;
    platform::discardTemp(temp_);
    state_ = State::Gone;
  }

  bool writePiece(const char* data, std::size_t size) override {
    if (platform::writeTemp(temp_, data, size)) return true;
    noteFailure();
    return false;
  }

  // Keeps the system's reason for the first call that failed.
  void noteFailure() {
    // If a write fails and the close then fails as well, the text of the write is kept, as it is
    // the cause.
    if (failure_.empty()) failure_ = platform::lastErrorText();
  }

  std::string target_;
  platform::TempFile temp_;
  std::ostream stream_;
  State state_ = State::Open;
  std::string failure_;
};

// An input stream that owns its stream buffer.
class OwningStream : public std::istream {
 public:
  // The base is initialised before buffer_, so get() runs while |buffer| still owns the object.
  explicit OwningStream(std::unique_ptr<std::streambuf> buffer)
      : std::istream(buffer.get()), buffer_(std::move(buffer)) {}

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

class DiskFileSystem : public FileSystem {
 public:
  bool findFiles(std::string_view pattern, platform::SearchFilter filter,
                 std::vector<platform::DirEntry>& entries) override {
    return platform::findFiles(pattern, filter, entries);
  }
  bool entryExists(std::string_view path) override { return platform::entryExists(path); }
  bool isOrdinaryFile(std::string_view path) override { return platform::isOrdinaryFile(path); }
  bool isReplaceable(std::string_view path) override { return platform::isReplaceable(path); }
  bool sameExistingFile(std::string_view a, std::string_view b) override {
    return platform::sameExistingFile(a, b);
  }

  std::unique_ptr<std::istream> openForReading(std::string_view path) override {
    std::unique_ptr<std::streambuf> file = platform::openOrdinaryFile(path);
    if (!file) return nullptr;
    return std::make_unique<OwningStream>(std::move(file));
  }
  std::unique_ptr<std::streambuf> openBuffer(std::string_view path) override {
    return platform::openOrdinaryFile(path);
  }
  // Describes the calling thread's last failed system call, so ask straight after an open returned
  // null, before other calls replace it.
  std::string openFailure() override { return platform::lastErrorText(); }

  std::unique_ptr<ReplacingFile> createReplacing(std::string_view target, bool absent) override {
    platform::TempFile temp;
    if (!platform::createTempBeside(target, temp, absent)) {
      // Copied at once, so that createFailure can still tell the reason after other system calls.
      // A later success does not clear it.
      lastCreateFailure() = platform::lastErrorText();
      return nullptr;
    }
    return std::make_unique<DiskReplacingFile>(target, std::move(temp));
  }
  std::string createFailure() override { return lastCreateFailure(); }

  std::string resolvedDirectoryPath(std::string_view path) override {
    return platform::resolvedDirectoryPath(path);
  }

  bool resolveTarget(std::string_view path, std::string& real, std::string& why,
                     bool& absent) override {
    return platform::resolveTarget(path, real, why, absent);
  }

  bool listEntryNames(std::string_view directory, std::vector<std::string>& names) override {
    return platform::listEntryNames(directory, names);
  }

  bool writesFromManyThreads() override { return platform::commitsFromManyThreads(); }

  // Every file must come from createReplacing here, as the casts below are unchecked. All files
  // are finished before any target is touched: if the second of three fails, |failed| is 1 and all
  // three are discarded.
  bool installTogether(const std::vector<ReplacingFile*>& files, std::size_t& failed) override {
    for (failed = 0; failed < files.size(); ++failed) {
      if (files[failed]->finish()) continue;
      for (ReplacingFile* file : files) file->discard();
      return false;
    }
    std::vector<platform::TempFile*> temps;
    for (ReplacingFile* file : files)
      temps.push_back(&static_cast<DiskReplacingFile*>(file)->temp_);
    const bool installed = platform::installTogether(temps, failed);
    // Must come before any other system call, which could change the last error.
    if (!installed) static_cast<DiskReplacingFile*>(files[failed])->noteFailure();
    // Installed or not, the temporary files have been dealt with, so the destructors must not
    // discard them again. From here finish() returns false, even after a successful install.
    for (ReplacingFile* file : files)
      static_cast<DiskReplacingFile*>(file)->state_ = DiskReplacingFile::State::Gone;
    return installed;
  }

 private:
  // Files may be created on several threads at once: each keeps its own
  // reason.
  static std::string& lastCreateFailure() {
    thread_local std::string reason;
    return reason;
  }
};

}  // namespace

// A batch of one, which also finishes the file if the caller has not. The index is not needed; the
// reason is left in failure().
bool DiskReplacingFile::install() {
  std::size_t failed = 0;
  return diskFileSystem().installTogether({this}, failed);
}

// Built on the first call, which the language makes safe when several threads arrive together.
FileSystem& diskFileSystem() {
  static DiskFileSystem fs;
  return fs;
}
