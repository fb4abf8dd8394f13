#include "scene/scene_pair.h"

#include "platform/platform.h"

bool openOutputPair(TPOVFile& pair, const std::string& scenePath, const std::string& settingsPath,
                    Reporter& reporter) {
  closeOutputPair(pair);
  // Hidden files count too: nothing is replaced without asking. A directory
  // in the way is not asked about; creating the file then fails.
  if (platform::isOrdinaryFile(scenePath) && !reporter.mayReplace(FileKind::Scene, scenePath))
    return false;
  if (!pair.sceneFile.open(scenePath)) {
    reporter.fileFailed(FileKind::Scene, FileFailure::Create, scenePath);
    return false;
  }
  if (platform::isOrdinaryFile(settingsPath) &&
      !reporter.mayReplace(FileKind::RenderSettings, settingsPath)) {
    pair.sceneFile.discard();
    return false;
  }
  if (!pair.settingsFile.open(settingsPath)) {
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Create, settingsPath);
    pair.sceneFile.discard();
    return false;
  }
  pair.scenePath = scenePath;
  pair.settingsPath = settingsPath;
  return true;
}

bool commitOutputPair(TPOVFile& pair, Reporter& reporter) {
  bool sceneWritten = pair.sceneFile.finish();
  bool settingsWritten = pair.settingsFile.finish();
  if (sceneWritten && settingsWritten && pair.sceneFile.install() && pair.settingsFile.install())
    return true;
  if (!sceneWritten || settingsWritten)
    reporter.fileFailed(FileKind::Scene, FileFailure::Write, pair.scenePath);
  else
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Write, pair.settingsPath);
  closeOutputPair(pair);
  return false;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
}
