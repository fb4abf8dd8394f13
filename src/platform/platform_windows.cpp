// Windows implementation of the platform services: drive letters, "\" and
// "/" separators, names compared ignoring case, the hidden attribute, entries
// in the order the file system returns them. Paths are UTF-8 inside the
// program; they reach the system through its wide ("W") functions, in the
// "\\?\" form when they are longer than the classic 260 characters.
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
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ios>
#include <iostream>
#include <streambuf>
#include <system_error>
#include <thread>

// The C runtime of MinGW would otherwise expand wildcards in the command
// line before main; swatcher expands its patterns itself.
extern "C" {
int _dowildcard = 0;
}

namespace platform {

namespace {

constexpr int kDefaultBottomRow = 25;
// The longest path the wide functions take, in UTF-16 units without the
// terminator, and the length from which a path needs the "\\?\" form: a
// directory path must leave room for an 8.3 name (MAX_PATH - 12).
constexpr std::size_t kWidePathLimit = 32767 - 1;
constexpr std::size_t kClassicPathLimit = MAX_PATH - 12;
// The exit status Windows gives a program ended by Ctrl+C.
constexpr UINT kControlCExit = 0xC000013A;
// Ctrl+C as _getch reads it: the console is in raw mode during the wait.
constexpr int kControlCKey = 3;

std::string toString(std::string_view text) { return std::string(text); }

// |text| as UTF-16. Text that is not UTF-8 (a list file written in the ANSI
// code page by an older program) is read in the ANSI code page instead.
std::wstring widen(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  UINT codePage = CP_UTF8;
  int size = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size == 0) {
    codePage = CP_ACP;
    size = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  }
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), size);
  return result;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return std::string();
  int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
  return result;
}

// The system's absolute form of |path|: current drive and directory put in,
// "." and ".." resolved, "/" turned into "\". Empty when it has none.
std::wstring fullPathOf(const std::wstring& path) {
  DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::wstring();
  std::wstring buffer(size, L'\0');
  DWORD length = ::GetFullPathNameW(path.c_str(), size, buffer.data(), nullptr);
  if (length == 0 || length >= size) return std::wstring();
  buffer.resize(length);
  return buffer;
}

bool hasLongPrefix(std::wstring_view path) { return path.substr(0, 4) == L"\\\\?\\"; }

// |path| as the wide functions take it. A path whose absolute form is short
// goes as it is; a longer one goes absolute with the "\\?\" prefix
// ("\\?\UNC\" for a share), which lifts the 260-character limit. The
// absolute form counts because a short relative path may be long once the
// current directory is put in front of it.
std::wstring systemPath(std::string_view path) {
  std::wstring wide = widen(path);
  if (hasLongPrefix(wide)) return wide;
  std::wstring full = fullPathOf(wide);
  if (full.size() < kClassicPathLimit) return wide;
  if (full.substr(0, 2) == L"\\\\") return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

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

DWORD attributesOf(std::string_view path) { return ::GetFileAttributesW(systemPath(path).c_str()); }

// errno for the system's last error, so that lastErrorText names it.
void keepError(DWORD error) {
  errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
          : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                  error == ERROR_LOCK_VIOLATION
              ? EACCES
              : EIO;
}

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
  HANDLE handle = ::CreateFileW(systemPath(path).c_str(), 0,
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
  wchar_t path[kWidePathLimit + 1];
  void* volatile handle;
  volatile LONG used;
};
TempSlot tempSlots[kTempSlots];
volatile LONG interrupted = 0;
// Set while the files of a pair are put in place; Ctrl+C then waits.
volatile LONG committing = 0;
volatile LONG interruptPending = 0;

void closeSlotHandle(TempSlot& slot) {
  void* handle = ::InterlockedExchangePointer(&slot.handle, INVALID_HANDLE_VALUE);
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

void removeUnfinishedTemps() {
  ::InterlockedExchange(&interrupted, 1);
  for (TempSlot& slot : tempSlots) {
    if (!slot.used) continue;
    closeSlotHandle(slot);
    ::DeleteFileW(slot.path);
    ::InterlockedExchange(&slot.used, 0);
  }
}

// Text for a console window, written as UTF-16 so that the window shows
// names in any script whatever its code page (the C runtime would read the
// UTF-8 bytes in the code page of its locale). Into a pipe or a file the
// program's streams stay as they are.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(text_, text_ + sizeof text_); }

 protected:
  int_type overflow(int_type c) override {
    if (!send()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return send() ? 0 : -1; }

 private:
  // Writes the buffered text but an unfinished UTF-8 sequence at its end,
  // which waits for the rest of its bytes.
  bool send() {
    std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    std::size_t complete = size;
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
      unsigned char byte = static_cast<unsigned char>(text_[size - back]);
      if ((byte & 0xC0) == 0x80) continue;
      std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (length > back) complete = size - back;
      break;
    }
    std::wstring wide = widen(std::string_view(text_, complete));
    DWORD written = 0;
    bool sent = wide.empty() || ::WriteConsoleW(console_, wide.data(),
                                                static_cast<DWORD>(wide.size()), &written, nullptr);
    std::copy(text_ + complete, text_ + size, text_);
    setp(text_, text_ + sizeof text_);
    pbump(static_cast<int>(size - complete));
    return sent;
  }

  HANDLE console_;
  char text_[4096];
};

// Puts |stream| on a console buffer when |handle| is a console window.
void writeToConsole(std::ostream& stream, DWORD handle) {
  HANDLE console = ::GetStdHandle(handle);
  DWORD mode;
  if (console == nullptr || console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode))
    return;
  // Never destroyed: the standard streams are flushed into it after the
  // last static object has gone.
  ConsoleBuffer* buffer = new ConsoleBuffer(console);
  stream.flush();
  stream.rdbuf(buffer);
}

// Ctrl+C, Ctrl+Break or closing the console window, wherever the program is:
// at a prompt, while writing, or in between. Unfinished temporary files go,
// and the program ends as the system's own handler would end it.
[[noreturn]] void endByInterrupt() {
  removeUnfinishedTemps();
  ::ExitProcess(kControlCExit);
}

BOOL WINAPI onConsoleControl(DWORD) {
  if (committing) {
    ::InterlockedExchange(&interruptPending, 1);
    // The main thread ends the program once its files are in place; this
    // handler thread waits for that.
    for (;;) ::Sleep(INFINITE);
  }
  endByInterrupt();
}

// Returns the slot that now keeps |handle|, or null when all are taken.
TempSlot* rememberTemp(const std::wstring& path, HANDLE handle) {
  if (path.size() > kWidePathLimit) return nullptr;
  for (TempSlot& slot : tempSlots) {
    if (slot.used) continue;
    path.copy(slot.path, path.size());
    slot.path[path.size()] = L'\0';
    slot.handle = handle;
    ::InterlockedExchange(&slot.used, 1);
    return &slot;
  }
  return nullptr;
}

TempSlot* slotOf(std::string_view path) {
  std::wstring wide = systemPath(path);
  for (TempSlot& slot : tempSlots)
    if (slot.used && wide == slot.path) return &slot;
  return nullptr;
}

void forgetTemp(std::string_view path) {
  if (TempSlot* slot = slotOf(path)) ::InterlockedExchange(&slot->used, 0);
}

// Wildcards as the system's own search reads them: a "*" before a "." stops
// at the name's last dot, a "." before "*", "?" or the end also matches the
// end of a name without extension ("noext.*" finds "noext", "*." finds the
// names without a dot), and a "?" matches one character other than a dot,
// or nothing at a dot or the end. Letter case is compared by the system's
// rule. Only long names are matched: a search by the system would also
// match their short 8.3 aliases ("*.inc" would find "notes.incl" through
// "NOTES~1.INC").
constexpr wchar_t kDosStar = 1;
constexpr wchar_t kDosQuestion = 2;
constexpr wchar_t kDosDot = 3;

std::wstring upperCase(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring dosPattern(std::wstring_view pattern) {
  std::wstring result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    wchar_t c = pattern[i];
    wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
    if (c == L'?') {
      result += kDosQuestion;
    } else if (c == L'.' && (next == L'\0' || next == L'*' || next == L'?')) {
      result += kDosDot;
    } else if (c == L'*' && next == L'.') {
      result += kDosStar;
    } else {
      result += c;
    }
  }
  return result;
}

bool dosMatch(std::wstring_view pattern, std::wstring_view name) {
  const std::size_t p = pattern.size(), n = name.size();
  const std::size_t lastDot = name.rfind(L'.');
  // can[i * (n + 1) + j]: the pattern from i matches the name from j;
  // filled from the ends.
  std::vector<char> can((p + 1) * (n + 1), 0);
  auto at = [&can, n](std::size_t i, std::size_t j) -> char& { return can[i * (n + 1) + j]; };
  at(p, n) = 1;
  for (std::size_t i = p; i-- > 0;) {
    for (std::size_t j = n + 1; j-- > 0;) {
      wchar_t c = pattern[i];
      bool ok = false;
      if (c == L'*') {
        ok = at(i + 1, j) || (j < n && at(i, j + 1));
      } else if (c == kDosStar) {
        std::size_t end = lastDot == std::wstring_view::npos || lastDot < j ? n : lastDot;
        ok = at(i + 1, j) || (j < end && at(i, j + 1));
      } else if (c == kDosQuestion) {
        if (j < n && name[j] != L'.') {
          ok = at(i + 1, j + 1);
        } else {
          std::size_t k = i;
          while (k < p && pattern[k] == kDosQuestion) ++k;
          ok = at(k, j);
        }
      } else if (c == kDosDot) {
        ok = j < n && name[j] == L'.' ? at(i + 1, j + 1) : j == n && at(i + 1, j);
      } else {
        ok = j < n && name[j] == c && at(i + 1, j + 1);
      }
      at(i, j) = ok;
    }
  }
  return at(0, 0);
}

}  // namespace

namespace {

// Reads a file handle straight into the caller's buffer.
class HandleReader : public DirectReader {
 public:
  explicit HandleReader(HANDLE handle) : handle_(handle) {}
  ~HandleReader() override { ::CloseHandle(handle_); }
  HandleReader(const HandleReader&) = delete;
  HandleReader& operator=(const HandleReader&) = delete;

 private:
  std::size_t readSome(char* s, std::size_t n) override {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    if (!::ReadFile(handle_, s, wanted, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) {
        ended_ = true;
        return 0;
      }
      throw std::ios_base::failure(
          "read", std::error_code(static_cast<int>(error), std::system_category()));
    }
    if (got == 0) ended_ = true;
    return got;
  }

  HANDLE handle_;
};

}  // namespace

// Files are opened by their whole path.
void forgetReadingDirectories() {}

std::unique_ptr<std::streambuf> openOrdinaryFile(std::string_view path) {
  HANDLE handle = ::CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<HandleReader>(handle);
}

bool matchWildcard(std::string_view pattern, std::string_view name) {
  return dosMatch(dosPattern(upperCase(widen(pattern))), upperCase(widen(name)));
}

bool findFiles(std::string_view pattern, SearchFilter filter, std::vector<DirEntry>& entries) {
  entries.clear();
  std::size_t start = nameStart(pattern);
  std::string directory = toString(pattern.substr(0, start));
  std::string_view namePattern = pattern.substr(start);
  if (namePattern.empty()) return false;

  // With wildcards every name of the directory is read and matched here
  // (see dosMatch); a plain name is looked up directly.
  const bool allDirectories = filter == SearchFilter::FilesAndAllDirectories;
  bool wildcard = hasWildcard(namePattern) || allDirectories;
  std::wstring matchPattern = dosPattern(upperCase(widen(namePattern)));
  std::wstring search = systemPath(wildcard ? directory + "*" : toString(pattern));
  WIN32_FIND_DATAW found;
  HANDLE handle = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  do {
    std::wstring_view wideName(found.cFileName);
    if (wideName == L"." || wideName == L"..") continue;
    DWORD attributes = found.dwFileAttributes;
    const bool anyName = allDirectories && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (wildcard && !anyName && !dosMatch(matchPattern, upperCase(std::wstring(wideName))))
      continue;
    DirEntry entry;
    entry.name = narrow(wideName);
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
  } while (::FindNextFileW(handle, &found));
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

bool pathFits(std::string_view path) {
  std::wstring wide = widen(path);
  if (hasLongPrefix(wide)) return wide.size() <= kWidePathLimit;
  std::wstring full = fullPathOf(wide);
  if (full.empty()) full = wide;
  // The "\\?\" prefix (or "\\?\UNC\" in place of "\\") that a long path gets.
  std::size_t prefix = full.substr(0, 2) == L"\\\\" ? 6 : 4;
  return full.size() < kClassicPathLimit || full.size() + prefix <= kWidePathLimit;
}

bool makeAbsolute(std::string& path) {
  // The system resolves the current drive and its current directory, "."
  // and ".." as text, and turns "/" into "\".
  std::wstring full = fullPathOf(widen(path.empty() ? std::string_view(".") : path));
  if (full.empty()) return false;
  // A trailing separator goes, except after a bare drive ("C:\").
  if (full.size() > 1 && (full.back() == L'\\' || full.back() == L'/') &&
      full[full.size() - 2] != L':')
    full.pop_back();
  std::string result = narrow(full);
  if (!pathFits(result)) return false;
  path = std::move(result);
  return true;
}

bool namesIgnoreCase() { return true; }

// Paths begin with a drive or "\\"; "/" always starts an option.
bool slashMayStartPath() { return false; }

// The program expands its patterns itself; further plain words are ignored.
bool shellExpandsPatterns() { return false; }

void makeStoredPathCase(std::string& path) {
  for (char& c : path) c = lowerAscii(c);
}

std::string storedPathCase(std::string_view path) {
  std::string result = toString(path);
  makeStoredPathCase(result);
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

// Nothing here needs the listing: pairs are written one after the other.
bool listEntryNames(std::string_view directory, std::vector<std::string>& names) {
  (void)directory;
  names.clear();
  return false;
}

bool createTempBeside(std::string_view target, TempFile& temp, bool absent) {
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
    std::wstring wide = systemPath(candidate);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
        continue;
      return false;
    }
    temp.path = std::move(candidate);
    temp.handle = reinterpret_cast<std::intptr_t>(handle);
    temp.target = toString(target);
    temp.replaces =
        !absent && ::GetFileAttributesW(systemPath(target).c_str()) != INVALID_FILE_ATTRIBUTES;
    rememberTemp(wide, handle);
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
  // A file that replaces an existing one is written through to the disk
  // before it is renamed into place, so that a crash cannot leave an empty
  // file where a good one was; a new target has no good file to lose.
  if (temp.replaces && !::FlushFileBuffers(handle)) {
    keepError(::GetLastError());
    if (TempSlot* slot = slotOf(temp.path)) {
      void* kept = ::InterlockedExchangePointer(&slot->handle, INVALID_HANDLE_VALUE);
      if (kept != INVALID_HANDLE_VALUE) ::CloseHandle(kept);
    } else {
      ::CloseHandle(handle);
    }
    return false;
  }
  if (TempSlot* slot = slotOf(temp.path)) {
    // The console handler may have closed it already.
    void* kept = ::InterlockedExchangePointer(&slot->handle, INVALID_HANDLE_VALUE);
    return kept != INVALID_HANDLE_VALUE && ::CloseHandle(kept) != 0;
  }
  return ::CloseHandle(handle) != 0;
}

std::string resolvedDirectoryPath(std::string_view path) {
  std::string absolute = toString(path);
  if (!makeAbsolute(absolute)) return toString(path);
  return absolute;
}

bool resolveTarget(std::string_view path, std::string& real, std::string& why, bool& absent) {
  (void)why;
  real = toString(path);
  absent = false;
  return true;
}

namespace {

// Puts |temp| in place, its target already moved aside when it had one. A
// new target that another program created meanwhile is left to it.
bool installOne(const TempFile& temp, DWORD oldAttributes) {
  std::wstring source = systemPath(temp.path);
  std::wstring target = systemPath(temp.target);
  // The new file takes over the old one's hidden, system and archive marks.
  DWORD keep = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & keep) != 0)
    ::SetFileAttributesW(source.c_str(), oldAttributes & keep);
  return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

namespace {
void (*installHook)(std::size_t) = nullptr;
}  // namespace

void setInstallHook(void (*hook)(std::size_t installed)) { installHook = hook; }

bool installTogether(const std::vector<TempFile*>& temps, std::size_t& failed) {
  if (interrupted) return false;
  // Ctrl+C waits until every file is in place or every target is back.
  ::InterlockedExchange(&committing, 1);
  std::vector<std::wstring> backups(temps.size());
  std::size_t done = 0;
  DWORD error = 0;
  for (; done < temps.size(); ++done) {
    const TempFile& temp = *temps[done];
    const std::wstring target = systemPath(temp.target);
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES) {
      // Made read-only, or replaced by something else, while the program
      // waited: it stays. A file that another program holds open cannot be
      // moved aside, and stays too.
      if (!temp.replaces || !isPlainFile(old) || (old & FILE_ATTRIBUTE_READONLY) != 0) {
        error = temp.replaces ? ERROR_ACCESS_DENIED : ERROR_FILE_EXISTS;
        break;
      }
      std::wstring backup = systemPath(temp.path + "~");
      if (!::MoveFileExW(target.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
        break;
      }
      backups[done] = std::move(backup);
    }
    if (!installOne(temp, old)) {
      error = ::GetLastError();
      break;
    }
    if (installHook) installHook(done);
  }
  const bool all = done == temps.size();
  if (!all) {
    failed = done;
    for (std::size_t k = done + 1; k-- > 0;) {
      const std::wstring target = systemPath(temps[k]->target);
      if (!backups[k].empty()) {
        ::MoveFileExW(backups[k].c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        backups[k].clear();
      } else if (k < done) {
        ::DeleteFileW(target.c_str());
      }
    }
  }
  for (std::size_t k = 0; k < temps.size(); ++k) {
    if (!backups[k].empty()) ::DeleteFileW(backups[k].c_str());
    if (k >= done) ::DeleteFileW(systemPath(temps[k]->path).c_str());
    forgetTemp(temps[k]->path);
  }
  ::InterlockedExchange(&committing, 0);
  if (interruptPending) endByInterrupt();
  if (!all) keepError(error);
  return all;
}

void discardTemp(TempFile& temp) {
  closeTemp(temp);
  deleteFile(temp.path);
}

void setUnnamedTemps(bool allowed) { (void)allowed; }

// The console handler waits for one commit only.
bool commitsFromManyThreads() { return false; }

bool deleteFile(std::string_view path) {
  bool removed = ::DeleteFileW(systemPath(path).c_str()) != 0;
  forgetTemp(path);
  return removed;
}

void prepareProcess() {
  // Ctrl+C is handled alike wherever it comes: at the first prompt as while
  // a scene is written.
  ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
  writeToConsole(std::cout, STD_OUTPUT_HANDLE);
  writeToConsole(std::cerr, STD_ERROR_HANDLE);
}

std::vector<std::string> commandLine(int argc, char** argv) {
  std::vector<std::string> words;
  words.push_back(programPath(argc > 0 ? argv[0] : nullptr));
  // The words as typed, in any script: the narrow argv holds only what the
  // ANSI code page can show.
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide) {
    for (int i = 1; i < count; ++i) words.push_back(narrow(wide[i]));
    ::LocalFree(wide);
  } else {
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  }
  return words;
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
        ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
  // In the raw mode of the wait Ctrl+C arrives as a key, not as a signal.
  if (key == kControlCKey) endByInterrupt();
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
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    if (length < buffer.size()) {
      std::wstring_view path(buffer.data(), length);
      // A long program path may come back in the "\\?\" form.
      if (hasLongPrefix(path) && path.substr(4, 4) != L"UNC\\") path.remove_prefix(4);
      return narrow(path);
    }
    buffer.resize(buffer.size() * 2);
  }
  std::string path = argv0 ? argv0 : "swatcher.exe";
  makeAbsolute(path);
  return path;
}

bool searchesConfigDirectories() { return false; }

void ownFileTable() {}

int currentProcessor() { return -1; }

void spreadThread(int, unsigned) {}

unsigned processorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace platform
