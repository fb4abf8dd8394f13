// The tail of a built-in scene: the labelled sample object and its placement,
// the ends of the grid loops, the backdrop, the camera and the grey plane.
#ifndef SWATCHER_SCENE_SAMPLE_OBJECT_H_
#define SWATCHER_SCENE_SAMPLE_OBJECT_H_

#include <ostream>

#include "base/run_settings.h"

void writeSampleObject(std::ostream& out, const RunSettings& settings);

#endif  // SWATCHER_SCENE_SAMPLE_OBJECT_H_
