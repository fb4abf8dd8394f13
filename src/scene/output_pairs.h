// Which scene files and render settings files a run writes: one pair for the
// output path, or with a "*" name one pair per source or per list file.
#ifndef SWATCHER_SCENE_OUTPUT_PAIRS_H_
#define SWATCHER_SCENE_OUTPUT_PAIRS_H_

#include "base/file_system.h"
#include "base/reporter.h"
#include "base/run_settings.h"
#include "catalogue/catalogue.h"

// Plans and writes every scene file of the run. Returns the pairs written
// and the names they show.
WriteCounts writeScenes(FileSystem& fs, const RunSettings& settings,
                        const TIncludesListList& catalogue, Reporter& reporter);

#endif  // SWATCHER_SCENE_OUTPUT_PAIRS_H_
