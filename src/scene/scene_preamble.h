// The head of a built-in scene: header comment, standard includes, sample
// geometry, lights, sample-number defaults, the sources' includes and, for
// the grids, the grid constants and the heads of the placement loops.
#ifndef SWATCHER_SCENE_SCENE_PREAMBLE_H_
#define SWATCHER_SCENE_SCENE_PREAMBLE_H_

#include <cstdint>
#include <ostream>
#include <string_view>

#include "base/run_settings.h"
#include "catalogue/selection.h"

// Images needed for |sampleCount| samples at |samplesPerImage| per image.
std::uint32_t imageCountFor(std::uint32_t sampleCount, std::uint32_t samplesPerImage);

// |settingsPath| names the scene's render settings file; |date| is the
// creation date as "%m/%d/%Y". The scene shows the names of |selection|.
void writeScenePreamble(std::ostream& out, std::string_view settingsPath,
                        const RunSettings& settings, const Selection& selection,
                        std::string_view date);

#endif  // SWATCHER_SCENE_SCENE_PREAMBLE_H_
