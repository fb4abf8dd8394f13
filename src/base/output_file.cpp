#include "base/output_file.h"

#include <vector>

bool OutputFile::open(FileSystem& fs, std::string_view target, bool absent) {
  discard();
  failure_.clear();
  if (!absent && fs.entryExists(target) && !fs.isReplaceable(target)) {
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
  fs_ = &fs;
  file_ = fs.createReplacing(target, absent);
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
  std::size_t failed = 0;
  return installTogether({this}, failed);
}

bool OutputFile::installTogether(const std::vector<OutputFile*>& files, std::size_t& failed) {
  std::vector<ReplacingFile*> pending;
  bool ready = true;
  for (std::size_t k = 0; k < files.size() && ready; ++k) {
    ready = files[k]->file_ != nullptr;
    if (ready) pending.push_back(files[k]->file_.get());
    failed = k;
  }
  bool installed = ready && files[0]->fs_->installTogether(pending, failed);
  if (!installed && failed < files.size() && files[failed]->file_)
    files[failed]->failure_ = files[failed]->file_->failure();
  for (OutputFile* file : files) file->discard();
  return installed;
}

void OutputFile::discard() {
  if (!file_) return;
  file_->discard();
  file_.reset();
}

bool openAsking(FileSystem& fs, OutputFile& file, FileKind kind, const std::string& path,
                Reporter& reporter) {
  std::string real, why;
  bool absent = false;
  if (!fs.resolveTarget(path, real, why, absent)) {
    reporter.fileFailed(kind, FileFailure::Create, path, why);
    return false;
  }
  // Hidden files count too: nothing is replaced without asking. A directory
  // in the way is not asked about; creating the file then fails. What is
  // found at a target while the user answers is looked at again after the
  // answer; a new target is created at once, without another look.
  if (!absent && fs.isOrdinaryFile(real) &&
      !reporter.mayReplace(kind, path, real == path ? std::string_view() : real))
    return false;
  if (!file.open(fs, real, absent)) {
    reporter.fileFailed(kind, FileFailure::Create, path, file.failure());
    return false;
  }
  return true;
}
