#include "base/output_file.h"

#include "platform/platform.h"

bool OutputFile::open(std::string_view target) {
  discard();
  if (platform::entryExists(target) && !platform::isReplaceable(target)) return false;
  std::string temp;
  if (!platform::createTempBeside(target, temp)) return false;
  stream_.clear();
  // The file was created empty just now. Opening it without truncation
  // spares ext4 its flush-at-close for files truncated to nothing.
  stream_.open(temp, std::ios::in | std::ios::out);
  if (!stream_) {
    platform::deleteFile(temp);
    return false;
  }
  target_ = std::string(target);
  tempPath_ = std::move(temp);
  finished_ = false;
  return true;
}

bool OutputFile::finish() {
  if (tempPath_.empty()) return false;
  if (finished_) return true;
  stream_.flush();
  bool written = stream_.good();
  stream_.close();
  if (!written || stream_.fail()) {
    discard();
    return false;
  }
  finished_ = true;
  return true;
}

bool OutputFile::install() {
  if (!finished_ && !finish()) return false;
  bool installed = platform::replaceFile(tempPath_, target_);
  if (!installed) platform::deleteFile(tempPath_);
  tempPath_.clear();
  finished_ = false;
  return installed;
}

void OutputFile::discard() {
  if (tempPath_.empty()) return;
  if (stream_.is_open()) stream_.close();
  platform::deleteFile(tempPath_);
  tempPath_.clear();
  finished_ = false;
}
