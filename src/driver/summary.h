// The closing sentence of a run: what was found and written.
#ifndef SWATCHER_DRIVER_SUMMARY_H_
#define SWATCHER_DRIVER_SUMMARY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "driver/console.h"
#include "driver/run_settings.h"

// Width at which the summary sentence is wrapped.
constexpr std::size_t kSummaryWidth = 70;

// The summary sentence for the counters and paths of |settings|.
std::string composeSummary(const RunSettings& settings);

// Writes |sentence| wrapped at kSummaryWidth, each line indented by one
// blank, with an empty line before and after.
void printWrapped(std::string_view sentence, Console& console);

void printSummary(const RunSettings& settings, Console& console);

#endif  // SWATCHER_DRIVER_SUMMARY_H_
