// The version line and the usage screen.
#ifndef SWATCHER_DRIVER_USAGE_H_
#define SWATCHER_DRIVER_USAGE_H_

#include <string_view>

#include "catalogue/catalogue.h"
#include "driver/console.h"
#include "driver/version.h"

// Appends the lines of the usage screen to |lines|.
void usageLines(TStringList& lines);

// Writes the usage screen, every line counted for the page prompt.
void printUsage(Console& console);

#endif  // SWATCHER_DRIVER_USAGE_H_
