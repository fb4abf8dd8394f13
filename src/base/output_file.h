// A text file that replaces its target only once it is written completely:
// the lines go to a temporary file beside the target, which is renamed over
// the target on commit. Until then an existing target stays as it was.
#ifndef SWATCHER_BASE_OUTPUT_FILE_H_
#define SWATCHER_BASE_OUTPUT_FILE_H_

#include <fstream>
#include <string>
#include <string_view>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~OutputFile() { discard(); }

  // Prepares writing |target|. Returns false when an existing target may not
  // be replaced (read-only, a directory) or no file can be created beside it.
  bool open(std::string_view target);

  std::ostream& stream() { return stream_; }
  bool isOpen() const { return !tempPath_.empty(); }

  // Closes the file and puts it in place of the target. Returns false, and
  // leaves the target untouched, when anything could not be written.
  bool commit() { return finish() && install(); }

  // The two halves of commit, for files that are replaced together: finish
  // closes the temporary file and tells whether everything was written;
  // install renames it over the target.
  bool finish();
  bool install();

  // Closes and removes the temporary file; the target stays untouched.
  void discard();

 private:
  std::string target_;
  std::string tempPath_;
  bool finished_ = false;
  std::ofstream stream_;
};

#endif  // SWATCHER_BASE_OUTPUT_FILE_H_
