// The services swatcher takes from the operating system. One implementation
// per system (platform_posix.cpp, platform_windows.cpp); nothing else in the
// program includes a system header.
#ifndef SWATCHER_PLATFORM_PLATFORM_H_
#define SWATCHER_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entry of a file search.
struct DirEntry {
  std::string name;
  bool isDirectory = false;
  bool isHidden = false;
};

// Which entries a file search returns.
enum class SearchFilter {
  OrdinaryFiles,        // ordinary files only, no hidden ones
  FilesAndDirectories,  // directories as well, hidden ones included
  // The ordinary files that OrdinaryFiles gives, and every directory
  // whatever its name, hidden ones included: a walk's view of a directory
  // from a single listing.
  FilesAndAllDirectories,
};

// Lists the entries whose names match the name part of |pattern| ("*" and "?"
// wildcards) in the pattern's directory. Returns false, with |entries| empty,
// when nothing matches or the directory cannot be read.
bool findFiles(std::string_view pattern, SearchFilter filter, std::vector<DirEntry>& entries);

// True when |name| matches the wildcard |pattern| as the system's own file
// search would match it, under the system's case rule.
bool matchWildcard(std::string_view pattern, std::string_view name);

// A path taken apart. |drive| is always empty where the system has no drives;
// |directory| keeps its trailing separator; |extension| keeps its dot.
struct PathParts {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};

// Splits |path| (leading blanks skipped) into its four parts.
PathParts splitPath(std::string_view path);

// Joins the four parts, putting a separator behind a non-empty directory and
// a dot before an extension that lacks one.
std::string mergePath(std::string_view drive, std::string_view directory, std::string_view name,
                      std::string_view extension);

// The preferred directory separator.
char separator();

// Makes |path| absolute in place, resolving "." and ".." as text. Returns
// false, leaving |path| unchanged, when the result would exceed the system's
// path limit or the current directory is unknown.
bool makeAbsolute(std::string& path);

// True when |path| is within the system's limit on path length (the limit of
// its absolute form where the system counts that).
bool pathFits(std::string_view path);

// True when the system compares file names ignoring letter case.
bool namesIgnoreCase();

// True when an absolute path may begin with "/", so that a command-line word
// beginning with "/" may be a path rather than an option.
bool slashMayStartPath();

// True when the command shell expands wildcard patterns before the program
// starts, so that further plain words are more files to scan; otherwise they
// are ignored.
bool shellExpandsPatterns();

// The form in which a path is stored as a catalogue key and listed (the
// scanner and the list reader apply it).
std::string storedPathCase(std::string_view path);
// Turns |path| into storedPathCase(|path|) in place, copying nothing.
void makeStoredPathCase(std::string& path);

// The form in which a path is shown in the "Written ... file" report lines.
std::string reportedPathCase(std::string_view path);

// True when something (a file, directory, link or other entry) exists at
// |path|, without following a final symbolic link.
bool entryExists(std::string_view path);

// True when an ordinary file exists at |path|, hidden or not.
bool isOrdinaryFile(std::string_view path);

// Opens the file at |path| for reading when it is an ordinary file; null
// when it cannot be opened or is anything else. The open never waits (a FIFO
// or device put in the file's place is refused, not waited on). A failed
// read throws std::ios_base::failure carrying the system's reason.
std::unique_ptr<std::streambuf> openOrdinaryFile(std::string_view path);

// Where the system allows, openOrdinaryFile keeps the directory of the file
// it opened last on each thread, and opens the next file of that directory
// by its name in it. This lets go of every such directory, so that a
// directory since renamed and replaced under its path is not read from: a
// run begins with it.
void forgetReadingDirectories();

// True when the two paths name one existing file.
bool sameExistingFile(std::string_view a, std::string_view b);

// |path| made absolute with the links of its directory resolved (the last
// component stays as it is); |path| itself when the directory is unknown.
std::string resolvedDirectoryPath(std::string_view path);

// True when an existing |path| may be replaced: an ordinary file with write
// permission. Also false for a read-only file when running as administrator.
bool isReplaceable(std::string_view path);

// The names of all entries of |directory| (a path ending in a separator,
// or empty for the current directory), whatever they are, hidden ones
// included. Returns false where they cannot be listed.
bool listEntryNames(std::string_view directory, std::vector<std::string>& names);

// A temporary file beside a target, open for writing. |handle| is the
// system's handle to it (a file descriptor, a HANDLE), kNoHandle once closed.
// |path| is empty for a file that has no name until it is put in place
// (where the system can make such files): nothing is left of it whatever
// ends the program.
constexpr std::intptr_t kNoHandle = -1;
struct TempFile {
  std::string path;
  std::intptr_t handle = kNoHandle;
  // Decided once, when the file is created: the path it is renamed to,
  // whether something was there, and the permissions it gets.
  std::string target;
  bool replaces = false;
  unsigned mode = 0;
};

// Where a file written to |path| really goes: |path| itself, or the file a
// symbolic link at |path| names. Returns false, with the reason in |why|,
// for a link that is not followed: one in a sticky directory owned by
// neither the directory's owner nor this user (the kernel's rule for
// protected links). |absent| tells that nothing at all (no file, no link)
// was at |path|; it is false where that is not known.
bool resolveTarget(std::string_view path, std::string& real, std::string& why, bool& absent);

// Creates a new, empty, unique file in the directory of |target| (a path
// resolveTarget gave; it is not resolved again) and keeps it open in |temp|.
// |absent| says that resolveTarget has just found nothing at |target|, so
// that it is not looked at again. Returns false when the directory is not
// writable. Until it is renamed or deleted, the file is removed when a
// fatal signal (Ctrl+C) ends the program. Its name fits wherever the
// target's name fits.
bool createTempBeside(std::string_view target, TempFile& temp, bool absent = false);

// Writes |size| bytes of text to the open |temp|, each line feed as the
// system's line end. Returns false when not everything could be written.
bool writeTemp(TempFile& temp, const char* data, std::size_t size);

// Gives |temp| its permissions (those of the file it replaces, without the
// set-user and set-group bits) and closes its handle. A file that replaces
// an existing one is written through to the disk first, so that a crash
// cannot leave an empty file where a good one was; a new file, which has no
// good file to lose, is not. A file without a name keeps its handle open
// until installTogether names it or discardTemp drops it. Returns false
// when written data could not be kept.
bool closeTemp(TempFile& temp);

// Closes |temp| if it is open and removes it; its target stays as it was.
void discardTemp(TempFile& temp);

// Puts the closed |temps| in place of their targets, all or none: fatal
// signals wait until the last is in place, and when one cannot be put in
// place (its target became read-only, or a new target appeared meanwhile)
// the targets already replaced get their old files back. The directories
// where an existing file was replaced are written through to the disk.
// Returns false with |failed| the index of the file that could not be put
// in place; the temporary files are then removed.
bool installTogether(const std::vector<TempFile*>& temps, std::size_t& failed);

// True when installTogether may run on several threads at once: a fatal
// signal then waits for every commit under way, whichever thread it reaches.
bool commitsFromManyThreads();

// For tests: |hook| is called with the index of each file installTogether
// has just put in place (null: none).
void setInstallHook(void (*hook)(std::size_t installed));

// For tests: whether createTempBeside makes files without a name for new
// targets where the system can (the default), or always named ones, as on
// systems that cannot.
void setUnnamedTemps(bool allowed);

// Removes the file at |path|.
bool deleteFile(std::string_view path);

// Sets the process up at the start of a run: an interrupt (Ctrl+C) is
// handled alike wherever it comes, and the console shows the program's text.
void prepareProcess();

// The command-line words, the first being the program's own full path
// (programPath), all as the program's text (UTF-8 on Windows).
std::vector<std::string> commandLine(int argc, char** argv);

// Puts the null device on every standard descriptor (input, output, error)
// that the program was started with closed, so that no file opened later
// takes its number and receives the console's text.
void guardStandardStreams();

// True when messages about input passed over go to the error stream (on
// systems whose tools keep diagnostics apart from their output).
bool noticesOnErrorStream();

// The system's reason for the last failed call on this thread, as a text
// ("Permission denied").
std::string lastErrorText();

// True when standard output is an interactive terminal.
bool stdoutIsTerminal();

// True when someone can answer at a terminal: standard input is one, or the
// process has a controlling terminal.
bool terminalAttached();

// True where the command line follows the system's usual conventions beside
// the program's own: "--" ends the options, "--yes" and "--no-clobber"
// answer overwrite questions, problems are also told on standard error, and
// the exit status is 0 for success, 1 after a file error, 2 for a refused
// command line.
bool posixConventions();

// Prepares reading single keys from the keyboard. Returns false when there is
// no keyboard to read from (no terminal); the page prompt is then never shown.
bool openKeyboard();

// The number of the console's bottom row, counted from 1 (25 when unknown).
int consoleBottomRow();

// Waits for one key press without echo.
void waitForKey();

// Today's local date as "%m/%d/%Y".
std::string localDate();

// The running program's own full path; |argv0| is the fallback.
std::string programPath(const char* argv0);

// True when the configuration file is also looked for in the user's and the
// system's configuration directories, not only beside the program.
bool searchesConfigDirectories();

// How many processors this process may run on (at least 1).
unsigned processorCount();

// The processor the calling thread runs on now, -1 where the system does not
// tell.
int currentProcessor();

// Moves the calling thread to the processor that comes |worker| + 1 places
// after processor |from| among those this process may run on, and leaves it
// free to go elsewhere from there. Threads that start together are otherwise
// at times left on one processor while another stays idle. Does nothing with
// a single processor or where the system has no way.
void spreadThread(int from, unsigned worker);

// Gives the calling thread a table of open files of its own, where the system
// allows it: a worker thread that opens, reads and closes its files itself
// then does not share the table's lock and counts with the other threads.
// Files this thread opens afterwards are not seen by other threads.
void ownFileTable();

}  // namespace platform

#endif  // SWATCHER_PLATFORM_PLATFORM_H_
