// One scene file and its render settings file: the built-in scene (preamble,
// selection block, sample object) or the user's template around the block.
#ifndef SWATCHER_SCENE_SCENE_FILE_H_
#define SWATCHER_SCENE_SCENE_FILE_H_

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/reporter.h"
#include "base/run_settings.h"
#include "catalogue/selection.h"
#include "scene/scene_pair.h"

// Where one scene's text goes: the two streams and the paths of their files.
struct SceneStreams {
  std::ostream& scene;
  std::ostream& ini;
  std::string_view scenePath;
  std::string_view settingsPath;
};

// A file read while a scene file was written, and why reading it failed.
struct ReadFailure {
  std::string path;
  std::string reason;
};

// What one scene's text is made from besides the settings and the names.
struct SceneInputs {
  std::istream* templateText = nullptr;  // the template of a Template layout run
  std::istream* configText = nullptr;    // the configuration file, when there is one
  std::string_view date;                 // the creation date as "%m/%d/%Y"
};

// Writes the scene text and the render settings for the names of
// |selection|. Returns the template or configuration file that could not be
// read (an empty path when both were read); the pair is then not to be kept.
ReadFailure writeSceneText(const SceneStreams& out, const RunSettings& settings,
                           const Selection& selection, const SceneInputs& in);

// Writes the catalogue page of the scene at |scenePath|. |configLines| are
// the configuration file's lines, which decide the frame file names.
void writePageText(std::ostream& out, std::string_view scenePath, std::string_view settingsPath,
                   const RunSettings& settings, const std::vector<std::string>& configLines,
                   const Selection& selection);

// Writes and commits the open |pair| and reports it. Returns false when the
// template is missing or the pair could not be written.
bool writeSceneFile(FileSystem& fs, const RunSettings& settings, const Selection& selection,
                    TPOVFile& pair, Reporter& reporter);

#endif  // SWATCHER_SCENE_SCENE_FILE_H_
