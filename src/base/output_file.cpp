#include "base/output_file.h"

bool OutputFile::open(FileSystem& fs, std::string_view target) {
  discard();
  if (fs.entryExists(target) && !fs.isReplaceable(target)) return false;
  file_ = fs.createReplacing(target);
  return file_ != nullptr;
}

bool OutputFile::finish() {
  if (!file_) return false;
  if (file_->finish()) return true;
  file_.reset();
  return false;
}

bool OutputFile::install() {
  if (!finish()) return false;
  const bool installed = file_->install();
  file_.reset();
  return installed;
}

void OutputFile::discard() {
  if (!file_) return;
  file_->discard();
  file_.reset();
}
