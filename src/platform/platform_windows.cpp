// Windows implementation of the platform services: drive letters, "\" and
// "/" separators, names compared ignoring case, the hidden attribute, entries
// in the order the file system returns them.
#include "platform/platform.h"
#include "platform/platform_shared.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <conio.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

// The C runtime of MinGW would otherwise expand wildcards in the command
// line before main; swatcher expands its patterns itself.
extern "C" {
int _dowildcard = 0;
}

namespace platform {

namespace {

constexpr int kDefaultBottomRow = 25;
constexpr std::size_t kPathLimit = MAX_PATH - 1;
// The exit status Windows gives a program ended by Ctrl+C.
constexpr UINT kControlCExit = 0xC000013A;
// Ctrl+C as _getch reads it: the console is in raw mode during the wait.
constexpr int kControlCKey = 3;

std::string toString(std::string_view text) { return std::string(text); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool hasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// The length of a leading "X:".
std::size_t driveLength(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':' ? 2 : 0;
}

// Everything up to and including the last separator (or the drive).
std::size_t nameStart(std::string_view path) {
  std::size_t last = path.find_last_of("\\/");
  return last == std::string_view::npos ? driveLength(path) : last + 1;
}

DWORD attributesOf(std::string_view path) { return ::GetFileAttributesA(toString(path).c_str()); }

bool isPlainFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
};

bool identityOf(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  identity.volume = info.dwVolumeSerialNumber;
  identity.indexHigh = info.nFileIndexHigh;
  identity.indexLow = info.nFileIndexLow;
  return true;
}

bool identityOf(std::string_view path, FileIdentity& identity) {
  HANDLE handle = ::CreateFileA(toString(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = identityOf(handle, identity);
  ::CloseHandle(handle);
  return known;
}

bool sameIdentity(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// Temporary files not yet renamed into place, removed when Ctrl+C or closing
// the console window ends the program. Fixed slots: the handler runs on a
// thread of its own while the program may be anywhere. Windows refuses to
// delete a file that is still open, so each slot keeps the file's handle,
// and whoever takes it out of the slot first closes it.
constexpr int kTempSlots = 8;
struct TempSlot {
  char path[MAX_PATH];
  void* volatile handle;
  volatile LONG used;
};
TempSlot tempSlots[kTempSlots];
volatile LONG interrupted = 0;

void closeSlotHandle(TempSlot& slot) {
  void* handle = ::InterlockedExchangePointer(&slot.handle, INVALID_HANDLE_VALUE);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

void removeUnfinishedTemps() {
  ::InterlockedExchange(&interrupted, 1);
  for (TempSlot& slot : tempSlots) {
    if (!slot.used) continue;
    closeSlotHandle(slot);
    ::DeleteFileA(slot.path);
    ::InterlockedExchange(&slot.used, 0);
  }
}

BOOL WINAPI onConsoleControl(DWORD) {
  removeUnfinishedTemps();
  // Ends the program as the system's own handler would.
  ::ExitProcess(kControlCExit);
  return TRUE;
}

void installControlHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// Returns the slot that now keeps |handle|, or null when all are taken.
TempSlot* rememberTemp(const std::string& path, HANDLE handle) {
  installControlHandler();
  if (path.size() >= MAX_PATH) return nullptr;
  for (TempSlot& slot : tempSlots) {
    if (slot.used) continue;
    path.copy(slot.path, path.size());
    slot.path[path.size()] = '\0';
    slot.handle = handle;
    ::InterlockedExchange(&slot.used, 1);
    return &slot;
  }
  return nullptr;
}

TempSlot* slotOf(std::string_view path) {
  for (TempSlot& slot : tempSlots)
    if (slot.used && path == slot.path) return &slot;
  return nullptr;
}

void forgetTemp(std::string_view path) {
  if (TempSlot* slot = slotOf(path)) ::InterlockedExchange(&slot->used, 0);
}

}  // namespace

bool matchWildcard(std::string_view pattern, std::string_view name) {
  return matchWildcardWith(pattern, name,
                           [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

bool findFiles(std::string_view pattern, SearchFilter filter, std::vector<DirEntry>& entries) {
  entries.clear();
  std::size_t start = nameStart(pattern);
  std::string directory = toString(pattern.substr(0, start));
  std::string_view namePattern = pattern.substr(start);
  if (namePattern.empty()) return false;

  // The system's own matching would also match the short 8.3 aliases of
  // long names ("*.inc" finds "notes.incl" through "NOTES~1.INC"), so every
  // name of the directory is read and matched here.
  const bool allDirectories = filter == SearchFilter::FilesAndAllDirectories;
  bool wildcard = hasWildcard(namePattern) || allDirectories;
  std::string search = wildcard ? directory + "*" : toString(pattern);
  WIN32_FIND_DATAA found;
  HANDLE handle = ::FindFirstFileA(search.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) return false;
  do {
    std::string_view name(found.cFileName);
    if (name == "." || name == "..") continue;
    DWORD attributes = found.dwFileAttributes;
    const bool anyName = allDirectories && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (wildcard && !anyName && !matchWildcard(namePattern, name)) continue;
    DirEntry entry;
    entry.name = toString(name);
    entry.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isHidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    bool system = (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    bool device = (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
    if (device) continue;
    if (filter == SearchFilter::OrdinaryFiles) {
      if (entry.isDirectory || entry.isHidden || system) continue;
    } else if (allDirectories && !entry.isDirectory && (entry.isHidden || system)) {
      continue;
    } else if (entry.isDirectory && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // A link or junction to a directory is not entered, so walks cannot loop.
      continue;
    }
    entries.push_back(std::move(entry));
  } while (::FindNextFileA(handle, &found));
  ::FindClose(handle);
  return !entries.empty();
}

PathParts splitPath(std::string_view path) {
  while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
  PathParts parts;
  std::size_t drive = driveLength(path);
  parts.drive = toString(path.substr(0, drive));
  std::size_t start = nameStart(path);
  std::string_view last = path.substr(start);
  if (last == "." || last == "..") {
    parts.directory = toString(path.substr(drive));
    return parts;
  }
  parts.directory = toString(path.substr(drive, start - drive));
  splitLastComponent(last, parts);
  return parts;
}

std::string mergePath(std::string_view drive, std::string_view directory, std::string_view name,
                      std::string_view extension) {
  std::string path;
  path.reserve(drive.size() + directory.size() + name.size() + extension.size() + 3);
  path += drive;
  if (drive.size() == 1) path += ':';
  path += directory;
  if (!directory.empty() && !isSeparator(directory.back())) path += '\\';
  path += name;
  if (!extension.empty() && extension.front() != '.') path += '.';
  path += extension;
  return path;
}

char separator() { return '\\'; }

std::size_t maxPathLength() { return kPathLimit; }

bool makeAbsolute(std::string& path) {
  // The system resolves the current drive and its current directory, "."
  // and ".." as text, and turns "/" into "\".
  std::string input = path.empty() ? std::string(".") : path;
  DWORD size = ::GetFullPathNameA(input.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  std::vector<char> buffer(size + 1);
  DWORD length = ::GetFullPathNameA(input.c_str(), size + 1, buffer.data(), nullptr);
  if (length == 0 || length > size) return false;
  std::string result(buffer.data(), length);
  // A trailing separator goes, except after a bare drive ("C:\").
  if (result.size() > 1 && isSeparator(result.back()) && result[result.size() - 2] != ':')
    result.pop_back();
  if (result.size() > maxPathLength()) return false;
  path = std::move(result);
  return true;
}

bool namesIgnoreCase() { return true; }

// Paths begin with a drive or "\\"; "/" always starts an option.
bool slashMayStartPath() { return false; }

std::string storedPathCase(std::string_view path) {
  std::string result = toString(path);
  for (char& c : result) c = lowerAscii(c);
  return result;
}

std::string reportedPathCase(std::string_view path) {
  std::string result = toString(path);
  for (char& c : result) c = upperAscii(c);
  return result;
}

bool entryExists(std::string_view path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool isOrdinaryFile(std::string_view path) { return isPlainFile(attributesOf(path)); }

bool sameExistingFile(std::string_view a, std::string_view b) {
  FileIdentity identityA, identityB;
  return identityOf(a, identityA) && identityOf(b, identityB) && sameIdentity(identityA, identityB);
}

bool isReplaceable(std::string_view path) {
  DWORD attributes = attributesOf(path);
  return isPlainFile(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool createTempBeside(std::string_view target, TempFile& temp) {
  if (interrupted) return false;
  std::string directory = toString(target.substr(0, nameStart(target)));
  // "~" marks the file as temporary; a short name keeps it within the path
  // limit wherever the target itself fits.
  static unsigned counter = 0;
  DWORD seed = ::GetCurrentProcessId() * 2654435761u ^ ::GetTickCount();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "~sw%06lx.tmp",
                  static_cast<unsigned long>((seed + ++counter * 7919u) & 0xFFFFFFu));
    std::string candidate = directory + name;
    HANDLE handle = ::CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
        continue;
      return false;
    }
    temp.path = std::move(candidate);
    temp.handle = reinterpret_cast<std::intptr_t>(handle);
    rememberTemp(temp.path, handle);
    return true;
  }
  return false;
}

bool writeTemp(TempFile& temp, const char* data, std::size_t size) {
  if (temp.handle == kNoHandle || interrupted) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(temp.handle);
  // Text files end their lines in CR LF, as the C runtime's text mode would.
  std::string text;
  text.reserve(size + size / 16);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') text.push_back('\r');
    text.push_back(data[i]);
  }
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    left -= written;
  }
  return true;
}

bool closeTemp(TempFile& temp) {
  if (temp.handle == kNoHandle) return true;
  HANDLE handle = reinterpret_cast<HANDLE>(temp.handle);
  temp.handle = kNoHandle;
  if (TempSlot* slot = slotOf(temp.path)) {
    // The console handler may have closed it already.
    void* kept = ::InterlockedExchangePointer(&slot->handle, INVALID_HANDLE_VALUE);
    return kept != INVALID_HANDLE_VALUE && ::CloseHandle(kept) != 0;
  }
  return ::CloseHandle(handle) != 0;
}

bool replaceFile(std::string_view from, std::string_view to) {
  if (interrupted) return false;
  std::string source = toString(from);
  std::string target = toString(to);
  // The new file takes over the old one's hidden, system and archive marks.
  DWORD old = ::GetFileAttributesA(target.c_str());
  DWORD keep = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (old != INVALID_FILE_ATTRIBUTES && (old & keep) != 0)
    ::SetFileAttributesA(source.c_str(), old & keep);
  bool renamed = ::MoveFileExA(source.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (renamed) forgetTemp(from);
  return renamed;
}

bool deleteFile(std::string_view path) {
  bool removed = ::DeleteFileA(toString(path).c_str()) != 0;
  forgetTemp(path);
  return removed;
}

// A closed standard handle is never handed to a file opened later.
void guardStandardStreams() {}

// All console text goes to standard output here.
bool noticesOnErrorStream() { return false; }

bool stdoutIsTerminal() {
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The program keeps the conventions it was first written for on Windows:
// no second channel for questions or problems, and its own exit statuses.
bool terminalAttached() { return false; }

std::string lastErrorText() { return std::strerror(errno); }

bool posixConventions() { return false; }

bool openKeyboard() {
  // The console's own input, also when standard input is redirected (the
  // overwrite answers may come from a file while keys come from the user).
  static const bool available = [] {
    HANDLE input =
        ::CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return false;
    DWORD mode;
    bool console = ::GetConsoleMode(input, &mode) != 0;
    ::CloseHandle(input);
    return console;
  }();
  return available;
}

int consoleBottomRow() {
  // The window's height: the window's bottom row in the screen buffer grows
  // as the buffer scrolls, but a page is what the window shows.
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info) &&
      info.srWindow.Bottom >= info.srWindow.Top)
    return info.srWindow.Bottom - info.srWindow.Top + 1;
  return kDefaultBottomRow;
}

void waitForKey() {
  if (!openKeyboard()) return;
  int key = ::_getch();
  // Function and arrow keys arrive as two codes.
  if (key == 0 || key == 0xE0) ::_getch();
  if (key == kControlCKey) {
    removeUnfinishedTemps();
    ::ExitProcess(kControlCExit);
  }
}

std::string localDate() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04u", static_cast<unsigned>(now.wMonth),
                static_cast<unsigned>(now.wDay), static_cast<unsigned>(now.wYear));
  return buffer;
}

std::string programPath(const char* argv0) {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
  std::string path = argv0 ? argv0 : "swatcher.exe";
  makeAbsolute(path);
  return path;
}

bool searchesConfigDirectories() { return false; }

unsigned processorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace platform
