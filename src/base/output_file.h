// A text file that replaces its target only once it is written completely:
// the lines go to a replacement beside the target, which is renamed over the
// target on commit. Until then an existing target stays as it was.
#ifndef SWATCHER_BASE_OUTPUT_FILE_H_
#define SWATCHER_BASE_OUTPUT_FILE_H_

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/reporter.h"

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the replacement unless it was committed.
  ~OutputFile() { discard(); }

  // Prepares writing |target| on |fs|. Returns false when an existing target
  // may not be replaced (read-only, a directory) or no file can be created
  // beside it. |absent| says that FileSystem::resolveTarget has just found
  // nothing at |target|, which then is not looked at again.
  bool open(FileSystem& fs, std::string_view target, bool absent = false);

  // The text of the file; a stream that takes nothing while none is open.
  std::ostream& stream() { return file_ ? file_->stream() : closed_; }
  bool isOpen() const { return file_ != nullptr; }

  // Closes the file and puts it in place of the target. Returns false, and
  // leaves the target untouched, when anything could not be written.
  bool commit() { return finish() && install(); }

  // The two halves of commit, for files that are replaced together: finish
  // closes the file and tells whether everything was written; install
  // renames it over the target.
  bool finish();
  bool install();

  // Finishes the open |files| and puts them all in place, or none (see
  // FileSystem::installTogether). Returns false with |failed| the index of
  // the file that could not be written or put in place; all are then
  // discarded.
  static bool installTogether(const std::vector<OutputFile*>& files, std::size_t& failed);

  // Closes and removes the replacement; the target stays untouched.
  void discard();

  // Why the last open, finish or install failed ("Permission denied", "the
  // file is read-only"); empty when the system gave no reason.
  const std::string& failure() const { return failure_; }

 private:
  FileSystem* fs_ = nullptr;
  std::unique_ptr<ReplacingFile> file_;
  std::ostream closed_{nullptr};
  std::string failure_;
};

// Opens |file| for the |kind| file at |path| on |fs|. The real target is
// decided here, once: a link is followed now and never again, so that one
// changed while the user answers cannot redirect the file. An existing
// target is replaced only when |reporter| agrees; the question names a
// link's target. A file that cannot be created is reported. Returns false
// when the user declined or the file cannot be created.
bool openAsking(FileSystem& fs, OutputFile& file, FileKind kind, const std::string& path,
                Reporter& reporter);

#endif  // SWATCHER_BASE_OUTPUT_FILE_H_
