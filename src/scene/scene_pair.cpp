#include "scene/scene_pair.h"

bool openOutputPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
                    const std::string& settingsPath, Reporter& reporter) {
  closeOutputPair(pair);
  // Hidden files count too: nothing is replaced without asking. A directory
  // in the way is not asked about; creating the file then fails.
  if (fs.isOrdinaryFile(scenePath) && !reporter.mayReplace(FileKind::Scene, scenePath))
    return false;
  if (!pair.sceneFile.open(fs, scenePath)) {
    reporter.fileFailed(FileKind::Scene, FileFailure::Create, scenePath);
    return false;
  }
  if (fs.isOrdinaryFile(settingsPath) &&
      !reporter.mayReplace(FileKind::RenderSettings, settingsPath)) {
    pair.sceneFile.discard();
    return false;
  }
  if (!pair.settingsFile.open(fs, settingsPath)) {
    reporter.fileFailed(FileKind::RenderSettings, FileFailure::Create, settingsPath);
    pair.sceneFile.discard();
    return false;
  }
  pair.scenePath = scenePath;
  pair.settingsPath = settingsPath;
  return true;
}

bool commitOutputPair(TPOVFile& pair, Reporter& reporter) {
  // Every file is finished before any is installed; the report names the
  // first file that could not be written or put in place.
  const struct {
    OutputFile& file;
    FileKind kind;
    const std::string& path;
  } files[] = {{pair.sceneFile, FileKind::Scene, pair.scenePath},
               {pair.settingsFile, FileKind::RenderSettings, pair.settingsPath}};
  for (const bool installing : {false, true}) {
    for (const auto& f : files) {
      if (installing ? f.file.install() : f.file.finish()) continue;
      reporter.fileFailed(f.kind, FileFailure::Write, f.path);
      closeOutputPair(pair);
      return false;
    }
  }
  return true;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
}
