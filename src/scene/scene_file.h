// One scene file and its render settings file: the built-in scene (preamble,
// selection block, sample object) or the user's template around the block.
#ifndef SWATCHER_SCENE_SCENE_FILE_H_
#define SWATCHER_SCENE_SCENE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "driver/console.h"
#include "driver/run_settings.h"
#include "scene/output_pairs.h"

// Number of names the scene file for |scope| and |index| shows.
std::uint32_t sampleCountFor(const TIncludesListList& catalogue, SelectionScope scope,
                             std::size_t index);

// Writes the scene text to |scene| and the render settings to |ini|.
// |templateText| is the template for the Template layout, else unused.
void writeSceneText(std::ostream& scene, std::ostream& ini, std::string_view scenePath,
                    std::string_view settingsPath, const RunSettings& settings,
                    const TIncludesListList& catalogue, std::size_t index, SelectionScope scope,
                    std::istream* templateText, std::string_view date);

// Writes the catalogue page of the scene at |scenePath|. |configLines| are
// the configuration file's lines, which decide the frame file names.
void writePageText(std::ostream& out, std::string_view scenePath, std::string_view settingsPath,
                   const RunSettings& settings, const std::vector<std::string>& configLines,
                   const TIncludesListList& catalogue, std::size_t index, SelectionScope scope);

// Writes and commits the open |pair|, then counts it and reports it.
// Returns false when the template is missing or the pair could not be
// written; nothing is then counted.
bool writeSceneFile(RunSettings& settings, const TIncludesListList& catalogue, TPOVFile& pair,
                    std::size_t index, SelectionScope scope, Console& console);

#endif  // SWATCHER_SCENE_SCENE_FILE_H_
