// POSIX implementation of the platform services: "/" separators, no drives,
// case-sensitive names, dot-files hidden, entries sorted by name.
#include <dirent.h>

#include "platform/platform.h"
#include "platform/platform_shared.h"
#if defined(__linux__)
#include <sched.h>
#endif
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ios>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace platform {

namespace {

constexpr int kDefaultBottomRow = 25;

std::string toString(std::string_view text) { return std::string(text); }

// A path as the system takes it, ending in a NUL; a usual path is copied
// into a buffer of its own instead of a text allocated for it, which every
// file opened for reading would pay for.
class SystemPath {
 public:
  explicit SystemPath(std::string_view path) {
    if (path.size() < sizeof short_) {
      path.copy(short_, path.size());
      short_[path.size()] = '\0';
    } else {
      long_ = toString(path);
    }
  }
  SystemPath(const SystemPath&) = delete;
  SystemPath& operator=(const SystemPath&) = delete;
  const char* c_str() const { return long_.empty() ? short_ : long_.c_str(); }

 private:
  char short_[512];
  std::string long_;
};

bool statPath(std::string_view path, struct stat& info) {
  return ::stat(toString(path).c_str(), &info) == 0;
}

bool lstatPath(std::string_view path, struct stat& info) {
  return ::lstat(toString(path).c_str(), &info) == 0;
}

bool hasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool isHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

// Temporary files still open for writing, removed when a signal ends the
// program. Fixed slots, so the signal handler touches no allocator; several
// threads may write files at once, so a slot is claimed atomically: free,
// being filled, holding a path.
constexpr int kTempSlots = 32;
enum SlotState : int { kSlotFree, kSlotFilling, kSlotHeld };
char tempSlots[kTempSlots][PATH_MAX];
std::atomic<int> tempUsed[kTempSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

// The commits under way on any thread, and a fatal signal that came during
// one: the program ends by it only once the last commit is done, so that no
// pair is left half in place whichever thread the signal reached.
std::atomic<int> commitsRunning{0};
std::atomic<int> deferredSignal{0};

// The terminal mode to restore when a signal ends a key wait.
int keyboardFd = -1;
struct termios savedMode;
volatile sig_atomic_t terminalRaw = 0;

// Reads one more byte of a key already pressed, waiting at most
// kKeyByteWaitMs for it. Returns false when none came.
constexpr int kKeyByteWaitMs = 50;
bool nextKeyByte(unsigned char& byte) {
  struct pollfd ready = {keyboardFd, POLLIN, 0};
  for (;;) {
    int n = ::poll(&ready, 1, kKeyByteWaitMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ssize_t got = ::read(keyboardFd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    return got == 1;
  }
}

// One key press can send several bytes: an escape sequence (arrows, PgDn:
// ESC [ ... final, ESC O x, or ESC and a key with Alt) or a multi-byte UTF-8
// character. Reads the rest of the key whose first byte was |first|, so that
// it counts as one key.
void drainKey(unsigned char first) {
  unsigned char byte;
  if (first == 0x1b) {
    if (!nextKeyByte(byte)) return;  // Esc alone
    if (byte == 'O') {
      nextKeyByte(byte);
    } else if (byte == '[') {
      // Parameters and intermediates up to the final byte "@" to "~".
      while (nextKeyByte(byte) && !(byte >= 0x40 && byte <= 0x7e)) {
      }
    }
    return;
  }
  int continuation = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : 0;
  while (continuation-- > 0 && nextKeyByte(byte) && (byte & 0xc0) == 0x80) {
  }
}

void onFatalSignal(int signal) {
  // The thread that ends the last commit sends the signal again.
  deferredSignal.store(signal);
  if (commitsRunning.load() > 0) return;
  // Nothing is left to do when one of these calls fails: the program ends.
  if (terminalRaw) (void)::tcsetattr(keyboardFd, TCSANOW, &savedMode);
  for (int i = 0; i < kTempSlots; ++i)
    if (tempUsed[i].load() == kSlotHeld) (void)::unlink(tempSlots[i]);
  (void)::signal(signal, SIG_DFL);
  (void)::raise(signal);
}

// The signals that end the program while temporary files may exist. A
// broken pipe on standard output ends it as the interrupt does.
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void blockFatalSignals(sigset_t& previous) {
  sigset_t fatal;
  sigemptyset(&fatal);
  for (int signal : kFatalSignals) sigaddset(&fatal, signal);
  ::sigprocmask(SIG_BLOCK, &fatal, &previous);
}

void installSignalHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    // Past a file-size limit a write then fails with EFBIG and is reported
    // like any write error, instead of ending the program with the temporary
    // files left.
    struct sigaction sizeLimit {};
    ::sigaction(SIGXFSZ, nullptr, &sizeLimit);
    if (sizeLimit.sa_handler == SIG_DFL) (void)::signal(SIGXFSZ, SIG_IGN);
    for (int signal : kFatalSignals) {
      struct sigaction action {};
      action.sa_handler = onFatalSignal;
      sigemptyset(&action.sa_mask);
      struct sigaction old {};
      ::sigaction(signal, nullptr, &old);
      if (old.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }
  });
}

void rememberTemp(const std::string& path) {
  installSignalHandlers();
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = kSlotFree;
    if (!tempUsed[i].compare_exchange_strong(expected, kSlotFilling)) continue;
    path.copy(tempSlots[i], path.size());
    tempSlots[i][path.size()] = '\0';
    tempUsed[i].store(kSlotHeld);
    return;
  }
}

void forgetTemp(std::string_view path) {
  for (int i = 0; i < kTempSlots; ++i)
    if (tempUsed[i].load() == kSlotHeld && path == tempSlots[i]) tempUsed[i].store(kSlotFree);
}

// Marks a commit as under way on this thread, whose fatal signals are
// blocked, for as long as it lives.
class CommitRunning {
 public:
  CommitRunning() { commitsRunning.fetch_add(1); }
  // True when a fatal signal came before this commit began: the program
  // is ending (another thread may already be removing the temporary files),
  // so the commit must change nothing.
  bool programEnding() const { return deferredSignal.load() != 0; }
  ~CommitRunning() {
    // A signal that came meanwhile was held back for this commit, or for
    // one on another thread: the last to end sends it again.
    if (commitsRunning.fetch_sub(1) == 1) {
      const int signal = deferredSignal.load();
      if (signal != 0) (void)::kill(::getpid(), signal);
    }
  }
  CommitRunning(const CommitRunning&) = delete;
  CommitRunning& operator=(const CommitRunning&) = delete;
};

// Waits, doing nothing more, for the fatal signal that is ending the
// program: its handler runs on this thread or another once no commit is
// under way.
[[noreturn]] void awaitProgramEnd() {
  sigset_t fatal;
  sigemptyset(&fatal);
  for (int signal : kFatalSignals) sigaddset(&fatal, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &fatal, nullptr);
  for (;;) ::pause();
}

}  // namespace

namespace {

// The memory of the reader this thread dropped last, for its next one.
struct SpareReader {
  SpareReader() = default;
  SpareReader(const SpareReader&) = delete;
  SpareReader& operator=(const SpareReader&) = delete;
  ~SpareReader() { ::operator delete(block); }
  void* block = nullptr;
};
thread_local SpareReader spareReader;

// Reads a file descriptor straight into the caller's buffer. A read short of
// the request that reaches the (non-zero) size the file had when opened is
// taken as its end, which saves the extra read that would only return 0.
class DescriptorReader final : public DirectReader {
 public:
  DescriptorReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~DescriptorReader() override { (void)::close(fd_); }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  // A reader is made and dropped for every file read: a thread takes the
  // memory of its last one again rather than allocate anew. Only blocks of
  // this size are handed out again.
  static void* operator new(std::size_t size) {
    if (size != sizeof(DescriptorReader) || spareReader.block == nullptr)
      return ::operator new(size);
    return std::exchange(spareReader.block, nullptr);
  }
  static void operator delete(void* block) {
    if (spareReader.block == nullptr)
      spareReader.block = block;
    else
      ::operator delete(block);
  }

 private:
  std::size_t readSome(char* s, std::size_t n) override {
    for (;;) {
      const ssize_t got = ::read(fd_, s, n);
      if (got > 0) {
        done_ += static_cast<std::uint64_t>(got);
        // Files of the process file system report a size of 0.
        if (static_cast<std::size_t>(got) < n && size_ > 0 && done_ >= size_) ended_ = true;
        return static_cast<std::size_t>(got);
      }
      if (got == 0) {
        ended_ = true;
        return 0;
      }
      if (errno != EINTR)
        throw std::ios_base::failure("read", std::error_code(errno, std::system_category()));
    }
  }

  int fd_;
  std::uint64_t size_;
  std::uint64_t done_ = 0;
};

}  // namespace

namespace {

constexpr int kReadingFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Counts the calls of forgetReadingDirectories.
std::atomic<std::uint64_t> readingDirectoriesForgotten{0};

// The directory of the file this thread opened for reading last, held open
// so that the next file in it is opened by its name alone: the system then
// does not walk the whole path again for each of the many files of a
// directory.
struct ReadingDirectory {
  ReadingDirectory() = default;
  ReadingDirectory(const ReadingDirectory&) = delete;
  ReadingDirectory& operator=(const ReadingDirectory&) = delete;
  ~ReadingDirectory() { forget(); }
  void forget() {
    if (fd >= 0) (void)::close(fd);
    fd = -1;
  }
  std::string path;  // up to and with its last "/"
  int fd = -1;
  std::uint64_t forgotten = 0;  // readingDirectoriesForgotten when opened
};

int openRetrying(int directory, const char* path, int flags) {
  int fd;
  do {
    fd = ::openat(directory, path, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens |path| for reading; -1 with errno set when it cannot be opened. A
// file that cannot be opened in the directory held is opened by its whole
// path, whose errno then tells why, as it would have without the directory.
int openForReading(std::string_view path) {
#if defined(O_PATH)
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos && slash + 1 < path.size()) {
    thread_local ReadingDirectory held;
    const std::string_view directory = path.substr(0, slash + 1);
    const std::uint64_t forgotten = readingDirectoriesForgotten.load(std::memory_order_relaxed);
    if (held.fd < 0 || held.path != directory || held.forgotten != forgotten) {
      held.forget();
      held.path.assign(directory);
      held.forgotten = forgotten;
      held.fd =
          openRetrying(AT_FDCWD, SystemPath(directory).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (held.fd >= 0) {
      const int fd =
          openRetrying(held.fd, SystemPath(path.substr(slash + 1)).c_str(), kReadingFlags);
      if (fd >= 0) return fd;
      // The directory may have gone: the next file looks it up anew.
      held.forget();
    }
  }
#endif
  return openRetrying(AT_FDCWD, SystemPath(path).c_str(), kReadingFlags);
}

}  // namespace

void forgetReadingDirectories() {
  readingDirectoriesForgotten.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<std::streambuf> openOrdinaryFile(std::string_view path) {
  const int fd = openForReading(path);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    (void)::close(fd);
    return nullptr;
  }
  return std::make_unique<DescriptorReader>(fd, static_cast<std::uint64_t>(info.st_size));
}

namespace {

// Sorts |entries| by name, byte by byte. A listing can hold a hundred
// thousand names; comparing their first eight bytes as one number and
// moving small keys instead of the entries keeps that sort cheap.
void sortByName(std::vector<DirEntry>& entries) {
  struct Key {
    std::uint64_t prefix;  // the first eight bytes, the first as the highest
    std::size_t index;
  };
  std::vector<Key> keys(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::string& name = entries[k].name;
    std::uint64_t prefix = 0;
    for (std::size_t b = 0; b < 8; ++b)
      prefix = prefix << 8 | (b < name.size() ? static_cast<unsigned char>(name[b]) : 0u);
    keys[k] = {prefix, k};
  }
  // Names hold no NUL byte, so equal prefixes leave the rest to decide.
  std::sort(keys.begin(), keys.end(), [&entries](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return entries[a.index].name < entries[b.index].name;
  });
  std::vector<DirEntry> sorted;
  sorted.reserve(entries.size());
  for (const Key& key : keys) sorted.push_back(std::move(entries[key.index]));
  entries.swap(sorted);
}

}  // namespace

bool matchWildcard(std::string_view pattern, std::string_view name) {
  return matchWildcardWith(pattern, name, [](char a, char b) { return a == b; });
}

bool findFiles(std::string_view pattern, SearchFilter filter, std::vector<DirEntry>& entries) {
  entries.clear();
  std::size_t slash = pattern.rfind('/');
  std::string directory =
      slash == std::string_view::npos ? std::string() : toString(pattern.substr(0, slash + 1));
  std::string_view namePattern =
      slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) return false;

  // |type| is the entry's type as the listing gave it (DT_UNKNOWN when it
  // gave none), so that most entries need no stat of their own.
  std::string full;
  auto consider = [&](std::string_view name, unsigned char type) {
    if (name == "." || name == "..") return;
    const bool hidden = isHiddenName(name);
    // The full path is only needed when the entry must be looked at.
    if (type == DT_UNKNOWN || type == DT_LNK) full.assign(directory).append(name);
    bool isDirectory = type == DT_DIR;
    if (type == DT_UNKNOWN) {
      struct stat linkInfo;
      if (!lstatPath(full, linkInfo)) return;
      isDirectory = S_ISDIR(linkInfo.st_mode);
      type = S_ISREG(linkInfo.st_mode) ? DT_REG : S_ISLNK(linkInfo.st_mode) ? DT_LNK : DT_FIFO;
    }
    // A link to a directory is not reported as one, so walks cannot loop.
    if (isDirectory && filter == SearchFilter::OrdinaryFiles) return;
    if (!isDirectory) {
      if (hidden && filter != SearchFilter::FilesAndDirectories) return;
      if (filter == SearchFilter::FilesAndAllDirectories && !matchWildcard(namePattern, name))
        return;
      struct stat info;
      if (type == DT_LNK && !(statPath(full, info) && S_ISREG(info.st_mode))) return;
      if (type != DT_REG && type != DT_LNK) return;
    }
    DirEntry entry;
    entry.name = toString(name);
    entry.isHidden = hidden;
    entry.isDirectory = isDirectory;
    entries.push_back(std::move(entry));
  };

  if (!hasWildcard(namePattern) && filter != SearchFilter::FilesAndAllDirectories) {
    consider(namePattern, DT_UNKNOWN);
    return !entries.empty();
  }

  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  const bool everyName = filter == SearchFilter::FilesAndAllDirectories;
  while (struct dirent* item = ::readdir(dir)) {
    std::string_view name(item->d_name);
    if (everyName || matchWildcard(namePattern, name)) consider(name, item->d_type);
  }
  ::closedir(dir);
  sortByName(entries);
  return !entries.empty();
}

PathParts splitPath(std::string_view path) {
  while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
  PathParts parts;
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view last = path.substr(nameStart);
  if (last == "." || last == "..") {
    parts.directory = toString(path);
    return parts;
  }
  parts.directory = toString(path.substr(0, nameStart));
  splitLastComponent(last, parts);
  return parts;
}

std::string mergePath(std::string_view drive, std::string_view directory, std::string_view name,
                      std::string_view extension) {
  std::string path;
  path.reserve(drive.size() + directory.size() + name.size() + extension.size() + 2);
  path += drive;
  path += directory;
  if (!directory.empty() && directory.back() != '/') path += '/';
  path += name;
  if (!extension.empty() && extension.front() != '.') path += '.';
  path += extension;
  return path;
}

char separator() { return '/'; }

bool pathFits(std::string_view path) { return path.size() < PATH_MAX; }

namespace {

// The bytes of |word| equal to the byte that |pattern| repeats, each marked
// by its top bit.
std::uint64_t bytesEqual(std::uint64_t word, std::uint64_t pattern) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t x = word ^ pattern;
  return ~(((x & kLow) + kLow) | x | kLow);
}

// True when every component of |path| (after a leading "/") is a name:
// none is empty, "." or "..". |path| is not empty.
bool plainComponents(std::string_view path) {
  if constexpr (std::endian::native == std::endian::little) {
    // Every listed file's path comes here: eight bytes at a time, a "/"
    // right behind a "/" (an empty component) is found, and so is a "."
    // that starts a component, which only then is looked at closely.
    if (path.back() == '/') return false;
    constexpr std::uint64_t kSlashes = 0x2F2F2F2F2F2F2F2FULL;
    constexpr std::uint64_t kDots = 0x2E2E2E2E2E2E2E2EULL;
    // A component starts behind each "/", and at the start of a relative path.
    std::uint64_t slashBefore = path.front() == '/' ? 0 : 0x80;
    bool dotStarts = false;
    for (std::size_t at = 0; at < path.size(); at += 8) {
      std::uint64_t word = 0;
      const std::size_t left = path.size() - at;
      if (left >= 8) {
        std::memcpy(&word, path.data() + at, 8);
      } else if (path.size() >= 8) {
        // The last bytes, read with some before them that are shifted out.
        std::memcpy(&word, path.data() + path.size() - 8, 8);
        word >>= 8 * (8 - left);
      } else {
        std::memcpy(&word, path.data(), left);
      }
      const std::uint64_t slashes = bytesEqual(word, kSlashes);
      const std::uint64_t starts = (slashes << 8) | slashBefore;
      if ((slashes & starts) != 0) return false;
      if ((bytesEqual(word, kDots) & starts) != 0) dotStarts = true;
      slashBefore = slashes >> 56;
    }
    if (!dotStarts) return true;
  }
  std::size_t start = path.front() == '/' ? 1 : 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view component = path.substr(start, slash - start);
    if (component.empty() || component == "." || component == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

bool makeAbsolute(std::string& path) {
  // The program never changes its working directory, and a scan makes
  // every source path absolute: ask the system once.
  static const std::string workingDirectory = [] {
    std::string directory;
    if (char* cwd = ::getcwd(nullptr, 0)) {
      directory = cwd;
      std::free(cwd);
    }
    return directory;
  }();
  // A plain path (no empty, "." or ".." component, no trailing slash) needs
  // no resolving: an absolute one stays as it is, a relative one goes behind
  // the working directory. A scan makes every source path absolute.
  static const bool plainDirectory =
      workingDirectory == "/" || (!workingDirectory.empty() && workingDirectory.front() == '/' &&
                                  plainComponents(workingDirectory));
  if (!path.empty() && plainComponents(path) && (path.front() == '/' || plainDirectory)) {
    if (path.front() == '/') return pathFits(path);
    std::string full;
    full.reserve(workingDirectory.size() + 1 + path.size());
    full.append(workingDirectory);
    if (full.back() != '/') full += '/';
    full.append(path);
    if (!pathFits(full)) return false;
    path = std::move(full);
    return true;
  }
  std::string full;
  if (path.empty() || path.front() != '/') {
    if (workingDirectory.empty()) return false;
    full = workingDirectory;
    full += '/';
  }
  full += path;

  std::vector<std::string_view> components;
  std::string_view rest(full);
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(component);
  }
  std::string result;
  for (std::string_view component : components) {
    result += '/';
    result += component;
  }
  if (result.empty()) result = "/";
  if (!pathFits(result)) return false;
  path = std::move(result);
  return true;
}

bool namesIgnoreCase() { return false; }

bool slashMayStartPath() { return true; }

bool shellExpandsPatterns() { return true; }

std::string storedPathCase(std::string_view path) { return toString(path); }

void makeStoredPathCase(std::string&) {}

std::string reportedPathCase(std::string_view path) { return toString(path); }

bool entryExists(std::string_view path) {
  struct stat info;
  return lstatPath(path, info);
}

bool isOrdinaryFile(std::string_view path) {
  struct stat info;
  return statPath(path, info) && S_ISREG(info.st_mode);
}

bool sameExistingFile(std::string_view a, std::string_view b) {
  struct stat infoA, infoB;
  return statPath(a, infoA) && statPath(b, infoB) && infoA.st_dev == infoB.st_dev &&
         infoA.st_ino == infoB.st_ino;
}

bool isReplaceable(std::string_view path) {
  struct stat info;
  if (!statPath(path, info) || !S_ISREG(info.st_mode)) return false;
  // Root may write anything; a file without any write bit is still kept.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(toString(path).c_str(), W_OK) == 0;
}

bool listEntryNames(std::string_view directory, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(directory.empty() ? "." : toString(directory).c_str());
  if (!dir) return false;
  while (struct dirent* item = ::readdir(dir)) {
    std::string_view name(item->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return true;
}

std::string resolvedDirectoryPath(std::string_view path) {
  std::string text = toString(path);
  std::size_t slash = text.rfind('/');
  std::string directory = slash == std::string::npos ? "." : text.substr(0, slash + 1);
  char* resolved = ::realpath(directory.c_str(), nullptr);
  if (!resolved) return text;
  std::string result(resolved);
  std::free(resolved);
  if (result.back() != '/') result += '/';
  return result + text.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool resolveTarget(std::string_view path, std::string& real, std::string& why, bool& absent) {
  real = toString(path);
  struct stat link;
  absent = !lstatPath(path, link);
  if (absent || !S_ISLNK(link.st_mode)) return true;
  std::size_t slash = real.rfind('/');
  std::string directory = slash == std::string::npos ? "." : real.substr(0, slash + 1);
  struct stat dir;
  if (statPath(directory, dir) && (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0 &&
      link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
    why = "it is a link of another user in a shared directory";
    return false;
  }
  // A link to nothing stays the target: the rename replaces the link.
  if (char* resolved = ::realpath(real.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  return true;
}

namespace {

// The process's file creation mask, asked once: nothing in the program
// changes it, and asking means setting it, twice per file.
mode_t creationMask() {
  static const mode_t mask = [] {
    const mode_t current = ::umask(0);
    ::umask(current);
    return current;
  }();
  return mask;
}

bool unnamedTempsAllowed = true;

// Makes |temp| a file without a name in |directory|, given its name only
// when it is put in place (by linking its descriptor's entry in /proc). It
// gets the mode of any new file (0666 less the creation mask), its final
// one, and needs no removal: nothing is left of it however the program
// ends. Returns false where the system or the file system cannot do this.
bool createUnnamed(const std::string& directory, TempFile& temp) {
#if defined(O_TMPFILE)
  static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
  if (!unnamedTempsAllowed || !linkable) return false;
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  temp.path.clear();
  temp.handle = fd;
  return true;
#else
  (void)directory;
  (void)temp;
  return false;
#endif
}

}  // namespace

void setUnnamedTemps(bool allowed) { unnamedTempsAllowed = allowed; }

bool createTempBeside(std::string_view target, TempFile& temp, bool absent) {
  const std::string real = toString(target);
  std::size_t slash = real.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : real.substr(0, slash + 1);

  struct stat old;
  temp.target = real;
  temp.replaces = !absent && lstatPath(real, old);
  // The new file keeps the old one's permissions, but never runs with its
  // owner's or group's rights.
  temp.mode = temp.replaces && S_ISREG(old.st_mode) ? old.st_mode & 0777 : 0666 & ~creationMask();
  // A size limit must show as a write error even for a file that needs no
  // removal.
  installSignalHandlers();
  if (!temp.replaces && createUnnamed(directory, temp)) return true;

  std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
  // "." + base + kTempSuffix, and "~" for the old file during a commit,
  // must fit in a name.
  constexpr std::string_view kTempSuffix = ".swatcher-XXXXXX";
  const std::size_t room = NAME_MAX - 2 - kTempSuffix.size();
  if (base.size() > room) base.resize(room);
  std::string pattern = directory + "." + base + std::string(kTempSuffix);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // A signal between creating the file and remembering it would leave the
  // file behind: hold the fatal signals back until it is remembered, on
  // this thread and, as for a commit, on any other.
  sigset_t previous;
  blockFatalSignals(previous);
  int fd = -1;
  bool ending = false;
  {
    const CommitRunning running;
    ending = running.programEnding();
    if (!ending) fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0) {
      temp.path.assign(buffer.data());
      temp.handle = fd;
      rememberTemp(temp.path);
    }
  }
  if (ending) awaitProgramEnd();
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd >= 0;
}

bool writeTemp(TempFile& temp, const char* data, std::size_t size) {
  if (temp.handle == kNoHandle) return false;
  const int fd = static_cast<int>(temp.handle);
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool closeTemp(TempFile& temp) {
  if (temp.handle == kNoHandle) return true;
  const int fd = static_cast<int>(temp.handle);
  const bool named = !temp.path.empty();
  // On the descriptor of the creating call, never by name: a link put in
  // place of the temporary file cannot redirect the change. A file without
  // a name was made with its final mode.
  bool kept = !named || ::fchmod(fd, static_cast<mode_t>(temp.mode)) == 0;
  // Only a file that takes the place of an existing one is written through
  // before its rename: for a new target a crash can at worst leave an empty
  // or missing new file, never lose a good old one, and the disk write
  // would cost more than everything else about the file.
  if (temp.replaces) kept = ::fsync(fd) == 0 && kept;
  if (!named) return kept;
  temp.handle = kNoHandle;
  const int error = errno;
  kept = ::close(fd) == 0 && kept;
  if (!kept && errno == 0) errno = error;
  return kept;
}

void discardTemp(TempFile& temp) {
  if (temp.handle != kNoHandle) (void)::close(static_cast<int>(temp.handle));
  temp.handle = kNoHandle;
  if (!temp.path.empty()) deleteFile(temp.path);
}

namespace {

// An existing target may still be replaced: an ordinary file with write
// permission (it may have become read-only while the program waited).
bool stillReplaceable(const std::string& target) {
  struct stat info;
  if (!lstatPath(target, info)) return true;
  if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
      ::access(target.c_str(), W_OK) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

// Gives the file without a name its target's name. Fails with EEXIST when
// something is there.
bool linkUnnamed(const TempFile& temp) {
  char entry[32];
  (void)std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", static_cast<int>(temp.handle));
  return ::linkat(AT_FDCWD, entry, AT_FDCWD, temp.target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Puts |temp| in place. A target that did not exist when the file was
// created is made with link(), which fails when another program has created
// it meanwhile, so that neither silently replaces the other's file; where
// the file system has no links, a rename does it.
bool installOne(const TempFile& temp) {
  if (temp.path.empty()) return linkUnnamed(temp);
  if (!temp.replaces) {
    if (::link(temp.path.c_str(), temp.target.c_str()) == 0) {
      (void)::unlink(temp.path.c_str());
      return true;
    }
    if (errno == EEXIST) return false;
    struct stat info;
    if (lstatPath(temp.target, info)) {
      errno = EEXIST;
      return false;
    }
  } else if (!stillReplaceable(temp.target)) {
    return false;
  }
  return ::rename(temp.path.c_str(), temp.target.c_str()) == 0;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Writes the directories where |temps| replaced a file through to the disk,
// each once: the files of a pair share their directory. A directory that
// only gained new files is left to the system, as the new files are.
void syncDirectoriesOf(const std::vector<TempFile*>& temps) {
  std::vector<std::string> synced;
  for (const TempFile* temp : temps) {
    if (!temp->replaces) continue;
    std::string directory = directoryOf(temp->target);
    if (std::find(synced.begin(), synced.end(), directory) != synced.end()) continue;
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      (void)::fsync(fd);
      (void)::close(fd);
    }
    synced.push_back(std::move(directory));
  }
}

void (*installHook)(std::size_t) = nullptr;

// Puts |temps| in place, all or none (see installTogether), with the fatal
// signals blocked; |error| is the reason of a failure.
bool installAll(const std::vector<TempFile*>& temps, std::size_t& failed, int& error);

}  // namespace

void setInstallHook(void (*hook)(std::size_t installed)) { installHook = hook; }

bool installTogether(const std::vector<TempFile*>& temps, std::size_t& failed) {
  sigset_t previous;
  blockFatalSignals(previous);
  bool all = false;
  bool ending = false;
  int error = 0;
  {
    const CommitRunning running;
    ending = running.programEnding();
    if (!ending) all = installAll(temps, failed, error);
  }
  if (ending) awaitProgramEnd();
  syncDirectoriesOf(temps);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return all;
}

bool commitsFromManyThreads() { return true; }

namespace {

bool installAll(const std::vector<TempFile*>& temps, std::size_t& failed, int& error) {
  // The old file of each target stays under a second name until every new
  // file is in place.
  std::vector<std::string> backups(temps.size());
  std::size_t done = 0;
  for (; done < temps.size(); ++done) {
    const TempFile& temp = *temps[done];
    if (temp.replaces && stillReplaceable(temp.target)) {
      // A second link keeps the old file in place; without links it moves
      // aside for the moment.
      backups[done] = temp.path + "~";
      if (::link(temp.target.c_str(), backups[done].c_str()) != 0 &&
          ::rename(temp.target.c_str(), backups[done].c_str()) != 0)
        backups[done].clear();
    }
    if (!installOne(temp)) {
      error = errno;
      break;
    }
    if (installHook) installHook(done);
  }
  const bool all = done == temps.size();
  if (!all) {
    failed = done;
    for (std::size_t k = done + 1; k-- > 0;) {
      if (!backups[k].empty())
        (void)::rename(backups[k].c_str(), temps[k]->target.c_str());
      else if (k < done && !temps[k]->replaces)
        (void)::unlink(temps[k]->target.c_str());
      backups[k].clear();
    }
  }
  for (std::size_t k = 0; k < temps.size(); ++k) {
    TempFile& temp = *temps[k];
    if (!backups[k].empty()) (void)::unlink(backups[k].c_str());
    if (temp.path.empty()) {
      // Placed or not, a file without a name needs only its handle closed.
      (void)::close(static_cast<int>(temp.handle));
      temp.handle = kNoHandle;
      continue;
    }
    if (k >= done) (void)::unlink(temp.path.c_str());
    forgetTemp(temp.path);
  }
  return all;
}

}  // namespace

bool deleteFile(std::string_view path) {
  bool removed = ::unlink(toString(path).c_str()) == 0;
  forgetTemp(path);
  return removed;
}

// The signal handlers are installed with the first temporary file: until
// then the default action of a signal is what the program would do anyway.
void prepareProcess() {}

std::vector<std::string> commandLine(int argc, char** argv) {
  std::vector<std::string> words;
  words.push_back(programPath(argc > 0 ? argv[0] : nullptr));
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

void guardStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower descriptors are open by now, so the null device gets |fd|.
    int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

bool noticesOnErrorStream() { return true; }

bool stdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool terminalAttached() {
  if (::isatty(STDIN_FILENO) == 1) return true;
  int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string lastErrorText() { return std::strerror(errno); }

bool posixConventions() { return true; }

bool openKeyboard() {
  if (keyboardFd >= 0) return true;
  keyboardFd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  return keyboardFd >= 0;
}

int consoleBottomRow() {
  struct winsize size;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  return kDefaultBottomRow;
}

void waitForKey() {
  if (!openKeyboard()) return;
  if (::tcgetattr(keyboardFd, &savedMode) != 0) return;
  struct termios raw = savedMode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  installSignalHandlers();
  terminalRaw = 1;
  ::tcsetattr(keyboardFd, TCSANOW, &raw);
  unsigned char key = 0;
  while (::read(keyboardFd, &key, 1) < 0 && errno == EINTR) {
  }
  drainKey(key);
  ::tcsetattr(keyboardFd, TCSANOW, &savedMode);
  terminalRaw = 0;
}

namespace {

std::string todaysDate() {
  std::time_t now = std::time(nullptr);
  struct tm local;
  char buffer[128];
  if (!::localtime_r(&now, &local) || std::strftime(buffer, sizeof buffer, "%m/%d/%Y", &local) == 0)
    return std::string();
  return buffer;
}

}  // namespace

std::string localDate() {
  // One date for the whole run: every scene file of a run shows the same,
  // and the time zone files are read once, not for every scene.
  static const std::string date = todaysDate();
  return date;
}

std::string programPath(const char* argv0) {
#if defined(__APPLE__)
  uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1);
  if (_NSGetExecutablePath(buffer.data(), &size) == 0) {
    std::string path(buffer.data());
    if (makeAbsolute(path)) return path;
  }
#else
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), PATH_MAX);
  if (length > 0) return std::string(buffer.data(), static_cast<std::size_t>(length));
#endif
  std::string path = argv0 ? argv0 : "swatcher";
  makeAbsolute(path);
  return path;
}

bool searchesConfigDirectories() { return true; }

namespace {

unsigned allowedProcessors() {
#if defined(__linux__)
  // A CPU set (taskset, containers) may allow fewer processors than are
  // online.
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void ownFileTable() {
  // Not under ThreadSanitizer, which takes descriptors as one table for the
  // whole process and so reports threads that use the same number in their
  // own tables as a race.
#if defined(__linux__) && defined(__GLIBC__) && (__GLIBC__ * 100 + __GLIBC_MINOR__ >= 234) && \
    !defined(__SANITIZE_THREAD__)
  // The new table starts as a copy of the shared one. This thread needs none
  // of the files in it but the standard three, and must not keep the others
  // open (a pipe's writer, say) after their owners close them.
  if (::unshare(CLONE_FILES) == 0) (void)::close_range(3, ~0U, 0);
#endif
}

int currentProcessor() {
#if defined(__linux__)
  return ::sched_getcpu();
#else
  return -1;
#endif
}

void spreadThread(int from, unsigned worker) {
#if defined(__linux__)
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  std::vector<int> processors;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) processors.push_back(cpu);
  if (processors.size() < 2) return;
  // Counted on from |from|, or from the first where it is not allowed.
  const auto at = std::find(processors.begin(), processors.end(), from);
  const std::size_t start =
      at == processors.end() ? 0 : static_cast<std::size_t>(at - processors.begin());
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processors[(start + 1 + worker) % processors.size()], &one);
  // Allowed on that processor alone, the thread moves there at once; allowed
  // everywhere again, it stays there until the scheduler has a reason to move it.
  if (::sched_setaffinity(0, sizeof one, &one) == 0)
    (void)::sched_setaffinity(0, sizeof allowed, &allowed);
#else
  (void)from;
  (void)worker;
#endif
}

unsigned processorCount() {
  // Asked for every scene file written; the answer does not change.
  static const unsigned count = allowedProcessors();
  return count;
}

}  // namespace platform
