// The closing sentence of a run: what was found and written.
#ifndef SWATCHER_DRIVER_SUMMARY_H_
#define SWATCHER_DRIVER_SUMMARY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_settings.h"
#include "driver/console.h"

// Width at which the summary sentence is wrapped.
constexpr std::size_t kSummaryWidth = 70;

// What a run found and wrote, added up by the driver from the stages' results.
struct RunCounts {
  std::uint32_t directoriesWithHits = 0;
  std::uint32_t filesFound = 0;
  std::uint32_t namesFound = 0;
  std::uint32_t namesListed = 0;
  std::uint32_t namesRendered = 0;
  std::uint32_t listFilesWritten = 0;
  std::uint32_t sceneFilesWritten = 0;
};

// The summary sentence for the paths of |settings| and the counts |n|.
std::string composeSummary(const RunSettings& settings, const RunCounts& n);

// Writes |sentence| wrapped at kSummaryWidth, each line indented by one
// blank, with an empty line before and after.
void printWrapped(std::string_view sentence, Console& console);

void printSummary(const RunSettings& settings, const RunCounts& counts, Console& console);

#endif  // SWATCHER_DRIVER_SUMMARY_H_
