#include "scene/scene_pair.h"

bool openOutputPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
                    const std::string& settingsPath, Reporter& reporter) {
  closeOutputPair(pair);
  // Hidden files count too: nothing is replaced without asking. A directory
  // in the way is not asked about; creating the file then fails.
  if (fs.isOrdinaryFile(scenePath) && !reporter.mayReplace(FileKind::Scene, scenePath))
    return false;
  if (!pair.sceneFile.open(fs, scenePath)) {
    reporter.fileFailed(FileKind::Scene, FileFailure::Create, scenePath, pair.sceneFile.failure());
    return false;
  }
  if (fs.isOrdinaryFile(settingsPath) &&
      !reporter.mayReplace(FileKind::RenderSettings, settingsPath)) {
    pair.sceneFile.discard();
    return false;
  }
  if (!pair.settingsFile.open(fs, settingsPath)) {
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Create, settingsPath,
                        pair.settingsFile.failure());
    pair.sceneFile.discard();
    return false;
  }
  pair.scenePath = scenePath;
  pair.settingsPath = settingsPath;
  return true;
}

bool commitOutputPair(TPOVFile& pair, Reporter& reporter) {
  // The report names the first file that could not be written or put in
  // place.
  bool sceneFailed;
  if (!pair.sceneFile.finish())
    sceneFailed = true;
  else if (!pair.settingsFile.finish())
    sceneFailed = false;
  else if (!pair.sceneFile.install())
    sceneFailed = true;
  else if (!pair.settingsFile.install())
    sceneFailed = false;
  else
    return true;
  if (sceneFailed)
    reporter.fileFailed(FileKind::Scene, FileFailure::Write, pair.scenePath,
                        pair.sceneFile.failure());
  else
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Write, pair.settingsPath,
                        pair.settingsFile.failure());
  closeOutputPair(pair);
  return false;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
}
