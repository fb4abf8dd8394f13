// Which scene files and render settings files a run writes, and how each
// pair is opened (asking before existing files are replaced) and committed.
#ifndef SWATCHER_SCENE_OUTPUT_PAIRS_H_
#define SWATCHER_SCENE_OUTPUT_PAIRS_H_

#include <string>

#include "catalogue/catalogue.h"
#include "collect/output_file.h"
#include "driver/console.h"
#include "driver/run_settings.h"

// A scene file and its render settings file, written together, and with
// "/G" the catalogue page as a third file. All replace their targets only
// when all were written completely.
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
// the catalogue page when |settings| asks for one.
// Returns false when the user declined or a file cannot be created; nothing
// is then left behind and existing files are untouched.
bool openOutputPair(TPOVFile& pair, const std::string& scenePath, const std::string& settingsPath,
                    RunSettings& settings, Console& console);

// Puts both written files in place. Returns false, reporting the file that
// could not be written, when either is incomplete; both targets then stay.
bool commitOutputPair(TPOVFile& pair, Console& console);

// Drops whatever of the pair was not committed.
void closeOutputPair(TPOVFile& pair);

// The refusal shown when an output's render settings file would be the
// configuration file.
void printNameRefusal(const std::string& outputPath, Console& console);

// The refusal shown when an output would replace the template.
void printTemplateRefusal(Console& console);

// Plans and writes every scene file of the run.
void writeScenes(RunSettings& settings, const TIncludesListList& catalogue, Console& console);

#endif  // SWATCHER_SCENE_OUTPUT_PAIRS_H_
