/*
 * Assembles one scene with its render settings and, on request, a catalogue page, then commits the
 * files as a unit. writeSceneFile opens the inputs and hands the streams to writeSceneText, which
 * puts the selection block either between preamble and sample object or between two parts of the
 * template. Read failures surface only after the text has been written, so the pair is dropped at
 * that point. The page is written after the scene text succeeded, and success is reported after
 * the commit.
 */
#include "scene/scene_file.h"

#include <memory>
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

// Both streams are written even when an input fails, and the failure is returned at the end. A
// template failure takes precedence over one in the configuration file.
ReadFailure writeSceneText(const SceneStreams& out, const RunSettings& settings,
                           const Selection& selection, const SceneInputs& in) {
  std::ostream& scene = out.scene;
  const std::uint32_t sampleCount = selection.nameCount;
  const std::uint32_t imageCount = imageCountFor(sampleCount, settings.samplesPerImage);
  const bool useTemplate = settings.layout == LayoutMode::Template;
  const bool framed = settings.samplesPerImage > 1;
  const SceneWords& w = sceneWords(settings.kind);
  std::istringstream noTemplate;
  // One reader serves both template copies below, so the second goes on where the first stopped.
  // Without a template it reads an empty stream.
  TemplateLines lines(in.templateText ? *in.templateText : noTemplate);

  if (!useTemplate) {
    writeScenePreamble(scene, out.settingsPath, settings, selection, in.date);
  } else {
    // The template's own (newer) language version is in force here, which
    // wants a semicolon after float and colour declarations.
    if (framed)
      scene << '\n' << kAsteriskLine << "\n// The following code was inserted by SWATCHER\n";
    scene << "#declare " << w.count << " = " << sampleCount << ";\n";
    // Gives the number of the image's first sample. With 12 samples per image and 3 images the
    // factor is 36, so clocks 0, 1/3 and 2/3 give 1, 13 and 25; the extra 0.5 absorbs rounding in
    // the clock. The product is taken in 64 bits because it can exceed 32.
    scene << "#declare " << w.nr << " = int("
          << static_cast<std::uint64_t>(settings.samplesPerImage) * imageCount << "*clock+1.5);\n";
    if (framed) scene << "// End of code inserted by SWATCHER\n" << kAsteriskLine << '\n';
    copyTemplateUntilMarker(scene, lines);
    scene << '\n' << kAsteriskLine << "\n// The following code was inserted by SWATCHER\n\n";
  }

  // Matches the nesting at the insertion point: a built-in grid has two loops open around the
  // block, a single sample none.
  std::string_view blockIndent = !useTemplate ? "    " : framed ? "  " : "";
  if (settings.layout == LayoutMode::Single) blockIndent = "";
  writeSelectionBlock(scene, selection, settings.kind, blockIndent, useTemplate);
  const std::string configFailure =
      writeRenderSettings(out.ini, out.scenePath, settings, imageCount, in.configText);

  if (!useTemplate) {
    writeSampleObject(scene, settings);
  } else {
    scene << "// End of code inserted by SWATCHER\n" << kAsteriskLine << "\n\n";
    copyTemplateUntilMarker(scene, lines);
  }
  // Checked after the last copy, so a failure in either part of the template is seen.
  if (!lines.failure().empty()) return {settings.templatePath, lines.failure()};
  if (!configFailure.empty()) return {settings.configPath, configFailure};
  return {};
}

namespace {

// The configuration file's lines, which the render settings file starts
// with and which may change how POV-Ray names the frames.
std::vector<std::string> configurationLines(FileSystem& fs, const std::string& configPath) {
  std::vector<std::string> lines;
  // A missing or unopenable file yields no lines rather than an error.
  if (!anyFileMatches(fs, configPath)) return lines;
  std::unique_ptr<std::istream> in = fs.openForReading(configPath);
  if (!in) return lines;
  LineReader reader(*in);
  std::string line;
  while (*in && reader.readLinePiece(line, kTextLineLimit)) lines.push_back(line);
  return lines;
}

}  // namespace

// Collects the page's data from the settings and the two paths. The scene's base name and the
// configuration lines together decide the frame names, so |configLines| should be those of the
// render settings file.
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
  page.kindPlural = std::string(kindWords(settings.kind).plural);
  // Groups are listed only when the run has no input pattern.
  page.listGroups = settings.inputPattern.empty();
  page.naming = frameNamingFor(page.sceneBase, configLines);
  writeCataloguePage(out, page, selection);
}

// Expects |pair| to be open with its paths set. An empty pagePath means that no page is written or
// reported.
bool writeSceneFile(FileSystem& fs, const RunSettings& settings, const Selection& selection,
                    TPOVFile& pair, Reporter& reporter) {
  std::unique_ptr<std::istream> templateFile;
  if (settings.layout == LayoutMode::Template) {
    if (!fs.isOrdinaryFile(settings.templatePath)) {
      reporter.templateMissing(settings.templatePath);
      return false;
    }
    templateFile = fs.openForReading(settings.templatePath);
  }
  // The configuration file's lines go into every render settings file; one
  // that is there but cannot be read gives only the lines around them.
  std::unique_ptr<std::istream> configFile;
  // A null stream means there is no configuration file, and the INI then omits its two comment
  // lines. The empty stream below keeps them for a file that exists but cannot be opened.
  if (anyFileMatches(fs, settings.configPath)) {
    configFile = fs.openForReading(settings.configPath);
    if (!configFile) configFile = std::make_unique<std::istringstream>();
  }
  const ReadFailure failure = writeSceneText(
      {pair.sceneStream(), pair.settingsStream(), pair.scenePath, pair.settingsPath}, settings,
      selection, {templateFile.get(), configFile.get(), platform::localDate()});
  // The path marks the failure, not the reason. Closing the pair discards the partly written files
  // before anything reaches its target.
  if (!failure.path.empty()) {
    reporter.readFailed(failure.path, failure.reason);
    closeOutputPair(pair);
    return false;
  }
  // Reads the configuration file anew, since writeSceneText has already consumed the stream opened
  // above.
  if (!pair.pagePath.empty())
    writePageText(pair.pageStream(), pair.scenePath, pair.settingsPath, settings,
                  configurationLines(fs, settings.configPath), selection);
  if (!commitOutputPair(pair, reporter)) return false;
  reporter.fileWritten(FileKind::Scene, pair.scenePath);
  if (!pair.pagePath.empty()) reporter.fileWritten(FileKind::Page, pair.pagePath);
  return true;
}
