// A file system held in memory, for tests: files, directories and read-only
// marks set up by the test, the same search and replacement rules as the
// disk, and switches that make a chosen operation fail.
#ifndef SWATCHER_BASE_MEMORY_FILE_SYSTEM_H_
#define SWATCHER_BASE_MEMORY_FILE_SYSTEM_H_

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/file_system.h"

class MemoryFileSystem : public FileSystem {
 public:
  // Adds (or replaces) the file |path| with |content|, and its directories.
  void addFile(std::string_view path, std::string_view content);
  // Adds the directory |path| and the directories above it.
  void addDirectory(std::string_view path);
  // Adds a symbolic link at |path| to |target|.
  void addLink(std::string_view path, std::string_view target);
  // A read-only file may not be replaced; a read-only directory takes no new
  // files.
  void setReadOnly(std::string_view path, bool readOnly);

  // The content of the file |path|; false when there is none.
  bool read(std::string_view path, std::string& content) const;
  // Every file, by its path as the system compares names, with its content.
  std::map<std::string, std::string> files() const;

  // Fault switch: operation |n| (counted from 1 from now on) fails. Counted
  // are the operations that change the disk: creating a replacement, writing
  // a piece of it, closing it, renaming it into place. 0 switches it off.
  void failOperation(std::size_t n);
  // The operations counted since the last failOperation (or the start).
  std::size_t operationCount() const;
  // Fault switch: every rename onto |target| fails ("" switches it off).
  void failRenameOnto(std::string_view target);
  // Fault switch: reading the file |path| fails as on a disk error (EIO),
  // after the first half of its content ("" switches it off).
  void failReading(std::string_view path);

  bool findFiles(std::string_view pattern, platform::SearchFilter filter,
                 std::vector<platform::DirEntry>& entries) override;
  bool entryExists(std::string_view path) override;
  bool isOrdinaryFile(std::string_view path) override;
  bool isReplaceable(std::string_view path) override;
  bool sameExistingFile(std::string_view a, std::string_view b) override;
  std::unique_ptr<std::istream> openForReading(std::string_view path) override;
  std::unique_ptr<ReplacingFile> createReplacing(std::string_view target, bool absent) override;
  bool resolveTarget(std::string_view path, std::string& real, std::string& why,
                     bool& absent) override;
  bool installTogether(const std::vector<ReplacingFile*>& files, std::size_t& failed) override;

 private:
  friend class MemoryReplacingFile;
  struct Entry {
    bool directory = false;
    bool readOnly = false;
    std::string content;
    std::string link;      // the key a link names; empty for files and directories
    std::string linkText;  // the link's target as it was given
  };
  // The entry at |path|, a link followed; null when there is none.
  const Entry* followLocked(std::string_view path) const;

  // |path| as the key of its entry: separators as "/", no trailing one, and
  // folded to lower case where the system ignores the case of names.
  static std::string keyOf(std::string_view path);
  static std::string parentOf(const std::string& key);
  void addDirectoryLocked(const std::string& key);
  // Counts an operation; false when it is the one to fail.
  bool countOperation();

  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::size_t operations_ = 0;
  std::size_t failAt_ = 0;
  std::size_t tempCounter_ = 0;
  std::string failRename_;
  std::string failRead_;
};

#endif  // SWATCHER_BASE_MEMORY_FILE_SYSTEM_H_
