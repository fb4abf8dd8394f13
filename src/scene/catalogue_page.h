// The catalogue page: one self-contained HTML file beside a scene file that
// shows every name of the scene as a thumbnail cut from the frame POV-Ray
// renders it on, with its source file, grouped and searchable.
#ifndef SWATCHER_SCENE_CATALOGUE_PAGE_H_
#define SWATCHER_SCENE_CATALOGUE_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "base/run_settings.h"
#include "catalogue/selection.h"
#include "scene/frame_images.h"

// What the page needs to know about its scene besides the names.
struct CataloguePage {
  std::string sceneBase;     // the scene's file name without extension
  std::string settingsFile;  // the render settings file name, for the povray command
  LayoutMode layout = LayoutMode::Grid4x3;
  std::uint32_t samplesPerImage = 12;
  std::uint32_t imageWidth = 320;
  std::uint32_t imageHeight = 240;
  std::string kindPlural = "textures";  // what the names are, in the summary line
  bool listGroups = false;              // the names came from list files: one heading per list file
  FrameNaming naming;
};

// |text| with the characters that could end a text or attribute in HTML
// (& < > " ') as entities, and control characters replaced.
std::string htmlEscape(std::string_view text);

// |path| as a relative URL: every byte but letters, digits, "-._~" and "/"
// percent-encoded. A path with a drive letter becomes a file: URL.
std::string urlForPath(std::string_view path);

// Writes the page for the names of |selection|, in scene order.
void writeCataloguePage(std::ostream& out, const CataloguePage& page, const Selection& selection);

#endif  // SWATCHER_SCENE_CATALOGUE_PAGE_H_
