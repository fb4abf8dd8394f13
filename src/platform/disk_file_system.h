// The file system of the running program: the FileSystem interface on the
// platform services.
#ifndef SWATCHER_PLATFORM_DISK_FILE_SYSTEM_H_
#define SWATCHER_PLATFORM_DISK_FILE_SYSTEM_H_

#include "base/file_system.h"

// The one disk file system of the process.
FileSystem& diskFileSystem();

#endif  // SWATCHER_PLATFORM_DISK_FILE_SYSTEM_H_
