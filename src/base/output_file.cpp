#include "base/output_file.h"

#include <vector>

bool OutputFile::open(FileSystem& fs, std::string_view target) {
  discard();
  failure_.clear();
  if (fs.entryExists(target) && !fs.isReplaceable(target)) {
    std::vector<platform::DirEntry> entries;
    if (fs.isOrdinaryFile(target))
      failure_ = "the file is read-only";
    else if (fs.findFiles(target, platform::SearchFilter::FilesAndDirectories, entries) &&
             entries.size() == 1 && entries[0].isDirectory)
      failure_ = "it is a directory";
    else
      failure_ = "it is not an ordinary file";
    return false;
  }
  file_ = fs.createReplacing(target);
  if (!file_) failure_ = fs.createFailure();
  return file_ != nullptr;
}

bool OutputFile::finish() {
  if (!file_) return false;
  if (file_->finish()) return true;
  failure_ = file_->failure();
  file_.reset();
  return false;
}

bool OutputFile::install() {
  if (!finish()) return false;
  const bool installed = file_->install();
  if (!installed) failure_ = file_->failure();
  file_.reset();
  return installed;
}

void OutputFile::discard() {
  if (!file_) return;
  file_->discard();
  file_.reset();
}
