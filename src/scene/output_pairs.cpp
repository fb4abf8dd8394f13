#include "scene/output_pairs.h"

#include "base/text_helpers.h"
#include "platform/platform.h"
#include "scene/scene_file.h"

bool openOutputPair(TPOVFile& pair, const std::string& scenePath, const std::string& settingsPath,
                    RunSettings& settings, Console& console) {
  closeOutputPair(pair);
  // Hidden files count too: nothing is replaced without asking. A directory
  // in the way is not asked about; creating the file then fails.
  if (platform::isOrdinaryFile(scenePath) && !settings.overwriteAllScenes) {
    console.endLine();
    console.line(">>> The output file \"" + scenePath + "\" already exists.");
    char answer = console.askOverwrite();
    if (answer == 'n') return false;
    if (answer == 'a') settings.overwriteAllScenes = true;
  }
  if (!pair.sceneFile.open(scenePath)) {
    console.endLine();
    console.line(">>> Error creating the outputfile \"" + scenePath + "\"!");
    return false;
  }
  if (platform::isOrdinaryFile(settingsPath) && !settings.overwriteAllSettings) {
    console.line(">>> The inifile \"" + settingsPath + "\" already exists.");
    char answer = console.askOverwrite();
    if (answer == 'n') {
      pair.sceneFile.discard();
      return false;
    }
    if (answer == 'a') settings.overwriteAllSettings = true;
  }
  if (!pair.settingsFile.open(settingsPath)) {
    console.endLine();
    console.line(">>> Error while creating the ini file \"" + settingsPath + "\"!");
    pair.sceneFile.discard();
    return false;
  }
  std::string pagePath;
  if (settings.cataloguePage) {
    pagePath = pagePathFor(scenePath);
    if (platform::isOrdinaryFile(pagePath) && !settings.overwriteAllPages) {
      console.line(">>> The catalogue page \"" + pagePath + "\" already exists.");
      char answer = console.askOverwrite();
      if (answer == 'n') {
        closeOutputPair(pair);
        return false;
      }
      if (answer == 'a') settings.overwriteAllPages = true;
    }
    if (!pair.pageFile.open(pagePath)) {
      console.endLine();
      console.line(">>> Error while creating the catalogue page \"" + pagePath + "\"!");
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

bool commitOutputPair(TPOVFile& pair, Console& console) {
  const bool withPage = !pair.pagePath.empty();
  bool sceneWritten = pair.sceneFile.finish();
  bool settingsWritten = pair.settingsFile.finish();
  bool pageWritten = !withPage || pair.pageFile.finish();
  if (sceneWritten && settingsWritten && pageWritten && pair.sceneFile.install() &&
      pair.settingsFile.install() && (!withPage || pair.pageFile.install()))
    return true;
  console.endLine();
  if (sceneWritten && settingsWritten && !pageWritten)
    console.line(">>> Error writing the catalogue page \"" + pair.pagePath + "\"!");
  else if (!sceneWritten || settingsWritten)
    console.line(">>> Error writing the outputfile \"" + pair.scenePath + "\"!");
  else
    console.line(">>> Error writing the ini file \"" + pair.settingsPath + "\"!");
  closeOutputPair(pair);
  return false;
}

void closeOutputPair(TPOVFile& pair) {
  pair.sceneFile.discard();
  pair.settingsFile.discard();
  pair.pageFile.discard();
}

void printNameRefusal(const std::string& outputPath, Console& console) {
  console.line("The name \"" + outputPath + "\" is not allowed, because");
  console.line("it perhaps conflicts with the file \"swatcher.ini\"!");
  console.endLine();
}

void printTemplateRefusal(Console& console) {
  console.endLine();
  console.line("The output file and template file have the same name!");
  console.endLine();
}

namespace {

// Writes the pair named after |name| in the output's directory, unless its
// render settings file would be the configuration file.
void writeNamedPair(TPOVFile& pair, const std::string& name, std::size_t index,
                    SelectionScope scope, RunSettings& settings, const TIncludesListList& catalogue,
                    Console& console) {
  platform::PathParts output = platform::splitPath(settings.outputPath);
  std::string scenePath = platform::mergePath(output.drive, output.directory, name, ".pov");
  std::string settingsPath = platform::mergePath(output.drive, output.directory, name, ".ini");
  if (namesSameFile(settingsPath, settings.configPath)) {
    printNameRefusal(settings.outputPath, console);
    return;
  }
  if (!settings.templatePath.empty() &&
      (namesSameFile(scenePath, settings.templatePath) ||
       (settings.cataloguePage && namesSameFile(pagePathFor(scenePath), settings.templatePath)))) {
    printTemplateRefusal(console);
    return;
  }
  if (!openOutputPair(pair, scenePath, settingsPath, settings, console)) return;
  writeSceneFile(settings, catalogue, pair, index, scope, console);
  closeOutputPair(pair);
}

}  // namespace

void writeScenes(RunSettings& settings, const TIncludesListList& catalogue, Console& console) {
  TPOVFile pair;
  if (isStarName(settings.outputPath)) {
    if (!settings.inputPattern.empty()) {
      for (std::size_t i = 0; i < catalogue.sourceCount(0); ++i)
        writeNamedPair(pair, platform::splitPath(catalogue.sourceKey(0, i)).name, i,
                       SelectionScope::OneSource, settings, catalogue, console);
    } else {
      for (std::size_t g = 0; g < catalogue.groupCount(); ++g)
        writeNamedPair(pair, platform::splitPath(catalogue.groupKey(g)).name, g,
                       SelectionScope::OneGroup, settings, catalogue, console);
    }
    return;
  }
  platform::PathParts output = platform::splitPath(settings.outputPath);
  std::string scenePath = platform::mergePath(output.drive, output.directory, output.name, ".pov");
  std::string settingsPath =
      platform::mergePath(output.drive, output.directory, output.name, ".ini");
  if (!openOutputPair(pair, scenePath, settingsPath, settings, console)) return;
  writeSceneFile(
      settings, catalogue, pair, 0,
      settings.inputPattern.empty() ? SelectionScope::AllGroups : SelectionScope::AllSources,
      console);
  closeOutputPair(pair);
}
