#include "scene/scene_pair.h"

#include "platform/platform.h"

bool openOutputPair(TPOVFile& pair, const std::string& scenePath, const std::string& settingsPath,
                    Reporter& reporter, const std::string& pagePath) {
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
  if (!pagePath.empty()) {
    if (platform::isOrdinaryFile(pagePath) && !reporter.mayReplace(FileKind::Page, pagePath)) {
      closeOutputPair(pair);
      return false;
    }
    if (!pair.pageFile.open(pagePath)) {
      reporter.fileFailed(FileKind::Page, FileFailure::Create, pagePath);
      closeOutputPair(pair);
      return false;
    }
  }
  pair.scenePath = scenePath;
  pair.settingsPath = settingsPath;
  pair.pagePath = pagePath;
  return true;
}

std::string pagePathFor(const std::string& scenePath) {
  platform::PathParts parts = platform::splitPath(scenePath);
  return platform::mergePath(parts.drive, parts.directory, parts.name, ".html");
}

bool commitOutputPair(TPOVFile& pair, Reporter& reporter) {
  const bool withPage = !pair.pagePath.empty();
  bool sceneWritten = pair.sceneFile.finish();
  bool settingsWritten = pair.settingsFile.finish();
  bool pageWritten = !withPage || pair.pageFile.finish();
  if (sceneWritten && settingsWritten && pageWritten && pair.sceneFile.install() &&
      pair.settingsFile.install() && (!withPage || pair.pageFile.install()))
    return true;
  if (sceneWritten && settingsWritten && !pageWritten)
    reporter.fileFailed(FileKind::Page, FileFailure::Write, pair.pagePath);
  else if (!sceneWritten || settingsWritten)
    reporter.fileFailed(FileKind::Scene, FileFailure::Write, pair.scenePath);
  else
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Write, pair.settingsPath);
  closeOutputPair(pair);
  return false;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
  pair.pageFile.discard();
}
