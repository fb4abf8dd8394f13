#include "scene/scene_file.h"

#include <fstream>
#include <sstream>
#include <string>

#include "base/line_reader.h"
#include "base/text_helpers.h"
#include "platform/platform.h"
#include "scene/catalogue_page.h"
#include "scene/pov_text.h"
#include "scene/render_settings.h"
#include "scene/sample_object.h"
#include "scene/scene_preamble.h"
#include "scene/selection_block.h"
#include "scene/template_merge.h"

void writeSceneText(const SceneStreams& out, const RunSettings& settings,
                    const Selection& selection, std::istream* templateText, std::string_view date) {
  std::ostream& scene = out.scene;
  const std::uint32_t sampleCount = selection.nameCount;
  const std::uint32_t imageCount = imageCountFor(sampleCount, settings.samplesPerImage);
  const bool useTemplate = settings.layout == LayoutMode::Template;
  const bool framed = settings.samplesPerImage > 1;
  const SceneWords& w = sceneWords(settings.colorMode);
  std::istringstream noTemplate;
  TemplateLines lines(templateText ? *templateText : noTemplate);

  if (!useTemplate) {
    writeScenePreamble(scene, out.settingsPath, settings, selection, date);
  } else {
    // The template's own (newer) language version is in force here, which
    // wants a semicolon after float and colour declarations.
    if (framed)
      scene << '\n' << kAsteriskLine << "\n// The following code was inserted by SWATCHER\n";
    scene << "#declare " << w.count << " = " << sampleCount << ";\n";
    scene << "#declare " << w.nr << " = int("
          << static_cast<std::uint64_t>(settings.samplesPerImage) * imageCount << "*clock+1.5);\n";
    if (framed) scene << "// End of code inserted by SWATCHER\n" << kAsteriskLine << '\n';
    copyTemplateUntilMarker(scene, lines);
    scene << '\n' << kAsteriskLine << "\n// The following code was inserted by SWATCHER\n\n";
  }

  std::string_view blockIndent = !useTemplate ? "    " : framed ? "  " : "";
  if (settings.layout == LayoutMode::Single) blockIndent = "";
  writeSelectionBlock(scene, selection, settings.colorMode, blockIndent, useTemplate);
  writeRenderSettings(out.ini, out.scenePath, settings, imageCount);

  if (!useTemplate) {
    writeSampleObject(scene, settings);
  } else {
    scene << "// End of code inserted by SWATCHER\n" << kAsteriskLine << "\n\n";
    copyTemplateUntilMarker(scene, lines);
  }
}

namespace {

// The configuration file's lines, which the render settings file starts
// with and which may change how POV-Ray names the frames.
std::vector<std::string> configurationLines(const std::string& configPath) {
  std::vector<std::string> lines;
  if (!fileExists(configPath)) return lines;
  std::ifstream in(configPath, std::ios::binary);
  LineReader reader(in);
  std::string line;
  while (in && reader.readWholeLine(line)) lines.push_back(line);
  return lines;
}

}  // namespace

void writePageText(std::ostream& out, std::string_view scenePath, std::string_view settingsPath,
                   const RunSettings& settings, const std::vector<std::string>& configLines,
                   const Selection& selection) {
  CataloguePage page;
  page.sceneBase = platform::splitPath(scenePath).name;
  platform::PathParts ini = platform::splitPath(settingsPath);
  page.settingsFile = ini.name + ini.extension;
  page.layout = settings.layout;
  page.samplesPerImage = settings.samplesPerImage;
  page.imageWidth = settings.imageWidth;
  page.imageHeight = settings.imageHeight;
  page.colorMode = settings.colorMode;
  page.listGroups = settings.inputPattern.empty();
  page.naming = frameNamingFor(page.sceneBase, configLines);
  writeCataloguePage(out, page, selection);
}

bool writeSceneFile(const RunSettings& settings, const Selection& selection, TPOVFile& pair,
                    Reporter& reporter) {
  std::ifstream templateFile;
  if (settings.layout == LayoutMode::Template) {
    if (!platform::isOrdinaryFile(settings.templatePath)) {
      reporter.templateMissing(settings.templatePath);
      return false;
    }
    templateFile.open(settings.templatePath, std::ios::binary);
  }
  writeSceneText({pair.sceneStream(), pair.settingsStream(), pair.scenePath, pair.settingsPath},
                 settings, selection, templateFile.is_open() ? &templateFile : nullptr,
                 platform::localDate());
  if (!pair.pagePath.empty())
    writePageText(pair.pageStream(), pair.scenePath, pair.settingsPath, settings,
                  configurationLines(settings.configPath), selection);
  if (!commitOutputPair(pair, reporter)) return false;
  reporter.fileWritten(FileKind::Scene, pair.scenePath);
  if (!pair.pagePath.empty()) reporter.fileWritten(FileKind::Page, pair.pagePath);
  return true;
}
