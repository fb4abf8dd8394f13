// A scene file and its render settings file, written together (with "/G"
// the catalogue page as a third file): opened with the overwrite questions,
// and all put in place only when all are complete.
#ifndef SWATCHER_SCENE_SCENE_PAIR_H_
#define SWATCHER_SCENE_SCENE_PAIR_H_

#include <ostream>
#include <string>

#include "base/file_system.h"
#include "base/output_file.h"
#include "base/reporter.h"

struct TPOVFile {
  std::string scenePath;
  std::string settingsPath;
  std::string pagePath;  // empty without a catalogue page
  OutputFile sceneFile;
  OutputFile settingsFile;
  OutputFile pageFile;

  std::ostream& sceneStream() { return sceneFile.stream(); }
  std::ostream& settingsStream() { return settingsFile.stream(); }
  std::ostream& pageStream() { return pageFile.stream(); }
};

// The catalogue page that goes with |scenePath|: the same path ending in
// ".html".
std::string pagePathFor(const std::string& scenePath);

// Asks before existing targets are replaced and prepares both files, and
// the catalogue page at |pagePath| unless that is empty. Returns false when
// the user declined or a file cannot be created; nothing is then left behind
// and existing files are untouched.
bool openOutputPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
                    const std::string& settingsPath, Reporter& reporter,
                    const std::string& pagePath = std::string());

// True when nothing at all is at any target of the pair (|pagePath| may be
// empty): it needs no question, and createOutputPair can make its files.
bool outputPairAbsent(FileSystem& fs, const std::string& scenePath, const std::string& settingsPath,
                      const std::string& pagePath);

// Creates the files of |pair|, whose paths are set and whose targets
// outputPairAbsent found missing, without looking at the targets again (a
// target that appears meanwhile is left alone when the pair is put in
// place). Reports a file that cannot be created and returns false; nothing
// is then left behind. May run on any thread where the file system writes
// from several.
bool createOutputPair(FileSystem& fs, TPOVFile& pair, Reporter& reporter);

// Puts the written files in place. Returns false, reporting the file that
// could not be written, when any is incomplete; all targets then stay.
bool commitOutputPair(TPOVFile& pair, Reporter& reporter);

// Drops whatever of the pair was not committed.
void closeOutputPair(TPOVFile& pair);

#endif  // SWATCHER_SCENE_SCENE_PAIR_H_
