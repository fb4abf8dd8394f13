// The POV-Ray INI file beside every scene file: the configuration file's
// lines, then size, antialiasing and the animation frames and clock.
#ifndef SWATCHER_SCENE_RENDER_SETTINGS_H_
#define SWATCHER_SCENE_RENDER_SETTINGS_H_

#include <cstdint>
#include <ostream>
#include <string_view>

#include "base/run_settings.h"

// Copies every line of the text file at |path| to |out|, lines longer than
// the text line limit in pieces. Returns false when the file cannot be read.
bool copyTextLines(std::string_view path, std::ostream& out);

void writeRenderSettings(std::ostream& out, std::string_view scenePath, const RunSettings& settings,
                         std::uint32_t imageCount);

#endif  // SWATCHER_SCENE_RENDER_SETTINGS_H_
