// The course of one run: settings, collecting, writing, summary.
#ifndef SWATCHER_DRIVER_PROGRAM_H_
#define SWATCHER_DRIVER_PROGRAM_H_

#include <string>
#include <vector>

#include "base/file_system.h"
#include "driver/console.h"

// Runs the program on |words| (words[0] is the program's own full path).
// Returns the exit status. Where the system's conventions hold: 0 after a
// completed run in which nothing failed and after the usage screen asked
// for or the version line, 1 when a file could not be read, created or
// written, 2 after a refused command line or one with nothing to do.
// Elsewhere 1 after a completed run and 0 otherwise. Every file is reached
// through |fs|.
int runProgram(const std::vector<std::string>& words, Console& console, FileSystem& fs);

// The entry point: the process's arguments on the standard console.
int runProgram(int argc, char** argv);

#endif  // SWATCHER_DRIVER_PROGRAM_H_
