// The POV-Ray INI file beside every scene file: the configuration file's
// lines, then size, antialiasing and the animation frames and clock.
#ifndef SWATCHER_SCENE_RENDER_SETTINGS_H_
#define SWATCHER_SCENE_RENDER_SETTINGS_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "base/run_settings.h"

// Copies every line of |in| to |out|, lines longer than the text line limit
// in pieces. Returns the system's reason when reading failed midway, else "".
std::string copyTextLines(std::istream& in, std::ostream& out);

// Writes the INI file for the scene at |scenePath|; the lines of
// |configText|, when given, come first. Returns the system's reason when the
// configuration text could not be read, else "".
std::string writeRenderSettings(std::ostream& out, std::string_view scenePath,
                                const RunSettings& settings, std::uint32_t imageCount,
                                std::istream* configText);

#endif  // SWATCHER_SCENE_RENDER_SETTINGS_H_
