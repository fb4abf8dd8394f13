// How the stages tell the driver what happened. A stage never prints or asks
// itself: it reports to a Reporter, and the driver decides what the user sees.
#ifndef SWATCHER_BASE_REPORTER_H_
#define SWATCHER_BASE_REPORTER_H_

#include <cstdint>
#include <string_view>

// The kinds of file a run writes (Page: the catalogue page of "/G"). Each
// kind has its own messages and its own overwrite question, whose "all"
// answer holds for later files of that kind.
enum class FileKind { Scene, RenderSettings, List, Page };

// What went wrong with a file being written.
enum class FileFailure {
  Create,  // the target may not be replaced or no file could be made beside it
  Write,   // the text could not be written completely, or not put in place
};

// Why a pair of a "*" output was passed over.
enum class PairRefusal {
  ConfigurationFile,  // its render settings file would be the configuration file
  Template,           // its scene file would be the template
};

// What a writing stage gave: the files written completely and put in place,
// and the names they hold.
struct WriteCounts {
  std::uint32_t files = 0;
  std::uint32_t names = 0;
};

class Reporter {
 public:
  virtual ~Reporter() = default;

  // A scanned source that declared names: its path and its listing, a line
  // "  NAME\n" per declaration.
  virtual void sourceListed(std::string_view path, std::string_view listing) = 0;
  // A list file that gave at least one entry.
  virtual void listFileRead(std::string_view path) = 0;

  // Asks whether the existing file |path| may be replaced; |linkTarget| is
  // the file really replaced when |path| is a link to it, else empty.
  // Returns false when the user declined.
  virtual bool mayReplace(FileKind kind, std::string_view path, std::string_view linkTarget) = 0;
  // True when mayReplace for |kind| would now agree without asking or
  // showing anything (the user answered "all" before), so that a caller
  // may go on without calling it.
  virtual bool replacesWithoutAsking(FileKind kind) {
    (void)kind;
    return false;
  }
  // |path| could not be created or written; |reason| says why, as the
  // system does (empty when it gave no reason).
  virtual void fileFailed(FileKind kind, FileFailure failure, std::string_view path,
                          std::string_view reason) = 0;
  // A file written completely and put in place.
  virtual void fileWritten(FileKind kind, std::string_view path) = 0;

  // The template of a Template layout run is not there.
  virtual void templateMissing(std::string_view path) = 0;
  // A pair of a "*" output for |outputPath| was not written.
  virtual void pairRefused(PairRefusal why, std::string_view outputPath) = 0;

  // Input passed over. A file that could not be read to its end, with the
  // system's reason: it counts as not read.
  virtual void readFailed(std::string_view path, std::string_view reason) = 0;
  // A file to be read that could not be opened, with the system's reason.
  // The program's own messages pass over it silently; it is told only where
  // diagnostics have a stream of their own.
  virtual void openFailed(std::string_view path, std::string_view reason) = 0;
  // Line |line| of the list file |path| gives |name|, which is no POV-Ray
  // identifier: the line is not read.
  virtual void listLineSkipped(std::string_view path, std::uint32_t line,
                               std::string_view name) = 0;
  // The names of the source |path| are left out of the file |outputPath|
  // (of |kind|): its path cannot be written there.
  virtual void sourceLeftOut(FileKind kind, std::string_view path, std::string_view outputPath) = 0;
  // The scene file |scenePath| cannot be named in its INI file: the pair is
  // not written.
  virtual void sceneNotNameable(std::string_view scenePath) = 0;
};

#endif  // SWATCHER_BASE_REPORTER_H_
