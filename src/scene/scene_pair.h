// A scene file and its render settings file, written together: opened with
// the overwrite questions, and both put in place only when both are complete.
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
  OutputFile sceneFile;
  OutputFile settingsFile;

  std::ostream& sceneStream() { return sceneFile.stream(); }
  std::ostream& settingsStream() { return settingsFile.stream(); }
};

// Asks before existing targets are replaced and prepares both files.
// Returns false when the user declined or a file cannot be created; nothing
// is then left behind and existing files are untouched.
bool openOutputPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
                    const std::string& settingsPath, Reporter& reporter);

// Puts both written files in place. Returns false, reporting the file that
// could not be written, when either is incomplete; both targets then stay.
bool commitOutputPair(TPOVFile& pair, Reporter& reporter);

// Drops whatever of the pair was not committed.
void closeOutputPair(TPOVFile& pair);

#endif  // SWATCHER_SCENE_SCENE_PAIR_H_
