/*
 * Keeps a whole directory tree as one map from normalised path keys to entries, where an entry is
 * a file, a directory or a link. A replacement is written piece by piece into a temporary entry,
 * and its target changes only when installTogether moves that entry over it under one lock. mutex_
 * guards the map, the operation counter and the fault switches. It is not recursive, so
 * followLocked, addDirectoryLocked, countOperation and moveIntoPlace expect it held, while finish,
 * drop and writePiece take it themselves and must be called without it.
 */
#include "base/memory_file_system.h"

#include <algorithm>
#include <ios>
#include <sstream>
#include <system_error>

#include "base/text_helpers.h"

// The replacement of a target, kept as an entry of its own under a hidden
// name beside it, as on the disk.
class MemoryReplacingFile : public ReplacingFile, private PieceBuffer {
 public:
  MemoryReplacingFile(MemoryFileSystem& fs, std::string targetKey, std::string tempKey,
                      bool replaces)
      : fs_(fs),
        target_(std::move(targetKey)),
        temp_(std::move(tempKey)),
        replaces_(replaces),
        stream_(this) {}
  MemoryReplacingFile(const MemoryReplacingFile&) = delete;
  MemoryReplacingFile& operator=(const MemoryReplacingFile&) = delete;
  // Takes the file system's mutex unless the state is Gone, so the file system must outlive this
  // object and the caller must not hold the lock.
  ~MemoryReplacingFile() override { drop(); }

  std::ostream& stream() override { return stream_; }

  // A repeated call does no work: it gives true while the file waits finished and false once it is
  // gone. That lets installTogether call it on files already finished.
  bool finish() override {
    if (state_ != State::Open) return state_ == State::Finished;
    // The flush comes before the lock because writePiece locks the same mutex.
    bool written = stream_.good() && flushPieces();
    {
      std::lock_guard<std::mutex> lock(fs_.mutex_);
      // Counting stands left of the && so that closing counts as an operation even after a failed
      // write, and the numbers given to failOperation do not shift.
      written = fs_.countOperation() && written;
    }
    if (!written) {
      discard();
      return false;
    }
    state_ = State::Finished;
    return true;
  }

  bool install() override {
    std::size_t failed = 0;
    return fs_.installTogether({this}, failed);
  }

  void discard() override { drop(); }

 private:
  friend class MemoryFileSystem;
  // Goes from Open to Finished to Gone, or straight to Gone on a discard. Gone means this object
  // no longer answers for the temporary entry, so drop leaves the map alone.
  enum class State { Open, Finished, Gone };

  // Renames the finished file onto its target; |mutex_| is held. Keeps the
  // entry it replaced in |old| (a directory entry marks "none").
  bool moveIntoPlace(MemoryFileSystem::Entry& old, bool& hadOld) {
    // Set before any check, so a failed move also ends in Gone; the caller, installTogether, then
    // erases the temporary entry.
    state_ = State::Gone;
    auto temp = fs_.entries_.find(temp_);
    if (temp == fs_.entries_.end()) return false;
    auto existing = fs_.entries_.find(target_);
    hadOld = existing != fs_.entries_.end();
    // The same rules as on the disk: no directory is replaced, a file made
    // read-only meanwhile is not either, and a new target that another
    // program created meanwhile is left to it.
    const bool blocked = hadOld && (existing->second.directory || existing->second.readOnly ||
                                    !replaces_ || !existing->second.link.empty());
    // The rename is counted first, so a blocked one uses up a number too.
    if (!fs_.countOperation() || blocked || target_ == fs_.failRename_) return false;
    // The entry is moved out before its key is erased. The replaced entry goes to the caller,
    // which needs it to undo this move when a later file fails.
    MemoryFileSystem::Entry entry = std::move(temp->second);
    if (hadOld) old = std::move(existing->second);
    fs_.entries_.erase(temp);
    fs_.entries_[target_] = std::move(entry);
    return true;
  }

  void drop() {
    if (state_ == State::Gone) return;
    std::lock_guard<std::mutex> lock(fs_.mutex_);
    fs_.entries_.erase(temp_);
    state_ = State::Gone;
  }

  bool writePiece(const char* data, std::size_t size) override {
    std::lock_guard<std::mutex> lock(fs_.mutex_);
    // A failed piece adds nothing, but the pieces before it stay in the temporary entry until it
    // is dropped.
    if (!fs_.countOperation()) return false;
    auto temp = fs_.entries_.find(temp_);
    if (temp == fs_.entries_.end()) return false;
    temp->second.content.append(data, size);
    return true;
  }

  MemoryFileSystem& fs_;
  std::string target_;
  std::string temp_;
  bool replaces_;
  std::ostream stream_;
  State state_ = State::Open;
};

// Works in two passes: every file is finished first, while no target has changed, then all are
// moved under a single lock so no other thread sees a half-installed set. On failure |failed| is
// the index of the file that stopped it; on success it equals files.size(). The files must come
// from this class's createReplacing, as the casts rely on it.
bool MemoryFileSystem::installTogether(const std::vector<ReplacingFile*>& files,
                                       std::size_t& failed) {
  for (failed = 0; failed < files.size(); ++failed) {
    if (files[failed]->finish()) continue;
    for (ReplacingFile* file : files) file->discard();
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Entry> olds(files.size());
  std::vector<bool> hadOld(files.size(), false);
  for (failed = 0; failed < files.size(); ++failed) {
    auto& file = static_cast<MemoryReplacingFile&>(*files[failed]);
    bool had = false;
    if (file.moveIntoPlace(olds[failed], had)) {
      hadOld[failed] = had;
      continue;
    }
    // Undone backwards: if files 0 and 1 replaced the same target and file 2 fails, undoing 1
    // brings back the content of 0, and undoing 0 then brings back the original. A target that had
    // no entry before is erased.
    for (std::size_t k = failed; k-- > 0;) {
      auto& done = static_cast<MemoryReplacingFile&>(*files[k]);
      if (hadOld[k])
        entries_[done.target_] = std::move(olds[k]);
      else
        entries_.erase(done.target_);
    }
    // Clears the temporary entries of the failed file and of those not yet tried. The state is set
    // directly because discard would lock mutex_ a second time.
    for (ReplacingFile* rest : files) {
      auto& left = static_cast<MemoryReplacingFile&>(*rest);
      entries_.erase(left.temp_);
      left.state_ = MemoryReplacingFile::State::Gone;
    }
    return false;
  }
  return true;
}

void MemoryFileSystem::addLink(std::string_view path, std::string_view target) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = keyOf(path);
  addDirectoryLocked(parentOf(key));
  Entry& entry = entries_[key];
  // Resets an entry already at this path, so no content or read-only mark carries over to the
  // link.
  entry = Entry();
  entry.link = keyOf(target);
  entry.linkText = std::string(target);
}

bool MemoryFileSystem::resolveTarget(std::string_view path, std::string& real, std::string& why,
                                     bool& absent) {
  (void)why;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyOf(path));
  // Tells of the entry at |path| itself: a link whose target does not exist is not absent.
  absent = it == entries_.end();
  real = !absent && !it->second.link.empty() ? it->second.linkText : std::string(path);
  return true;
}

// Follows one link only. A link to a link gives the second link's entry, which isOrdinaryFile and
// isReplaceable turn down by its non-empty link. The pointer may be used only while mutex_ is
// held.
const MemoryFileSystem::Entry* MemoryFileSystem::followLocked(std::string_view path) const {
  auto it = entries_.find(keyOf(path));
  if (it != entries_.end() && !it->second.link.empty()) it = entries_.find(it->second.link);
  return it == entries_.end() ? nullptr : &it->second;
}

// With backslash separators and case ignored, "C:\Dir\" becomes "c:/dir"; a lone "/" keeps its
// slash. Parts such as ".." are not resolved.
std::string MemoryFileSystem::keyOf(std::string_view path) {
  std::string key(path);
  const bool backslashes = platform::separator() == '\\';
  for (char& c : key)
    if (backslashes && c == '\\') c = '/';
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return platform::namesIgnoreCase() ? toLowerAscii(key) : key;
}

// "/a/b" gives "/a", "/a" gives "/", and "a" gives an empty string, which stands for no directory
// entry. "/" is its own parent.
std::string MemoryFileSystem::parentOf(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : key.substr(0, slash);
}

void MemoryFileSystem::addDirectoryLocked(const std::string& key) {
  // Climbs until it meets an entry that exists, since that one was added with its own parents; it
  // is left as it is, even when it is a file.
  for (std::string dir = key; !dir.empty() && entries_.count(dir) == 0; dir = parentOf(dir)) {
    entries_[dir].directory = true;
    if (dir == "/") break;
  }
}

void MemoryFileSystem::addFile(std::string_view path, std::string_view content) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = keyOf(path);
  addDirectoryLocked(parentOf(key));
  // An existing entry is reused, so its read-only mark survives new content.
  Entry& entry = entries_[key];
  entry.directory = false;
  entry.content.assign(content);
}

void MemoryFileSystem::addDirectory(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  addDirectoryLocked(keyOf(path));
}

void MemoryFileSystem::setReadOnly(std::string_view path, bool readOnly) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyOf(path));
  if (it != entries_.end()) it->second.readOnly = readOnly;
}

bool MemoryFileSystem::read(std::string_view path, std::string& content) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyOf(path));
  if (it == entries_.end() || it->second.directory) return false;
  content = it->second.content;
  return true;
}

std::map<std::string, std::string> MemoryFileSystem::files() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, std::string> result;
  // Replacements not yet installed or dropped are listed as well, under their temporary names, so
  // a test can spot one left behind.
  for (const auto& [key, entry] : entries_)
    if (!entry.directory) result[key] = entry.content;
  return result;
}

void MemoryFileSystem::failOperation(std::size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Restarting the count makes |n| relative to this call. With 2, creating a replacement passes,
  // the next operation fails, and later ones succeed again.
  operations_ = 0;
  failAt_ = n;
}

std::size_t MemoryFileSystem::operationCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return operations_;
}

namespace {

// A file whose reading fails as a file buffer's does on a disk error: its
// first half comes, then the read throws.
class FailingReadStream : public std::istream {
 public:
  explicit FailingReadStream(std::string content)
      : std::istream(nullptr), buffer_(std::move(content)) {
    // The base is built before buffer_ exists, so the buffer is attached here; this also clears
    // the bad state that a null buffer sets.
    rdbuf(&buffer_);
  }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::string content) : content_(std::move(content)) {}

   protected:
    int_type underflow() override {
      // For "abcdef" the first call hands out "abc" and sets pos_ to 3, and the second throws.
      // Content of fewer than two bytes throws at once.
      if (pos_ >= content_.size() / 2)
        throw std::ios_base::failure("read", std::make_error_code(std::errc::io_error));
      setg(content_.data() + pos_, content_.data() + pos_, content_.data() + content_.size() / 2);
      pos_ = content_.size() / 2;
      return traits_type::to_int_type(*gptr());
    }

   private:
    std::string content_;
    std::size_t pos_ = 0;
  };
  Buffer buffer_;
};

}  // namespace

void MemoryFileSystem::failReading(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  failRead_ = path.empty() ? std::string() : keyOf(path);
}

void MemoryFileSystem::failRenameOnto(std::string_view target) {
  std::lock_guard<std::mutex> lock(mutex_);
  failRename_ = target.empty() ? std::string() : keyOf(target);
}

// Increments before comparing, so the first operation is number 1 and a failAt_ of 0 matches none.
bool MemoryFileSystem::countOperation() { return ++operations_ != failAt_; }

bool MemoryFileSystem::findFiles(std::string_view pattern, platform::SearchFilter filter,
                                 std::vector<platform::DirEntry>& entries) {
  entries.clear();
  const platform::PathParts parts = platform::splitPath(pattern);
  const std::string namePattern = parts.name + parts.extension;
  if (namePattern.empty()) return false;
  std::string directory = keyOf(parts.drive + parts.directory);
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [key, entry] : entries_) {
    // The second test keeps "/" out of its own listing, as it is its own parent.
    if (parentOf(key) != directory || key == directory) continue;
    // Skips the directory and its slash: for "/a" and "/a/b.txt" the name starts at 3. "/" already
    // ends in the slash, so nothing is added for it.
    std::string name =
        key.substr(directory.empty() ? 0 : directory.size() + (directory == "/" ? 0 : 1));
    platform::DirEntry found;
    found.name = name;
    found.isDirectory = entry.directory;
    found.isHidden = name.front() == '.';
    // With FilesAndAllDirectories a directory is listed whatever its name; files must still match
    // the pattern. Hidden files appear only with FilesAndDirectories, but hidden directories are
    // not dropped for being hidden.
    const bool allDirectories = filter == platform::SearchFilter::FilesAndAllDirectories;
    if (!(allDirectories && found.isDirectory) && !platform::matchWildcard(namePattern, name))
      continue;
    const bool filesOnly = filter != platform::SearchFilter::FilesAndDirectories;
    if (filesOnly && !found.isDirectory && found.isHidden) continue;
    if (filter == platform::SearchFilter::OrdinaryFiles && found.isDirectory) continue;
    entries.push_back(std::move(found));
  }
  return !entries.empty();
}

bool MemoryFileSystem::entryExists(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.count(keyOf(path)) != 0;
}

bool MemoryFileSystem::isOrdinaryFile(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Entry* entry = followLocked(path);
  return entry && !entry->directory && entry->link.empty();
}

bool MemoryFileSystem::isReplaceable(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Entry* entry = followLocked(path);
  return entry && !entry->directory && entry->link.empty() && !entry->readOnly;
}

// Compares keys without following links; two equal names with no entry behind them are not the
// same file.
bool MemoryFileSystem::sameExistingFile(std::string_view a, std::string_view b) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = keyOf(a);
  return key == keyOf(b) && entries_.count(key) != 0;
}

std::unique_ptr<std::istream> MemoryFileSystem::openForReading(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyOf(path));
  if (it == entries_.end() || it->second.directory) return nullptr;
  if (!failRead_.empty() && it->first == failRead_)
    return std::make_unique<FailingReadStream>(it->second.content);
  // The stream gets its own copy of the content, so it can be read without the lock and later
  // changes to the entry do not reach it.
  return std::make_unique<std::istringstream>(it->second.content);
}

std::unique_ptr<ReplacingFile> MemoryFileSystem::createReplacing(std::string_view target,
                                                                 bool absent) {
  // What is at the target is looked up again: the tests change entries
  // between the calls.
  (void)absent;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = keyOf(target);
  const std::string directory = parentOf(key);
  auto dir = entries_.find(directory);
  // A name without a directory part has no parent entry to check, so it passes.
  const bool writable = directory.empty() ||
                        (dir != entries_.end() && dir->second.directory && !dir->second.readOnly);
  if (!countOperation() || !writable) return nullptr;
  // Remembered for moveIntoPlace, which refuses to overwrite a target that appeared after this
  // point.
  const bool replaces = entries_.count(key) != 0;
  std::string name = key.substr(directory.empty() ? 0 : key.rfind('/') + 1);
  // The first replacement of "/a/b.txt" is "/a/.b.txt.tmp1". The counter keeps two open
  // replacements of one target apart.
  std::string temp = (directory.empty()  ? std::string()
                      : directory == "/" ? "/"
                                         : directory + "/") +
                     "." + name + ".tmp" + std::to_string(++tempCounter_);
  // Creates the empty entry now, since writePiece and moveIntoPlace fail when they do not find it.
  entries_[temp];
  return std::make_unique<MemoryReplacingFile>(*this, key, temp, replaces);
}
