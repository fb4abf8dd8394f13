// Where the samples of a built-in scene appear in the frames POV-Ray
// renders from it, and the names POV-Ray gives those frame files.
#ifndef SWATCHER_SCENE_FRAME_IMAGES_H_
#define SWATCHER_SCENE_FRAME_IMAGES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_settings.h"

// A rectangle of a frame, in fractions of the frame's width and height,
// measured from its top left corner. A cell of an outer column or row may
// reach a little beyond the frame.
struct FrameRect {
  double left = 0;
  double top = 0;
  double width = 1;
  double height = 1;
};

// Columns and rows of the samples on one frame: 4 x 3, 7 x 5 and 12 x 9 for
// the grids, 1 x 1 for the single layout and for a template.
struct FrameGrid {
  std::uint32_t columns = 1;
  std::uint32_t rows = 1;
};
FrameGrid frameGridFor(LayoutMode layout);

// The cell of sample |cell| (counted from 0, row by row) on a frame of the
// built-in |layout|: the sample's tile with half the gap to its neighbours
// on every side, as the scene's camera projects it. The whole frame for the
// single layout, for a template and for a cell beyond the grid.
// The fractions hold for any image size; POV-Ray stretches the view to the
// size it renders.
FrameRect cellRect(LayoutMode layout, std::uint32_t cell);

// How the frames of an animation are named: the directory (empty or ending
// in '/'), the base name and the extension. |written| is false when the
// render settings switch file output off.
struct FrameNaming {
  std::string directory;
  std::string base;
  std::string extension = ".png";
  bool written = true;
};

// The naming POV-Ray uses for the scene named |sceneBase| (no directory, no
// extension) given the lines of a render settings file that come before the
// program's own lines: the last Output_File_Type, Output_File_Name and
// Output_To_File lines win, as do the +F, -F and +O switches.
FrameNaming frameNamingFor(std::string_view sceneBase, const std::vector<std::string>& iniLines);

// The file name of frame |frame| (1 to |finalFrame|) of a cyclic animation:
// the base name alone when there is one frame, else the base name and the
// frame number padded with zeros to the width of |finalFrame| + 1, which is
// how POV-Ray counts the frames of a cyclic animation.
std::string frameFileName(const FrameNaming& naming, std::uint32_t frame, std::uint32_t finalFrame);

// True for the frame formats browsers show (PNG, JPEG, BMP).
bool browserShows(const FrameNaming& naming);

#endif  // SWATCHER_SCENE_FRAME_IMAGES_H_
